#include <winsock2.h>
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <minizip/zip.h>

#include "Download.h"
#include "HttpServer.h"
#include "Install.h"
#include "UpdateWindow.h"

// The updater's own download (DownloadPackage over libcurl) and unpack (ExtractPackage over
// minizip) of a 50 MB package, beside the curl and unzip programs of this machine fetching and
// unpacking the same file in the same run. The package is served by the tests' HTTP server on
// 127.0.0.1. Wine starts the Linux tools itself; they run under bash, whose `time` gives their
// duration (Wine does not wait for a Linux process to end).
namespace {

using Clock = std::chrono::steady_clock;

const char kPackage[] = "updater-bench.zip";
const char kUpdaterCopy[] = "updater-bench-download.zip";
const char kCurlCopy[] = "updater-bench-curl.zip";
const wchar_t kUpdaterFolder[] = L"updater-bench-unpacked";
const char kUnzipFolder[] = "updater-bench-unzip";

// Several files of text-like content over a small alphabet: deflate shrinks it to about half,
// as it does with a program's files, and it takes real work to inflate.
std::string FileContent(size_t size, unsigned seed)
{
    static const char kAlphabet[] = "etaoinshrdlucmfw";
    std::string content(size, ' ');
    unsigned state = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        const unsigned r = state >> 16;
        content[i] = (r & 0x3F) == 0 ? '\n' : kAlphabet[r & 15];
    }
    return content;
}

// Writes the package into the current folder and returns its bytes.
std::string MakePackage()
{
    static const char* const kNames[] = {"KVL.exe",          "Wexel.dll",          "Nordal.dll",
                                         "skin/main.dat",    "skin/contacts.dat",  "data/faces.dat",
                                         "data/history.dat", "data/help/index.dat"};
    zipFile zip = zipOpen64(kPackage, APPEND_STATUS_CREATE);
    if (!zip)
        return {};
    unsigned seed = 1;
    for (const char* name : kNames) {
        const std::string content = FileContent(11 * 1024 * 1024 + seed * 4099, seed);
        ++seed;
        zip_fileinfo info = {};
        if (zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, 0) != ZIP_OK ||
            zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) !=
                ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK) {
            zipClose(zip, nullptr);
            return {};
        }
    }
    zipClose(zip, nullptr);
    std::ifstream in(kPackage, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The package and the server that serves it, made once for every benchmark.
struct Fixture {
    Fixture() : body(MakePackage()), server(body) {}
    std::string body;
    kvtest::HttpServer server;
};

Fixture& Package()
{
    static Fixture fixture;
    return fixture;
}

void RemoveTree(const wchar_t* folder)
{
    std::wstring from = folder;
    from.push_back(L'\0'); // the list ends with two nulls
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationW(&op);
}

// Runs a command line under /bin/bash in the current folder and returns the seconds bash's
// `time` reports, or a negative value when the command failed or did not end within 120 s.
double TimeUnixCommand(const std::string& command)
{
    DeleteFileA("updater-bench-time.txt");
    std::string script =
        "/bin/bash -c \"TIMEFORMAT=%R; { time " + command +
        " >/dev/null 2>&1; } 2> updater-bench-time.tmp; echo $? >> "
        "updater-bench-time.tmp; mv updater-bench-time.tmp updater-bench-time.txt\"";
    std::vector<char> line(script.begin(), script.end());
    line.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    if (!CreateProcessA("Z:\\bin\\bash", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi))
        return -1;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    for (int i = 0;
         i < 12000 && GetFileAttributesA("updater-bench-time.txt") == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(10);
    std::istringstream result(ReadFile("updater-bench-time.txt"));
    double seconds = -1;
    int exitCode = -1;
    result >> seconds >> exitCode;
    return exitCode == 0 ? seconds : -1;
}

// The update window's state without its window: the download's posts go to a window pumped by
// a thread of its own, as the real update window pumps them.
class PostTarget {
public:
    PostTarget()
        : thread_([this] {
              hwnd_ = CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                    nullptr);
              threadId_ = GetCurrentThreadId();
              SetEvent(ready_);
              MSG msg;
              while (GetMessageW(&msg, nullptr, 0, 0) > 0)
                  DispatchMessageW(&msg);
              DestroyWindow(hwnd_);
          })
    {
        WaitForSingleObject(ready_, 5000);
    }
    ~PostTarget()
    {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
        CloseHandle(ready_);
    }
    HWND hwnd() const { return hwnd_; }

private:
    HANDLE ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND hwnd_ = nullptr;
    DWORD threadId_ = 0;
    std::thread thread_;
};

// The download ends with the finished box; the hook notes when it appears and closes it, so
// the time is the download's and not the box's.
Clock::time_point g_boxShown;
LRESULT CALLBACK CloseFinishedBox(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        g_boxShown = Clock::now();
        PostMessageW(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Best (shortest) seconds of every benchmark, for the summary.
std::map<std::string, double> g_best;

void Record(benchmark::State& state, const std::string& name, double seconds)
{
    state.SetIterationTime(seconds);
    auto it = g_best.find(name);
    if (it == g_best.end() || seconds < it->second)
        g_best[name] = seconds;
}

void BM_UpdaterDownload(benchmark::State& state)
{
    Fixture& package = Package();
    const std::string url = package.server.Url(std::string("/") + kPackage);
    PostTarget target;
    HHOOK hook = SetWindowsHookExW(WH_CBT, CloseFinishedBox, nullptr, GetCurrentThreadId());
    for (auto _ : state) {
        CUpdateWindow window;
        window.m_hWnd = target.hwnd();
        const Clock::time_point start = Clock::now();
        DownloadPackage(&window, url.c_str(), kUpdaterCopy);
        const double seconds = std::chrono::duration<double>(g_boxShown - start).count();
        window.m_hWnd = nullptr;
        if (window.m_nWritten != package.body.size() || ReadFile(kUpdaterCopy) != package.body) {
            state.SkipWithError("the downloaded package differs");
            break;
        }
        Record(state, "download", seconds);
    }
    UnhookWindowsHookEx(hook);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * package.body.size()));
}
BENCHMARK(BM_UpdaterDownload)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CurlDownload(benchmark::State& state)
{
    Fixture& package = Package();
    const std::string url = package.server.Url(std::string("/") + kPackage);
    for (auto _ : state) {
        DeleteFileA(kCurlCopy);
        const double seconds = TimeUnixCommand("curl -s -o " + std::string(kCurlCopy) + " " + url);
        if (seconds < 0 || ReadFile(kCurlCopy) != package.body) {
            state.SkipWithError("curl failed");
            break;
        }
        Record(state, "curl", seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * package.body.size()));
}
BENCHMARK(BM_CurlDownload)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// libcurl alone with the updater's receive buffer, the bytes dropped: what the library costs
// under Windows sockets, apart from the updater's writing and progress.
size_t DropBytes(void*, size_t size, size_t count, void*)
{
    return size * count;
}

void BM_LibcurlDownload(benchmark::State& state)
{
    Fixture& package = Package();
    const std::string url = package.server.Url(std::string("/") + kPackage);
    for (auto _ : state) {
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DropBytes);
        curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 512 * 1024L);
        const Clock::time_point start = Clock::now();
        const CURLcode result = curl_easy_perform(curl);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        curl_easy_cleanup(curl);
        if (result != CURLE_OK) {
            state.SkipWithError("libcurl failed");
            break;
        }
        Record(state, "libcurl", seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * package.body.size()));
}
BENCHMARK(BM_LibcurlDownload)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_UpdaterUnpack(benchmark::State& state)
{
    Fixture& package = Package();
    wchar_t folder[MAX_PATH];
    GetFullPathNameW(kUpdaterFolder, MAX_PATH, folder, nullptr);
    for (auto _ : state) {
        RemoveTree(folder);
        CreateDirectoryW(folder, nullptr);
        const Clock::time_point start = Clock::now();
        const int failed = ExtractPackage(kPackage, folder);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (failed != 0) {
            state.SkipWithError("entries failed");
            break;
        }
        Record(state, "unpack", seconds);
    }
    RemoveTree(folder);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * package.body.size()));
}
BENCHMARK(BM_UpdaterUnpack)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_UnzipUnpack(benchmark::State& state)
{
    Fixture& package = Package();
    const std::wstring folder(kUnzipFolder, kUnzipFolder + sizeof kUnzipFolder - 1);
    for (auto _ : state) {
        RemoveTree(folder.c_str());
        const double seconds =
            TimeUnixCommand("unzip -q -o " + std::string(kPackage) + " -d " + kUnzipFolder);
        if (seconds < 0) {
            state.SkipWithError("unzip failed");
            break;
        }
        Record(state, "unzip", seconds);
    }
    RemoveTree(folder.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * package.body.size()));
}
BENCHMARK(BM_UnzipUnpack)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// One summary line: the best times and the updater's speed as a share of the tool's.
void PrintComparison(const char* what, const char* ours, const char* tool, const char* toolName)
{
    if (!g_best.count(ours) || !g_best.count(tool))
        return;
    const double mine = g_best[ours];
    const double theirs = g_best[tool];
    std::printf("%s: updater %.0f ms, %s %.0f ms, speed ratio %.2f (target 0.90)\n", what,
                mine * 1000, toolName, theirs * 1000, theirs / mine);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("package: %zu bytes\n", Package().body.size());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintComparison("download", "download", "curl", "curl");
    PrintComparison("download", "download", "libcurl", "libcurl alone");
    PrintComparison("unpack", "unpack", "unzip", "unzip");
    DeleteFileA(kUpdaterCopy);
    DeleteFileA(kCurlCopy);
    DeleteFileA(kPackage);
    DeleteFileA("updater-bench-time.txt");
    return 0;
}
