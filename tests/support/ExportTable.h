#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace kvtest {

// One row of a table of exported operations: the class, the operation and its number of
// parameters (-1 where any number will do).
struct MemberRow {
    const char* cls;
    const char* name;
    int params;
};

// A member function as its export name tells it once demangled.
struct ExportedMember {
    std::string cls;
    std::string name;
    int params = 0;
};

// Every name in the export directory of a loaded module.
std::vector<std::string> ExportNames(HMODULE module);

// Reads an exported C++ member function name (Itanium mangling, as the MinGW builds write it);
// false for data, thunks and free functions.
bool ParseMember(const std::string& exported, ExportedMember* member);

// The distinct classes of a table, in the order they first appear.
std::vector<std::string> ClassesOf(const MemberRow* rows, size_t count);

// The table rows of one class that the module does not export under that class's own name,
// each as "Operation/params", followed by the classes that do export an operation of that name.
std::vector<std::string> MissingMembers(HMODULE module, const MemberRow* rows, size_t count,
                                        const std::string& cls);

// Every row of the class is exported by Wexel.dll under the class's own name.
void ExpectExportedUnderOwnName(const MemberRow* rows, size_t count, const std::string& cls);

} // namespace kvtest
