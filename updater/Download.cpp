#include <winsock2.h>

#include "Download.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "PackageFile.h"
#include "UpdateWindow.h"

LPTHREAD_START_ROUTINE g_pfnDownloadThreadProc = DownloadThreadProc;
DWORD g_dwRetryDelayMs = 1000;

namespace {

const int kMaxRetries = 10;
// A transfer slower than 1 byte/s for this long has stalled and ends as a failed attempt.
const long kStallSeconds = 30;
// libcurl's receive buffer: under Wine every socket read and every wait for data is a trip
// through the Windows layer whatever its size; with the default 16 KB a large package is
// several times slower to fetch, and 1 MB was the fastest of the sizes measured.
const long kReceiveBufferSize = 1024 * 1024;

void PostToWindow(CUpdateWindow* window, UINT message, LPARAM lParam = 0)
{
    PostMessageW(window->m_hWnd, message, 0, lParam);
}

int ProgressPercent(const CUpdateWindow* window)
{
    return static_cast<int>(
        static_cast<float>(static_cast<double>(window->m_nWritten) / window->m_nFileSize * 100.0));
}

// libcurl's progress callback: a cancel aborts the running transfer.
int OnTransferProgress(void* window, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return IsUpdateCancelled(static_cast<CUpdateWindow*>(window)) ? 1 : 0;
}

// The options every request shares: the address, HTTP errors as failures (their bodies are
// never written), the stall limit and the cancel check.
void SetCommonOptions(CURL* curl, CUpdateWindow* window, const char* url)
{
    curl_easy_setopt(curl, CURLOPT_URL, url);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kStallSeconds);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnTransferProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, window);
}

// The run's one easy handle: libcurl keeps the size query's connection open and the first
// transfer goes over it instead of connecting again.
using TransferHandle = std::unique_ptr<CURL, void (*)(CURL*)>;

// The handle with every option at its default, made on first use; NULL when none could be made,
// which fails the attempt as a failed curl_easy_init does.
CURL* FreshHandle(TransferHandle& handle)
{
    if (handle)
        curl_easy_reset(handle.get());
    else
        handle.reset(curl_easy_init());
    return handle.get();
}

// One size query; the package size, or 0 when the attempt failed or the server gave none.
unsigned int QuerySize(TransferHandle& handle, CUpdateWindow* window, const char* url)
{
    CURL* curl = FreshHandle(handle);
    if (!curl)
        return 0;
    SetCommonOptions(curl, window, url);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_off_t length = -1;
    const bool ok =
        curl_easy_perform(curl) == CURLE_OK &&
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK;
    // No length (-1), an empty package and one beyond the 32-bit size field all fail.
    if (!ok || length <= 0 || length > 0xFFFFFFFFLL)
        return 0;
    return static_cast<unsigned int>(length);
}

// One transfer from the bytes already written; true when libcurl reports success and every
// byte it delivered is in the file.
bool TransferFrom(TransferHandle& handle, CUpdateWindow* window, const char* url,
                  CPackageFile& file)
{
    CURL* curl = FreshHandle(handle);
    if (!curl)
        return false;
    curl_easy_setopt(curl, CURLOPT_HEADER, 0L);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(window->m_nWritten));
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &file);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnDownloadData);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
    SetCommonOptions(curl, window, url);
    const bool ok = curl_easy_perform(curl) == CURLE_OK;
    // The next resume asks for what is on disk: a failed write drops the bytes it held.
    const bool flushed = file.Flush();
    window->m_nWritten = static_cast<unsigned int>(file.Size());
    return ok && flushed;
}

// The pause between attempts; false when the update was cancelled meanwhile.
bool PauseBeforeRetry(CUpdateWindow* window)
{
    Sleep(g_dwRetryDelayMs);
    return !IsUpdateCancelled(window);
}

// Program folder (ANSI) + file name; false when the name is refused or the path does not fit.
bool PackagePath(const char* fileName, char (&path)[MAX_PATH])
{
    if (!IsValidPackageName(fileName))
        return false;
    wchar_t module[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, module, MAX_PATH);
    wchar_t* slash = n > 0 && n < MAX_PATH ? wcsrchr(module, L'\\') : nullptr;
    if (!slash)
        return false;
    slash[1] = L'\0';
    const int folder = WideCharToMultiByte(CP_ACP, 0, module, -1, path, MAX_PATH, nullptr, nullptr);
    if (folder <= 0)
        return false;
    const size_t used = static_cast<size_t>(folder) - 1;
    if (used + strlen(fileName) >= MAX_PATH)
        return false;
    strcpy(path + used, fileName);
    return true;
}

} // namespace

bool IsValidPackageName(const char* name)
{
    if (!name || !name[0] || strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return false;
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 || strchr("<>:\"/\\|?*", c))
            return false;
    }
    const char last = name[strlen(name) - 1];
    if (last == '.' || last == ' ')
        return false;
    // Device names, alone or with an extension.
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
    const char* dot = strchr(name, '.');
    const size_t stem = dot ? static_cast<size_t>(dot - name) : strlen(name);
    for (const char* device : kDevices) {
        if (stem == 3 && _strnicmp(name, device, 3) == 0)
            return false;
    }
    if (stem == 4 && (_strnicmp(name, "COM", 3) == 0 || _strnicmp(name, "LPT", 3) == 0) &&
        name[3] >= '1' && name[3] <= '9')
        return false;
    return true;
}

int IsUpdateCancelled(CUpdateWindow* window)
{
    return window->IsCancelled();
}

void ShowUpdateFinished()
{
    MessageBoxW(g_pUpdateWindow ? g_pUpdateWindow->m_hWnd : nullptr,
                L"Korvel已完成更新！点击\"确定\"重启程序！", L"提示", MB_OK);
}

size_t OnDownloadData(void* data, size_t size, size_t count, void* file)
{
    CUpdateWindow* window = g_pUpdateWindow;
    window->m_nRetry = 0;
    CPackageFile* package = static_cast<CPackageFile*>(file);
    // All or nothing: a failed write aborts the transfer and the retry resumes from the file.
    const size_t n = package->Append(data, size * count) ? count : 0;
    const int before = ProgressPercent(window);
    window->m_nWritten = static_cast<unsigned int>(package->Size());
    // Only a new percentage is posted: a post for every block of a large package floods the
    // window's queue with repaints of the same bar and slows the download down.
    const int percent = ProgressPercent(window);
    if (percent != before)
        PostToWindow(window, WM_UPDATE_PROGRESS, percent);
    return n;
}

DWORD WINAPI DownloadThreadProc(LPVOID argument)
{
    CUpdateWindow* window = static_cast<CUpdateWindow*>(argument);
    if (!window)
        return 0;
    // Name lookups need Windows Sockets; the run's WSACleanup balances this.
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    curl_global_init(CURL_GLOBAL_ALL);
    if (!gethostbyname(window->m_szHost)) {
        PostToWindow(window, WM_UPDATE_FAILED);
        return 0;
    }
    DownloadPackage(window, window->m_szUrl, window->m_szFileName);
    return 0;
}

void DownloadPackage(CUpdateWindow* window, const char* url, const char* fileName)
{
    if (IsUpdateCancelled(window))
        return;
    char path[MAX_PATH];
    if (!PackagePath(fileName, path)) {
        PostToWindow(window, WM_UPDATE_FAILED);
        return;
    }
    if (FILE* old = fopen(path, "rb")) {
        fclose(old);
        if (window->m_nWritten == 0)
            DeleteFileA(path);
    }

    TransferHandle handle(nullptr, curl_easy_cleanup);
    for (int retry = 0;; ++retry) {
        if (IsUpdateCancelled(window))
            return;
        window->m_nFileSize = QuerySize(handle, window, url);
        if (window->m_nFileSize != 0)
            break;
        if (retry == kMaxRetries) {
            PostToWindow(window, WM_UPDATE_FAILED);
            return;
        }
        if (!PauseBeforeRetry(window))
            return;
    }

    CPackageFile file;
    if (!file.Create(path)) {
        PostToWindow(window, WM_UPDATE_FAILED);
        return;
    }
    // The file starts empty, so the first request asks for the whole package.
    window->m_nWritten = 0;
    window->m_nRetry = 0;
    bool complete = false;
    while (!IsUpdateCancelled(window)) {
        const unsigned int before = window->m_nWritten;
        // A transfer that succeeds without a byte counts as failed: it would repeat for ever.
        if (TransferFrom(handle, window, url, file) && window->m_nWritten != before) {
            window->m_nRetry = 0;
            // Complete only with every byte; more than announced cannot be trusted.
            if (window->m_nWritten >= window->m_nFileSize) {
                complete = window->m_nWritten == window->m_nFileSize;
                break;
            }
        } else {
            if (window->m_nRetry == kMaxRetries)
                break;
            ++window->m_nRetry;
            if (!PauseBeforeRetry(window))
                break;
        }
    }
    const bool closed = file.Close();

    if (complete && closed) {
        window->m_strPackagePath = path;
        ShowUpdateFinished();
        PostToWindow(window, WM_UPDATE_INSTALL);
    } else {
        PostToWindow(window, WM_UPDATE_FAILED);
    }
}
