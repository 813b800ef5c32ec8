/*
 * Checks that Wexel.dll exports the member functions listed in a MemberRow table under the class
 * that owns them. ExportNames walks the export directory of a loaded module, and ParseMember
 * demangles each name and splits it into class, member name and parameter count. MissingMembers
 * compares those members with the rows of one class and reports each row that has no match,
 * together with any class whose name contains that class's name and exports the same operation.
 * ExpectExportedUnderOwnName loads the library and turns that list into a single gtest failure.
 * Depth tracks bracket nesting so that top-level commas and scope operators can be told apart from
 * nested ones.
 */
#include "ExportTable.h"

#include <cxxabi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace kvtest {

namespace {

// Depth of nesting in (), <> and [] at each character, so that commas and scope operators
// inside template arguments and function-pointer types are not taken for top-level ones.
struct Depth {
    int level = 0;
    void Step(char c)
    {
        if (c == '(' || c == '<' || c == '[')
            ++level;
        else if (c == ')' || c == '>' || c == ']')
            --level;
    }
};

std::string Demangle(std::string name)
{
    // The 32-bit build decorates stdcall methods with their argument bytes.
    size_t at = name.rfind('@');
    // Only an all-digit suffix is cut: "_ZN3Foo3BarEv@4" becomes "_ZN3Foo3BarEv".
    if (at != std::string::npos && at + 1 < name.size() &&
        name.find_first_not_of("0123456789", at + 1) == std::string::npos)
        name.resize(at);
    // A name with an extra leading underscore, "__Z...", is reduced to the usual "_Z..." form.
    if (name.compare(0, 3, "__Z") == 0)
        name.erase(0, 1);
    // A name that does not start with _Z is not mangled C++, and the empty result makes
    // ParseMember reject it.
    if (name.compare(0, 2, "_Z") != 0)
        return std::string();
    int status = 0;
    // The demangler returns malloc'd text, which is copied and then freed.
    char* text = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    if (!text)
        return std::string();
    std::string result(text);
    std::free(text);
    return result;
}

int CountParams(const std::string& list)
{
    // An empty list or "void" means no parameters. Otherwise the count is one more than the number
    // of top-level commas: "int, std::map<int, int>" gives 2.
    if (list.empty() || list == "void")
        return 0;
    int count = 1;
    Depth depth;
    for (char c : list) {
        if (c == ',' && depth.level == 0)
            ++count;
        depth.Step(c);
    }
    return count;
}

} // namespace

std::vector<std::string> ExportNames(HMODULE module)
{
    std::vector<std::string> names;
    auto* base = reinterpret_cast<const BYTE*>(module);
    if (!base)
        return names;
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE)
        return names;
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE)
        return names;
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    // A module without an export directory yields no names.
    if (!dir.VirtualAddress || dir.Size < sizeof(IMAGE_EXPORT_DIRECTORY))
        return names;
    auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    // AddressOfNames is the RVA of an array of RVAs, each pointing to a zero-terminated name.
    auto* rvas = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        names.emplace_back(reinterpret_cast<const char*>(base + rvas[i]));
    return names;
}

bool ParseMember(const std::string& exported, ExportedMember* member)
{
    std::string text = Demangle(exported);
    // Thunks and "vtable for"/"typeinfo for" style entries are not member functions of their own.
    if (text.empty() || text.find(" thunk to ") != std::string::npos ||
        text.find(" for ") != std::string::npos)
        return false;
    // The qualified name runs to the first top-level parenthesis; the parameter list follows.
    Depth depth;
    size_t open = std::string::npos;
    size_t scope = std::string::npos;
    // The loop stops at the first top-level '(', and scope keeps the last top-level "::" before
    // it. For "ns::Cls::Get(int)", cls is "ns::Cls" and name is "Get".
    for (size_t i = 0; i < text.size() && open == std::string::npos; ++i) {
        if (depth.level == 0 && text[i] == '(')
            open = i;
        else if (depth.level == 0 && text.compare(i, 2, "::") == 0)
            scope = i;
        depth.Step(text[i]);
    }
    // Without a top-level "::" before the parameter list, the name is a free function.
    if (open == std::string::npos || scope == std::string::npos || scope > open)
        return false;
    size_t close = open;
    depth = Depth();
    // Step on the opening '(' raises the level to 1, and the level is 0 again at its matching ')'.
    // If the level never returns to 0, close stays at open and the name is rejected.
    for (size_t i = open; i < text.size(); ++i) {
        depth.Step(text[i]);
        if (depth.level == 0) {
            close = i;
            break;
        }
    }
    if (close == open)
        return false;
    member->cls = text.substr(0, scope);
    member->name = text.substr(scope + 2, open - scope - 2);
    // A returned std::string tags the name with its library ABI: GetValue[abi:cxx11].
    size_t tag = member->name.find("[abi:");
    if (tag != std::string::npos)
        member->name.resize(tag);
    member->params = CountParams(text.substr(open + 1, close - open - 1));
    return true;
}

std::vector<std::string> ClassesOf(const MemberRow* rows, size_t count)
{
    std::vector<std::string> classes;
    for (size_t i = 0; i < count; ++i)
        if (std::find(classes.begin(), classes.end(), rows[i].cls) == classes.end())
            classes.emplace_back(rows[i].cls);
    return classes;
}

std::vector<std::string> MissingMembers(HMODULE module, const MemberRow* rows, size_t count,
                                        const std::string& cls)
{
    std::vector<ExportedMember> members;
    for (const std::string& name : ExportNames(module)) {
        ExportedMember member;
        if (ParseMember(name, &member))
            members.push_back(member);
    }
    std::vector<std::string> missing;
    for (size_t i = 0; i < count; ++i) {
        const MemberRow& row = rows[i];
        if (cls != row.cls)
            continue;
        auto matches = [&](const ExportedMember& m) {
            // A row whose params is negative matches any parameter count.
            return m.cls == cls && m.name == row.name && (row.params < 0 || m.params == row.params);
        };
        if (std::any_of(members.begin(), members.end(), matches))
            continue;
        std::string line = std::string(row.name) + "/" +
                           (row.params < 0 ? std::string("*") : std::to_string(row.params));
        // The same operation offered under another class that names this one, such as a base
        // template instantiated for it.
        std::vector<std::string> elsewhere;
        for (const ExportedMember& m : members) {
            // Only classes that contain this class's name are considered: for a row of class
            // "Foo", an export under "Holder<Foo>" is listed.
            if (m.name != row.name || m.cls == cls || m.cls.find(cls) == std::string::npos ||
                (row.params >= 0 && m.params != row.params))
                continue;
            std::string where = m.cls + "/" + std::to_string(m.params);
            if (std::find(elsewhere.begin(), elsewhere.end(), where) == elsewhere.end())
                elsewhere.push_back(where);
        }
        for (size_t k = 0; k < elsewhere.size(); ++k)
            line += (k == 0 ? " (exported as " : ", ") + elsewhere[k];
        if (!elsewhere.empty())
            line += ")";
        missing.push_back(line);
    }
    return missing;
}

void ExpectExportedUnderOwnName(const MemberRow* rows, size_t count, const std::string& cls)
{
    // If the library cannot be loaded, ASSERT_NE ends the test before anything is compared.
    HMODULE wexel = LoadLibraryW(L"Wexel.dll");
    ASSERT_NE(wexel, nullptr);
    std::string missing;
    for (const std::string& row : MissingMembers(wexel, rows, count, cls))
        missing += "\n  " + row;
    EXPECT_TRUE(missing.empty()) << cls << " does not export:" << missing;
    FreeLibrary(wexel);
}

} // namespace kvtest
