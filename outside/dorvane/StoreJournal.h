#pragma once

#include <string>
#include <vector>

#include "DorvaneApi.h"

// One call made to the store: "Class::Operation" and its arguments as text (numbers in
// decimal, bool as 1 or 0, pointers as 0x followed by hex digits, texts as their bytes).
struct StoreCall {
    std::string name;
    std::vector<std::string> args;

    bool operator==(const StoreCall& other) const = default;
};

// The order in which the store's operations were called, kept so that the modules using the
// store can be checked against it (the latest 100000 calls). Safe to call from any thread.
class DORVANE_API StoreJournal {
public:
    static void Record(const char* name, std::vector<std::string> args = {});
    static std::vector<StoreCall> Calls();
    static void Clear();

    static std::string Text(const char* text, size_t limit);
    static std::string Pointer(const void* pointer);
};
