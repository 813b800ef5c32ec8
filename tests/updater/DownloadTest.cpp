/*
 * Drives DownloadPackage against a local HttpServer and checks three things: the messages it
 * posts, the package it writes beside the test program, and the requests the server saw. A
 * CUpdateWindow whose m_hWnd is a RecordingWindow collects the posts, and Download pumps them
 * after the call returns. Meanwhile a FinishedBoxWatcher thread closes the finished box and counts
 * it. Each test sets server before building a URL, and the retry delay is cut to 10 ms.
 */
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Download.h"
#include "HttpServer.h"
#include "PngFixture.h"
#include "RecordingWindow.h"
#include "UpdateWindow.h"

// The download against the tests' own HTTP server on 127.0.0.1. The update window's state is a
// CUpdateWindow without a window of its own: its messages go to a recording window. The
// package lands in this program's folder, as it does beside the updater.
namespace {

using kvtest::Expect;

std::string Body(size_t size)
{
    // Each byte comes from its index, so the file can be compared with the body byte by byte; for
    // example, index 1000 gives (13000 + 1) mod 256 = 201.
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>(i * 13 + i / 509);
    return body;
}

// Presses OK on the finished box of this process while it runs.
class FinishedBoxWatcher {
public:
    FinishedBoxWatcher()
        : thread_([this] {
              HWND last = nullptr;
              while (!stop_) {
                  // Polls every 20 ms for a dialog with this title. The process id check leaves
                  // boxes of other programs alone.
                  HWND box = FindWindowW(L"#32770", L"提示");
                  DWORD pid = 0;
                  if (box)
                      GetWindowThreadProcessId(box, &pid);
                  if (box && pid == GetCurrentProcessId()) {
                      // A box is counted once, however long it takes to close.
                      if (box != last) {
                          ++pressed_;
                          last = box;
                      }
                      PostMessageW(box, WM_COMMAND, IDOK, 0);
                  }
                  Sleep(20);
              }
          })
    {
    }
    // Stops and joins the polling thread, so a watcher must stay alive across the whole
    // DownloadPackage call to catch its box.
    ~FinishedBoxWatcher()
    {
        stop_ = true;
        thread_.join();
    }
    int pressed() const { return pressed_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> pressed_{0};
    std::thread thread_;
};

struct DownloadTest : ::testing::Test {
    void SetUp() override
    {
        // Retries wait 10 ms here instead of the 1000 restored in TearDown, so the eleven-attempt
        // tests finish quickly.
        g_dwRetryDelayMs = 10;
        window = new CUpdateWindow;
        window->m_hWnd = recorder.hwnd();
        DeleteFileW(PackagePath().c_str());
    }
    void TearDown() override
    {
        // Cleared before the delete, because the window belongs to recorder, which destroys it in
        // its own destructor.
        window->m_hWnd = nullptr;
        delete window;
        g_dwRetryDelayMs = 1000;
        DeleteFileW(PackagePath().c_str());
    }
    // Each test its own package: ctest runs them side by side in one folder.
    static std::string Name()
    {
        return std::string("dl-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".zip";
    }
    static std::wstring PackagePath()
    {
        const std::string name = Name();
        // Widens byte by byte, which keeps the name intact because gtest test names are ASCII
        // identifiers.
        return kvtest::ProgramDir() + std::wstring(name.begin(), name.end());
    }
    std::string Url() const { return server->Url("/files/" + Name()); }
    void Download(const std::string& url)
    {
        FinishedBoxWatcher watcher;
        DownloadPackage(window, url.c_str(), Name().c_str());
        boxes = watcher.pressed();
        // The download's posts wait in this thread's queue until this pump moves them into the
        // recording.
        recorder.Pump();
    }
    // The last message the download posted.
    UINT Outcome() const
    {
        // Walks back from the newest message and skips progress, so the final install or failure
        // message is returned; 0 when nothing else was posted.
        for (auto it = recorder.messages().rbegin(); it != recorder.messages().rend(); ++it) {
            if (it->msg != WM_UPDATE_PROGRESS)
                return it->msg;
        }
        return 0;
    }
    kvtest::RecordingWindow recorder;
    CUpdateWindow* window = nullptr;
    kvtest::HttpServer* server = nullptr;
    int boxes = 0;
};

} // namespace

TEST_F(DownloadTest, CompleteDownloadPostsProgressThenInstall)
{
    const std::string body = Body(100000);
    kvtest::HttpServer http(body);
    server = &http;
    Download(Url());
    EXPECT_EQ(static_cast<UINT>(WM_UPDATE_INSTALL), Outcome());
    EXPECT_EQ(1, boxes);
    EXPECT_TRUE(body == kvtest::ReadFileBytes(PackagePath()));
    EXPECT_EQ(100000u, window->m_nFileSize);
    EXPECT_EQ(100000u, window->m_nWritten);
    EXPECT_NE(std::string::npos, window->m_strPackagePath.find(Name()));
    // The body is asked for over the size query's connection.
    const std::vector<kvtest::HttpServer::Exchange> exchanges = http.Exchanges();
    // The server keeps a connection open after a HEAD that has a length, so reuse shows up as
    // connection 1 for both requests.
    ASSERT_EQ(2u, exchanges.size());
    EXPECT_EQ("HEAD /files/" + Name(), exchanges[0].line);
    EXPECT_EQ("GET /files/" + Name(), exchanges[1].line);
    EXPECT_EQ(1, exchanges[0].connection);
    EXPECT_EQ(1, exchanges[1].connection);
    // Progress rises to 100 and ends there.
    int last = -1;
    for (const kvtest::Msg& m : recorder.messages()) {
        if (m.msg != WM_UPDATE_PROGRESS)
            continue;
        EXPECT_GE(static_cast<int>(m.lParam), last);
        last = static_cast<int>(m.lParam);
    }
    EXPECT_EQ(100, last);
}

TEST_F(DownloadTest, DroppedConnectionResumesFromTheBytesWritten)
{
    const std::string body = Body(300000);
    kvtest::HttpServer http(body);
    server = &http;
    // The first GET gets a head with the full length but only 180000 body bytes before the server
    // closes, so the resumed request must ask for the rest.
    http.DropAfter(180000);
    Download(Url());
    EXPECT_EQ(static_cast<UINT>(WM_UPDATE_INSTALL), Outcome());
    EXPECT_TRUE(body == kvtest::ReadFileBytes(PackagePath()));
    const std::vector<std::string> requests = http.Requests();
    // Each Range line follows its GET in Requests, giving HEAD, GET, GET and then the second GET's
    // Range header.
    ASSERT_EQ(4u, requests.size());
    EXPECT_EQ("HEAD /files/" + Name(), requests[0]);
    EXPECT_EQ("GET /files/" + Name(), requests[1]);
    EXPECT_EQ("GET /files/" + Name(), requests[2]);
    EXPECT_EQ("Range: bytes=180000-", requests[3]);
    // The dropped connection is not used again.
    const std::vector<kvtest::HttpServer::Exchange> exchanges = http.Exchanges();
    ASSERT_EQ(3u, exchanges.size());
    EXPECT_EQ(1, exchanges[1].connection);
    EXPECT_EQ(2, exchanges[2].connection);
}

TEST_F(DownloadTest, ServerErrorPageIsNeverWrittenAndTheRetryGivesACleanPackage)
{
    const std::string body = Body(50000);
    kvtest::HttpServer http(body);
    server = &http;
    // The first two GETs get a 500 with an HTML page, and the third serves the body, which must be
    // the only content of the file.
    http.FailGets(500, 2);
    Download(Url());
    EXPECT_EQ(static_cast<UINT>(WM_UPDATE_INSTALL), Outcome());
    EXPECT_TRUE(body == kvtest::ReadFileBytes(PackagePath()));
}

TEST_F(DownloadTest, NotFoundEndsInFailureAfterTheRetries)
{
    kvtest::HttpServer http(Body(5000));
    server = &http;
    http.FailGets(404, 100);
    Download(Url());
    EXPECT_EQ(static_cast<UINT>(WM_UPDATE_FAILED), Outcome());
    EXPECT_EQ(0, boxes);
    EXPECT_EQ(0u, window->m_nWritten);
    EXPECT_EQ("", kvtest::ReadFileBytes(PackagePath()));
    // One first attempt and ten retries.
    EXPECT_EQ(12u, http.Requests().size());
}

TEST_F(DownloadTest, SizeQueryWithoutLengthFailsAfterElevenAttempts)
{
    for (bool zero : {false, true}) {
        // Covers two ways of giving no usable size: a HEAD without Content-Length for a 100-byte
        // body, and Content-Length: 0 for an empty body. Both end with HEADs only, 11 requests
        // each on a fresh server.
        kvtest::HttpServer http(zero ? std::string() : Body(100));
        server = &http;
        http.NoLength(!zero);
        recorder.Clear();
        Download(Url());
        EXPECT_TRUE(recorder.Matches({{WM_UPDATE_FAILED, 0, 0, Expect::Posted}})) << zero;
        EXPECT_EQ(11u, http.Requests().size()) << zero;
    }
}

TEST_F(DownloadTest, CancelDuringTheSizeQueryPostsNothing)
{
    kvtest::HttpServer http(Body(100));
    server = &http;
    http.Stall(true);
    std::thread cancel([this, &http] {
        // Waits up to 5 s for the first request, so the cancel lands while the server holds the
        // size query unanswered.
        for (int i = 0; i < 500 && http.Requests().empty(); ++i)
            Sleep(10);
        window->SetCancelled();
    });
    const DWORD start = GetTickCount();
    Download(Url());
    cancel.join();
    // Lets the server thread leave its stall loop before the server is destroyed.
    http.Stall(false);
    EXPECT_LT(GetTickCount() - start, 5000u);
    EXPECT_TRUE(recorder.messages().empty());
}

TEST_F(DownloadTest, OldPackageIsDeletedAndARefusedNameFailsAtOnce)
{
    ASSERT_TRUE(kvtest::WriteFileBytes(PackagePath(), "old bytes"));
    kvtest::HttpServer http(Body(10));
    server = &http;
    http.NoLength(true);
    Download(Url());
    // No file remains even though the size query failed, so the old bytes were removed.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(PackagePath().c_str()));

    recorder.Clear();
    FinishedBoxWatcher watcher;
    // With '..' as the package name, exactly one posted failure is expected.
    DownloadPackage(window, http.Url("/..").c_str(), "..");
    recorder.Pump();
    EXPECT_TRUE(recorder.Matches({{WM_UPDATE_FAILED, 0, 0, Expect::Posted}}));
}
