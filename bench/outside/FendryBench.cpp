/*
 * Measures three hot paths with Google Benchmark: MD5 over 1 KB and 1 MB buffers, text conversion
 * between the multibyte code page and UTF-8 in both directions, and formatted log printing from
 * one and from four threads. Each converter and digest benchmark reports bytes of input per
 * iteration. In the log benchmark only thread 0 sets and clears the log file, and the other
 * threads write through the same `CLoger::GetLog()` object.
 */
#include <windows.h>

#include <string>

#include <benchmark/benchmark.h>

#include "Convert.h"
#include "Log.h"
#include "Md5.h"

namespace {

// A received file is checked whole: digest throughput decides how long the check takes.
void BM_Md5(benchmark::State& state)
{
    std::string data(static_cast<size_t>(state.range(0)), 'k');
    char out[34];
    for (auto _ : state) {
        MD5_32(data.data(), static_cast<int>(data.size()), out);
        benchmark::DoNotOptimize(out);
    }
    // Throughput is input bytes times iterations: at 1 << 20 that is 1,048,576 bytes per
    // iteration.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Md5)->Arg(1024)->Arg(1 << 20);

// Every text item of a message goes through one of these.
void BM_MultiToUtf8(benchmark::State& state)
{
    std::string text;
    // Sixteen copies of a 9-byte piece give 144 input bytes, well within the 512-byte output
    // buffer.
    for (int i = 0; i < 16; ++i)
        text += "\xD6\xD0\xCE\xC4 abc ";
    char out[512];
    for (auto _ : state) {
        benchmark::DoNotOptimize(MultiToUtf8N(text.c_str(), -1, out, sizeof(out)));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_MultiToUtf8);

void BM_Utf8ToMulti(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += "\xE4\xB8\xAD\xE6\x96\x87 abc ";
    char out[512];
    for (auto _ : state) {
        benchmark::DoNotOptimize(Utf8ToMultiN(text.c_str(), -1, out, sizeof(out)));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Utf8ToMulti);

// The network threads log every message they pack or decode.
void BM_LogPrint(benchmark::State& state)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + L"fendry_bench.log";
    // The benchmark's threads start and leave the timed loop together, so thread 0 sets up the log
    // before any thread prints and clears it only after all have stopped.
    if (state.thread_index() == 0) {
        // Removes any log left by an earlier run, so each run starts from an empty file.
        DeleteFileW(path.c_str());
        CLoger::GetLog()->SetFilePath(path.c_str());
    }
    for (auto _ : state)
        CLoger::GetLog()->Print(50, "%s %s::%s %d\tcmd=%d len=%d", "Pack.cpp", "Pack", "put", 96,
                                1012, 88);
    if (state.thread_index() == 0) {
        CLoger::GetLog()->SetFilePath(nullptr);
        DeleteFileW(path.c_str());
    }
}
BENCHMARK(BM_LogPrint)->Threads(1)->Threads(4);

} // namespace
