/*
 * Runs registry scripts through AtlRunRegistryScript in per-user mode and checks both what
 * registering writes under HKEY_CURRENT_USER and what unregistering removes. The fixture supplies
 * two replacements, MODULE and APPID, which scripts use between percent signs. Read and Exists
 * inspect the registry directly. ScratchKey deletes a test's key tree when it is built and when it
 * is destroyed, so leftovers from an earlier run cannot affect the checks. The second test feeds
 * malformed scripts and expects a failure with nothing written.
 */
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "AtlRegistrar.h"

// Registry scripts run against scratch keys of the current user ("HKCU" in the scripts), so
// nothing of the machine's classes is touched; each test has its own key.
namespace {

const wchar_t kScratch[] = L"Software\\KvRegistrarTest";

// Returns a REG_SZ value of the key (the default value when no name is given), or "<missing>" when
// it cannot be read. size leaves out one wide character, so the zeroed buffer always ends in a
// terminator.
std::wstring Read(const std::wstring& key, const wchar_t* value = L"")
{
    wchar_t data[512] = {};
    DWORD size = sizeof data - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value, RRF_RT_REG_SZ, nullptr, data, &size) !=
        ERROR_SUCCESS)
        return L"<missing>";
    return data;
}

bool Exists(const std::wstring& key)
{
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

// Tests run as parallel processes: each clears only its own key, before and after.
class ScratchKey {
public:
    // m_key is kept as the caller's pointer, so the string must outlive the object; both uses pass
    // a static array or a literal.
    explicit ScratchKey(const wchar_t* key) : m_key(key)
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, m_key);
    }
    ~ScratchKey() { RegDeleteTreeW(HKEY_CURRENT_USER, m_key); }
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;

private:
    const wchar_t* m_key;
};

class AtlRegistrarTest : public ::testing::Test {
protected:
    // The MODULE value contains an apostrophe that the script's quoted strings must carry through.
    // 2 is the number of entries in replacements.
    HRESULT Run(const wchar_t* script, BOOL reg)
    {
        const AtlRegReplacement replacements[] = {
            {L"MODULE", L"C:\\It's here\\a.dll"},
            {L"APPID", L"{59FE5998-8E29-4EEF-9425-52AECB617B54}"}};
        return AtlRunRegistryScript(script, reg, replacements, 2, kAtlRegPerUser);
    }
};

// Covers a %% escape, a d value written in hex, a key named by a braced id that holds a replaced
// value, a name with doubled quotes, and a ForceRemove key. NoRemove keeps Software when
// unregistering.
const wchar_t kScript[] = LR"(
HKCU
{
    NoRemove Software
    {
        KvRegistrarTest
        {
            Plain = s 'Plain %%value'
            {
                val Number = d '0x2A'
                {00000000-1111-2222-3333-444444444444} = s '%APPID%'
            }
            'Quoted ''name''' = s '%MODULE%'
            ForceRemove Forced
            {
                Inner = s 'x'
            }
        }
    }
}
)";

} // namespace

TEST_F(AtlRegistrarTest, RegistersAndRemovesExactlyWhatItWrote)
{
    const ScratchKey scratch(kScratch);
    const std::wstring base = kScratch;
    ASSERT_EQ(S_OK, Run(kScript, TRUE));
    // The script's '%%' is stored as a single '%'.
    EXPECT_EQ(L"Plain %value", Read(base + L"\\Plain"));
    DWORD number = 0, size = sizeof number;
    EXPECT_EQ(ERROR_SUCCESS, RegGetValueW(HKEY_CURRENT_USER, (base + L"\\Plain").c_str(), L"Number",
                                          RRF_RT_REG_DWORD, nullptr, &number, &size));
    // d '0x2A' is stored as the DWORD 42.
    EXPECT_EQ(42u, number);
    EXPECT_EQ(L"{59FE5998-8E29-4EEF-9425-52AECB617B54}",
              Read(base + L"\\Plain\\{00000000-1111-2222-3333-444444444444}"));
    // 'Quoted ''name''' becomes a key named with single quotes, and the apostrophe inside the
    // MODULE replacement survives unchanged.
    EXPECT_EQ(L"C:\\It's here\\a.dll", Read(base + L"\\Quoted 'name'"));
    EXPECT_EQ(L"x", Read(base + L"\\Forced\\Inner"));

    // Something of someone else's in a plain key keeps that key; a ForceRemove key goes whole.
    HKEY plain = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyExW(HKEY_CURRENT_USER, (base + L"\\Plain").c_str(), 0, KEY_WRITE, &plain));
    // 4 bytes is L"y" with its wide terminator.
    RegSetValueExW(plain, L"Foreign", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"y"), 4);
    RegCloseKey(plain);
    HKEY forced = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, (base + L"\\Forced\\Extra").c_str(), 0, nullptr, 0,
                    KEY_WRITE, nullptr, &forced, nullptr);
    RegCloseKey(forced);

    // Unregistering removes what the script names. Plain survives because it holds Foreign, while
    // Forced goes with the Extra subkey the script never wrote.
    ASSERT_EQ(S_OK, Run(kScript, FALSE));
    EXPECT_FALSE(Exists(base + L"\\Forced"));
    EXPECT_FALSE(Exists(base + L"\\Quoted 'name'"));
    EXPECT_FALSE(Exists(base + L"\\Plain\\{00000000-1111-2222-3333-444444444444}"));
    EXPECT_EQ(L"y", Read(base + L"\\Plain", L"Foreign"));
    EXPECT_TRUE(Exists(base)); // it still holds Plain
    EXPECT_TRUE(Exists(L"Software"));

    // Unregistering again changes nothing and succeeds.
    EXPECT_EQ(S_OK, Run(kScript, FALSE));
}

TEST_F(AtlRegistrarTest, ScriptsThatDoNotParseWriteNothing)
{
    const ScratchKey scratch(L"Software\\KvRegistrarBad");
    const wchar_t* const bad[] = {
        L"HKCU { Software { KvRegistrarBad { A = s 'x' } }",        // unclosed block
        L"HKCU { Software { KvRegistrarBad { A = s 'x } } }",       // unclosed string
        L"HKCU { Software { KvRegistrarBad { A = s '%NOPE%' } } }", // unknown replacement
        L"HKCU { Software { KvRegistrarBad { A = q 'x' } } }",      // unknown value type
        L"HKXX { Software { KvRegistrarBad { A = s 'x' } } }",      // unknown root
        L"HKCU { Software { KvRegistrarBad { val = s 'x' } } }",    // value without a name
    };
    for (const wchar_t* script : bad) {
        // Each bad script returns DISP_E_EXCEPTION, and the scratch key never appears, so no part
        // of a bad script may reach the registry.
        EXPECT_EQ(DISP_E_EXCEPTION, Run(script, TRUE)) << script;
        EXPECT_FALSE(Exists(L"Software\\KvRegistrarBad")) << script;
    }
    // A null script gives E_POINTER before anything else is looked at.
    EXPECT_EQ(E_POINTER, AtlRunRegistryScript(nullptr, TRUE, nullptr, 0, kAtlRegPerUser));
}
