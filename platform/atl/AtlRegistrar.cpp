/*
 * Runs registry scripts that describe key trees under HKCR, HKCU or HKLM. ScriptParser reads the
 * whole text into a tree of roots, keys and values, substituting %name% replacements, and nothing
 * is written unless parsing succeeds. RegisterKeys creates keys and sets values, deleting Delete
 * and ForceRemove keys first. UnregisterKeys walks the same tree and removes what the script
 * wrote, keeping NoRemove keys and keys holding other data. HKCR roots are applied under
 * Software\Classes of the user or the machine.
 */
#include "AtlRegistrar.h"

#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

namespace {

// NoRemove keeps the key on unregistration; ForceRemove deletes the whole tree before writing and
// removes it on unregistration; Delete removes the tree on registration and is skipped on
// unregistration.
enum KeyFlag { kFlagNone, kFlagNoRemove, kFlagForceRemove, kFlagDelete };

// Type 'd' data is parsed as a number and written as REG_DWORD; type 's' is written as REG_SZ.
struct RegValue {
    std::wstring name; // empty: the key's default value
    wchar_t type = 0;  // 's' or 'd'; 0: none
    std::wstring data;
};

// A key with an empty name is the pseudo key made for a val line; its values belong to the
// enclosing key. value is the key's default value, written only when its type is set.
struct RegKey {
    std::wstring name;
    KeyFlag flag = kFlagNone;
    RegValue value; // default value
    std::vector<RegValue> values;
    std::vector<RegKey> children;
};

struct RegRoot {
    HKEY key;
    bool classes; // HKCR: replaced by the chosen classes root
    std::vector<RegKey> children;
};

// Reads the script into a tree; any fault ends the parse before anything is written.
class ScriptParser {
public:
    ScriptParser(const wchar_t* text, const AtlRegReplacement* replacements, int count)
        : m_p(text), m_replacements(replacements), m_count(count)
    {
    }

    // Each top-level item is a root name, '{' and a key list. Next returns false both at the end
    // of the text and on a fault, so m_ok decides whether an ended loop means success.
    bool Parse(std::vector<RegRoot>& roots)
    {
        std::wstring token;
        while (Next(token)) {
            RegRoot root = {};
            if (!RootKey(token, root) || !Expect(L"{") || !KeyList(root.children))
                return false;
            roots.push_back(std::move(root));
        }
        return m_ok;
    }

private:
    // Root names match case-insensitively; any other name fails the parse.
    static bool RootKey(const std::wstring& name, RegRoot& root)
    {
        struct Name {
            const wchar_t* text;
            HKEY key;
            bool classes;
        };
        static const Name kNames[] = {
            {L"HKCR", HKEY_CLASSES_ROOT, true},
            {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT, true},
            {L"HKCU", HKEY_CURRENT_USER, false},
            {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER, false},
            {L"HKLM", HKEY_LOCAL_MACHINE, false},
            {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE, false},
        };
        for (const Name& n : kNames) {
            if (_wcsicmp(name.c_str(), n.text) == 0) {
                root.key = n.key;
                root.classes = n.classes;
                return true;
            }
        }
        return false;
    }

    // Items up to the closing brace.
    bool KeyList(std::vector<RegKey>& keys)
    {
        std::wstring token;
        while (Next(token)) {
            // A quoted '}' is a key name, not the end of the block; m_quoted tells them apart.
            if (!m_quoted && token == L"}")
                return true;
            RegKey key;
            // Form: val name = s 'text' or val name = d number; the name may be quoted to hold
            // spaces or braces.
            if (!m_quoted && _wcsicmp(token.c_str(), L"val") == 0) {
                // A value of the enclosing key: recorded on a nameless pseudo key.
                RegValue value;
                if (!Next(value.name) || !Expect(L"=") || !TypedValue(value))
                    return false;
                key.flag = kFlagNone;
                key.values.push_back(std::move(value));
                keys.push_back(std::move(key));
                continue;
            }
            if (!m_quoted) {
                // Flag words are only recognised unquoted, so a key literally named Delete must be
                // written quoted.
                const KeyFlag flag = _wcsicmp(token.c_str(), L"NoRemove") == 0 ? kFlagNoRemove
                                     : _wcsicmp(token.c_str(), L"ForceRemove") == 0
                                         ? kFlagForceRemove
                                     : _wcsicmp(token.c_str(), L"Delete") == 0 ? kFlagDelete
                                                                               : kFlagNone;
                if (flag != kFlagNone) {
                    key.flag = flag;
                    if (!Next(token))
                        return false;
                }
            }
            // An empty name, from '' or a replacement to nothing, is refused because an empty name
            // marks the pseudo key of val lines.
            if (token.empty() || (!m_quoted && (token == L"{" || token == L"=")))
                return false;
            key.name = token;
            // Optional default value, optional block.
            const wchar_t* mark = m_p;
            std::wstring next;
            // At the end of the text next stays empty and the position is rewound, so the loop's
            // next Next fails and the block is reported as unterminated.
            if (Next(next) && !m_quoted && next == L"=") {
                if (!TypedValue(key.value))
                    return false;
                mark = m_p;
                if (!Next(next))
                    next.clear();
            }
            if (!m_quoted && next == L"{") {
                if (!KeyList(key.children))
                    return false;
            } else {
                m_p = mark;
            }
            keys.push_back(std::move(key));
        }
        return false; // the script ended inside a block
    }

    bool TypedValue(RegValue& value)
    {
        std::wstring type;
        // The type must be one unquoted letter, in either case: S and D are accepted.
        if (!Next(type) || m_quoted || type.size() != 1)
            return false;
        value.type = static_cast<wchar_t>(towlower(type[0]));
        if (value.type != L's' && value.type != L'd')
            return false;
        // The data may be quoted or bare; "d 0x10" is stored as text here and becomes 16 in
        // SetValue.
        return Next(value.data);
    }

    bool Expect(const wchar_t* what)
    {
        std::wstring token;
        return Next(token) && !m_quoted && token == what;
    }

    // One token: a brace, '=', a quoted string ('' stands for a quote) or a bare word. Names and
    // strings get their replacements. False at the end of the text or on a fault.
    bool Next(std::wstring& token)
    {
        token.clear();
        m_quoted = false;
        while (*m_p && iswspace(*m_p))
            ++m_p;
        if (!*m_p)
            return false;
        std::wstring raw;
        // A brace right before a hex digit opens a class id written as a bare name.
        if (*m_p == L'{' && iswxdigit(m_p[1])) {
            while (*m_p && *m_p != L'}' && !iswspace(*m_p))
                raw.push_back(*m_p++);
            // A space or the end of text before the closing brace is a fault, so a block whose
            // first key name starts with a hex digit needs a space after its '{'.
            if (*m_p != L'}') {
                m_ok = false;
                return false;
            }
            raw.push_back(*m_p++);
            return Replace(raw, token);
        }
        if (*m_p == L'{' || *m_p == L'}' || *m_p == L'=') {
            token.assign(1, *m_p++);
            return true;
        }
        // Inside quotes, '' stands for one quote: 'it''s' gives it's. An unterminated string is a
        // fault.
        if (*m_p == L'\'') {
            m_quoted = true;
            ++m_p;
            for (;;) {
                if (!*m_p) {
                    m_ok = false;
                    return false;
                }
                if (*m_p == L'\'') {
                    if (m_p[1] != L'\'')
                        break;
                    ++m_p;
                }
                raw.push_back(*m_p++);
            }
            // Steps past the closing quote.
            ++m_p;
        } else {
            // A bare word ends at whitespace, a brace or '=', so "a=b" yields three tokens.
            while (*m_p && !iswspace(*m_p) && *m_p != L'{' && *m_p != L'}' && *m_p != L'=')
                raw.push_back(*m_p++);
        }
        return Replace(raw, token);
    }

    // %% gives one %. %NAME% is looked up case-insensitively in the replacements, and its value is
    // inserted without being scanned again. A lone % or an unknown name is a fault. Example: with
    // MODULE mapped to C:\x.dll, '%MODULE%' becomes C:\x.dll.
    bool Replace(const std::wstring& raw, std::wstring& out)
    {
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != L'%') {
                out.push_back(raw[i]);
                continue;
            }
            const size_t end = raw.find(L'%', i + 1);
            if (end == std::wstring::npos) {
                m_ok = false;
                return false;
            }
            const std::wstring name = raw.substr(i + 1, end - i - 1);
            if (name.empty()) {
                out.push_back(L'%');
            } else {
                int k = 0;
                while (k < m_count && _wcsicmp(m_replacements[k].name, name.c_str()) != 0)
                    ++k;
                if (k == m_count) {
                    m_ok = false;
                    return false;
                }
                out += m_replacements[k].value;
            }
            i = end;
        }
        return true;
    }

    const wchar_t* m_p;
    const AtlRegReplacement* m_replacements;
    int m_count;
    bool m_quoted = false;
    bool m_ok = true;
};

LONG SetValue(HKEY key, const RegValue& value)
{
    if (value.type == L'd') {
        // Base 0 follows C prefixes: "0x10" gives 16, "010" gives 8, "12" gives 12; text that does
        // not start with a number gives 0.
        const DWORD number = wcstoul(value.data.c_str(), nullptr, 0);
        return RegSetValueExW(key, value.name.c_str(), 0, REG_DWORD,
                              reinterpret_cast<const BYTE*>(&number), sizeof number);
    }
    // The size in bytes includes the terminating zero, as REG_SZ data needs it.
    return RegSetValueExW(key, value.name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.data.c_str()),
                          static_cast<DWORD>((value.data.size() + 1) * sizeof(wchar_t)));
}

LONG DeleteTree(HKEY parent, const std::wstring& name)
{
    // RegDeleteTreeW removes the key with all its subkeys and values; a tree that is already
    // missing counts as removed.
    const LONG rc = RegDeleteTreeW(parent, name.c_str());
    return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
}

// Stops at the first error and returns it; keys written before that stay in place.
LONG RegisterKeys(HKEY parent, const std::vector<RegKey>& keys)
{
    for (const RegKey& key : keys) {
        LONG rc = ERROR_SUCCESS;
        if (key.name.empty()) { // values of the parent
            for (const RegValue& value : key.values)
                if ((rc = SetValue(parent, value)) != ERROR_SUCCESS)
                    return rc;
            continue;
        }
        // ForceRemove clears the old tree and then recreates the key; Delete only removes it.
        if (key.flag == kFlagDelete || key.flag == kFlagForceRemove) {
            if ((rc = DeleteTree(parent, key.name)) != ERROR_SUCCESS)
                return rc;
            if (key.flag == kFlagDelete)
                continue;
        }
        HKEY hkey = nullptr;
        // Opens the key if it already exists, so values the script does not mention are kept.
        rc = RegCreateKeyExW(parent, key.name.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                             &hkey, nullptr);
        if (rc != ERROR_SUCCESS)
            return rc;
        if (key.value.type)
            rc = SetValue(hkey, key.value);
        if (rc == ERROR_SUCCESS)
            rc = RegisterKeys(hkey, key.children);
        RegCloseKey(hkey);
        if (rc != ERROR_SUCCESS)
            return rc;
    }
    return ERROR_SUCCESS;
}

LONG UnregisterKeys(HKEY parent, const std::vector<RegKey>& keys)
{
    for (const RegKey& key : keys) {
        LONG rc = ERROR_SUCCESS;
        if (key.name.empty()) {
            for (const RegValue& value : key.values) {
                // A value that is already missing is not an error.
                rc = RegDeleteValueW(parent, value.name.c_str());
                if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND)
                    return rc;
            }
            continue;
        }
        // Delete entries act only during registration.
        if (key.flag == kFlagDelete)
            continue;
        if (key.flag == kFlagForceRemove) {
            if ((rc = DeleteTree(parent, key.name)) != ERROR_SUCCESS)
                return rc;
            continue;
        }
        HKEY hkey = nullptr;
        rc = RegOpenKeyExW(parent, key.name.c_str(), 0, KEY_READ | KEY_WRITE, &hkey);
        // A key that is already missing is skipped with its children.
        if (rc == ERROR_FILE_NOT_FOUND)
            continue;
        if (rc != ERROR_SUCCESS)
            return rc;
        // Children go first, so a key emptied by them can then be deleted here.
        rc = UnregisterKeys(hkey, key.children);
        DWORD subkeys = 0, values = 0;
        if (rc == ERROR_SUCCESS)
            rc = RegQueryInfoKeyW(hkey, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                  &values, nullptr, nullptr, nullptr, nullptr);
        // Only the default value the script wrote may remain; anything else belongs to
        // someone else and keeps the key.
        const DWORD own = key.value.type ? 1 : 0;
        // Example: a key written as X = s 'n', now holding only its default value, is ours and is
        // deleted; if another value Y was added since, values is 2 and the key stays. Only the
        // default value's presence is checked, not its data.
        const bool ours = rc == ERROR_SUCCESS && subkeys == 0 &&
                          (values == 0 || (values == 1 && own &&
                                           RegQueryValueExW(hkey, L"", nullptr, nullptr, nullptr,
                                                            nullptr) == ERROR_SUCCESS));
        RegCloseKey(hkey);
        if (rc != ERROR_SUCCESS)
            return rc;
        // RegDeleteKeyW removes only a key without subkeys, which the checks above have already
        // established.
        if (key.flag != kFlagNoRemove && ours) {
            rc = RegDeleteKeyW(parent, key.name.c_str());
            if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND)
                return rc;
        }
    }
    return ERROR_SUCCESS;
}

} // namespace

// A parse fault returns DISP_E_EXCEPTION with nothing written. Roots are then applied in script
// order, stopping at the first registry error.
HRESULT AtlRunRegistryScript(const wchar_t* script, BOOL bRegister,
                             const AtlRegReplacement* replacements, int count,
                             AtlRegClassesRoot classesRoot)
{
    if (!script)
        return E_POINTER;
    std::vector<RegRoot> roots;
    ScriptParser parser(script, replacements, count);
    if (!parser.Parse(roots))
        return DISP_E_EXCEPTION;
    for (const RegRoot& root : roots) {
        HKEY base = root.key;
        HKEY classes = nullptr;
        if (root.classes) {
            // Written straight under the chosen root, never through the merged view.
            const HKEY owner =
                classesRoot == kAtlRegPerUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
            // Registration creates Software\Classes if needed. Unregistration only opens it, and
            // when it is missing that root has nothing to remove.
            const LONG rc =
                bRegister
                    ? RegCreateKeyExW(owner, L"Software\\Classes", 0, nullptr, 0,
                                      KEY_READ | KEY_WRITE, nullptr, &classes, nullptr)
                    : RegOpenKeyExW(owner, L"Software\\Classes", 0, KEY_READ | KEY_WRITE, &classes);
            if (rc == ERROR_FILE_NOT_FOUND && !bRegister)
                continue;
            if (rc != ERROR_SUCCESS)
                return HRESULT_FROM_WIN32(rc);
            base = classes;
        }
        const LONG rc =
            bRegister ? RegisterKeys(base, root.children) : UnregisterKeys(base, root.children);
        if (classes)
            RegCloseKey(classes);
        if (rc != ERROR_SUCCESS)
            return HRESULT_FROM_WIN32(rc);
    }
    return S_OK;
}

HRESULT AtlUpdateRegistryFromResource(HINSTANCE module, UINT id, BOOL bRegister,
                                      const AtlRegReplacement* replacements, int count,
                                      AtlRegClassesRoot root)
{
    // Scripts live as resources of type "REGISTRY" under a numeric id.
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), L"REGISTRY");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!bytes)
        return HRESULT_FROM_WIN32(ERROR_RESOURCE_DATA_NOT_FOUND);
    // Scripts are stored as UTF-8 text (with or without a byte-order mark).
    int size = static_cast<int>(SizeofResource(module, found));
    // Skips a UTF-8 byte-order mark so it does not become the first character of the text.
    if (size >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB &&
        static_cast<unsigned char>(bytes[2]) == 0xBF) {
        bytes += 3;
        size -= 3;
    }
    // The first call only measures the text. An empty resource gives 0 and an empty text, which
    // parses to no roots and returns S_OK.
    const int length = MultiByteToWideChar(CP_UTF8, 0, bytes, size, nullptr, 0);
    std::unique_ptr<wchar_t[]> text(new (std::nothrow) wchar_t[static_cast<size_t>(length) + 1]);
    if (!text)
        return E_OUTOFMEMORY;
    MultiByteToWideChar(CP_UTF8, 0, bytes, size, text.get(), length);
    // The conversion is bounded by size and writes no terminator, so one is added for the parser.
    text[length] = L'\0';
    return AtlRunRegistryScript(text.get(), bRegister, replacements, count, root);
}
