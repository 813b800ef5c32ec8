#pragma once

#include <cstddef>

// What the decoder fuzzer drives: every framing of received bytes and every decoder, one row
// each. A target is handed one input that ends right before a page that cannot be read, so a
// read past the input faults; it must neither fault nor break the promises of its reports.
struct FuzzTarget {
    const char* name;
    void (*run)(const char* data, int length);
};

extern const FuzzTarget g_fuzzTargets[];
extern const int g_fuzzTargetCount;

// Messages that their row decoded whole, for the run's figures.
extern unsigned long long g_fuzzDecoded;

// Reads every byte of a record a target was handed, so a read past it faults.
void TouchFuzzBytes(const void* bytes, size_t size);

// Ends the run as a fault found: a target's own check saw a report that must never happen.
[[noreturn]] void FuzzFault(const char* what);

// Drops what the picture actions of decoded messages left in the data store stand-in.
void ResetFuzzTargets();
