#include <winsock2.h>
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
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
#include "PackageFile.h"
#include "UpdateWindow.h"

// The updater's own download (DownloadPackage over libcurl) and unpack (ExtractPackage over
// minizip) of a 50 MB package, beside the curl and unzip programs of this machine fetching and
// unpacking the same file in the same run. The package is served by the tests' HTTP server on
// 127.0.0.1. Wine starts the Linux tools itself; they run under bash, whose `time` gives their
// duration (Wine does not wait for a Linux process to end). Each round runs every measure once
// and the summary gives their medians, with the download's stages as the server saw them.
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

// The download ends with the finished box, which is shown only once the package is complete
// and closed; the hook notes when the box is created and closes it once shown, so the time is
// the download's and not the drawing of the box.
Clock::time_point g_boxCreated;
LRESULT CALLBACK CloseFinishedBox(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && g_boxCreated == Clock::time_point())
        g_boxCreated = Clock::now();
    if (code == HCBT_ACTIVATE)
        PostMessageW(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDOK, 0);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Milliseconds of every measure, one value per round, for the medians of the summary.
std::map<std::string, std::vector<double>> g_times;

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The updater's download, in milliseconds, with its stages seen from the server: the size
// query's connection and request, the body's request, the body, and the last bytes with the
// file's close. Negative when the package differs.
double UpdaterDownload(Fixture& package, const std::string& url, HWND target)
{
    DeleteFileA(kUpdaterCopy);
    package.server.ClearExchanges();
    g_boxCreated = Clock::time_point();
    CUpdateWindow window;
    window.m_hWnd = target;
    const Clock::time_point start = Clock::now();
    DownloadPackage(&window, url.c_str(), kUpdaterCopy);
    window.m_hWnd = nullptr;
    const std::vector<kvtest::HttpServer::Exchange> exchanges = package.server.Exchanges();
    if (g_boxCreated == Clock::time_point() || exchanges.size() != 2 ||
        window.m_nWritten != package.body.size() || ReadFile(kUpdaterCopy) != package.body)
        return -1;
    g_times["size query: connect and HEAD"].push_back(Ms(start, exchanges[0].received));
    g_times["size query: answer to GET"].push_back(
        Ms(exchanges[0].received, exchanges[1].received));
    g_times["body sent by the server"].push_back(Ms(exchanges[1].received, exchanges[1].answered));
    g_times["last bytes, write and close"].push_back(Ms(exchanges[1].answered, g_boxCreated));
    return Ms(start, g_boxCreated);
}

double CurlDownload(Fixture& package, const std::string& url)
{
    DeleteFileA(kCurlCopy);
    const double seconds = TimeUnixCommand("curl -s -o " + std::string(kCurlCopy) + " " + url);
    return seconds < 0 || ReadFile(kCurlCopy) != package.body ? -1 : seconds * 1000;
}

// libcurl alone with the updater's receive buffer, the bytes dropped: what the library costs
// under Windows sockets, apart from the updater's writing and progress.
size_t DropBytes(void*, size_t size, size_t count, void*)
{
    return size * count;
}

double LibcurlDownload(const std::string& url)
{
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DropBytes);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 1024 * 1024L);
    const Clock::time_point start = Clock::now();
    const CURLcode result = curl_easy_perform(curl);
    const double ms = Ms(start, Clock::now());
    curl_easy_cleanup(curl);
    return result == CURLE_OK ? ms : -1;
}

// The package written alone through the updater's file in libcurl's 16 KB blocks.
double WriteAlone(Fixture& package)
{
    DeleteFileA(kUpdaterCopy);
    const Clock::time_point start = Clock::now();
    CPackageFile file;
    bool ok = file.Create(kUpdaterCopy);
    for (size_t at = 0; ok && at < package.body.size(); at += 16384)
        ok = file.Append(package.body.data() + at,
                         std::min<size_t>(16384, package.body.size() - at));
    ok = file.Close() && ok;
    return ok ? Ms(start, Clock::now()) : -1;
}

// Each round runs every measure once, starting with a different one each time, so that a
// busy moment of the machine does not fall on one of them alone.
bool RunRound(benchmark::State& state, int round,
              const std::vector<std::pair<std::string, std::function<double()>>>& measures)
{
    for (size_t i = 0; i < measures.size(); ++i) {
        const auto& measure = measures[(i + static_cast<size_t>(round)) % measures.size()];
        const double ms = measure.second();
        if (ms < 0) {
            state.SkipWithError((measure.first + " failed").c_str());
            return false;
        }
        g_times[measure.first].push_back(ms);
        if (measure.first == measures[0].first)
            state.SetIterationTime(ms / 1000);
    }
    return true;
}

const int kRounds = 9;

void BM_Download(benchmark::State& state)
{
    Fixture& package = Package();
    const std::string url = package.server.Url(std::string("/") + kPackage);
    PostTarget target;
    HHOOK hook = SetWindowsHookExW(WH_CBT, CloseFinishedBox, nullptr, GetCurrentThreadId());
    const std::vector<std::pair<std::string, std::function<double()>>> measures = {
        {"updater download", [&] { return UpdaterDownload(package, url, target.hwnd()); }},
        {"curl", [&] { return CurlDownload(package, url); }},
        {"libcurl alone", [&] { return LibcurlDownload(url); }},
        {"package written alone", [&] { return WriteAlone(package); }}};
    int round = 0;
    for (auto _ : state) {
        if (!RunRound(state, round++, measures))
            break;
    }
    UnhookWindowsHookEx(hook);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * package.body.size()));
}
BENCHMARK(BM_Download)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Unpack(benchmark::State& state)
{
    Fixture& package = Package();
    wchar_t folder[MAX_PATH];
    GetFullPathNameW(kUpdaterFolder, MAX_PATH, folder, nullptr);
    const std::wstring unzipFolder(kUnzipFolder, kUnzipFolder + sizeof kUnzipFolder - 1);
    const std::vector<std::pair<std::string, std::function<double()>>> measures = {
        {"updater unpack",
         [&] {
             RemoveTree(folder);
             CreateDirectoryW(folder, nullptr);
             const Clock::time_point start = Clock::now();
             const int failed = ExtractPackage(kPackage, folder);
             return failed == 0 ? Ms(start, Clock::now()) : -1;
         }},
        {"unzip", [&] {
             RemoveTree(unzipFolder.c_str());
             const double seconds =
                 TimeUnixCommand("unzip -q -o " + std::string(kPackage) + " -d " + kUnzipFolder);
             return seconds < 0 ? -1 : seconds * 1000;
         }}};
    int round = 0;
    for (auto _ : state) {
        if (!RunRound(state, round++, measures))
            break;
    }
    RemoveTree(folder);
    RemoveTree(unzipFolder.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * package.body.size()));
}
BENCHMARK(BM_Unpack)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintMedian(const char* name)
{
    const std::vector<double>& values = g_times[name];
    if (values.empty())
        return;
    std::printf("  %-30s median %6.1f ms  (min %6.1f, max %6.1f)\n", name, Median(values),
                *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
}

// One summary line: the medians and the updater's speed as a share of the tool's.
void PrintComparison(const char* what, const char* ours, const char* tool)
{
    if (g_times[ours].empty() || g_times[tool].empty())
        return;
    const double mine = Median(g_times[ours]);
    const double theirs = Median(g_times[tool]);
    std::printf("%s: updater %.0f ms, %s %.0f ms, speed ratio %.2f (target 0.90)\n", what, mine,
                tool, theirs, theirs / mine);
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
    std::printf("medians of %d rounds, each round running every measure in turn:\n", kRounds);
    PrintComparison("download", "updater download", "curl");
    for (const char* name :
         {"updater download", "size query: connect and HEAD", "size query: answer to GET",
          "body sent by the server", "last bytes, write and close", "curl", "libcurl alone",
          "package written alone"})
        PrintMedian(name);
    PrintComparison("unpack", "updater unpack", "unzip");
    PrintMedian("updater unpack");
    PrintMedian("unzip");
    DeleteFileA(kUpdaterCopy);
    DeleteFileA(kCurlCopy);
    DeleteFileA(kPackage);
    DeleteFileA("updater-bench-time.txt");
    return 0;
}
