/*
 * Checks the CLog object returned by CLoger::GetLog, writing each test's lines to a fresh scratch
 * file. Lines reads the file back and splits it on CR LF. kHead matches the time stamp, thread id
 * and level at the front of each line. The tests cover line format, newlines inside a message,
 * cutting of long lines, the minimum level, lines from two threads not mixing, and the default
 * file path. TearDown puts back level 0 and the default path for whatever runs next.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Log.h"
#include "PngFixture.h"

namespace {

// Splits the file on CR LF and fails the test if any bytes are left after the last CR LF.
std::vector<std::string> Lines(const std::wstring& path)
{
    std::string bytes = kvtest::ReadFileBytes(path);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
    return lines;
}

// Captures the thread id as group 1 and the level as group 2; the message is whatever follows the
// match.
const std::regex kHead(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(\d+)\] \[(-?\d+)\] )");

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old file is deleted, so each test reads only its own lines.
        path_ = kvtest::ScratchDir(L"log") + L"test.log";
        DeleteFileW(path_.c_str());
        ASSERT_TRUE(CLoger::GetLog()->SetFilePath(path_.c_str()));
    }
    void TearDown() override
    {
        CLoger::GetLog()->SetLevel(0);
        CLoger::GetLog()->SetFilePath(nullptr);
    }
    std::wstring path_;
};

} // namespace

TEST_F(LogTest, PrintWritesOneFormattedLine)
{
    CLog* log = CLoger::GetLog();
    EXPECT_EQ(log, CLoger::GetLog());
    log->Print(50, "recv cmd=%d len=%s", 1012, "88");
    // The newline inside the message becomes a space and the trailing CR LF is dropped, so the
    // logged text is "two lines".
    log->Print(7, "two\nlines\r\n");
    std::vector<std::string> lines = Lines(path_);
    ASSERT_EQ(lines.size(), 2u);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(lines[0], match, kHead)) << lines[0];
    // The first bracket holds the id of the thread that called Print.
    EXPECT_EQ(std::stoul(match[1].str()), GetCurrentThreadId());
    EXPECT_EQ(match[2].str(), "50");
    EXPECT_EQ(match.suffix().str(), "recv cmd=1012 len=88");
    ASSERT_TRUE(std::regex_search(lines[1], match, kHead)) << lines[1];
    EXPECT_EQ(match.suffix().str(), "two lines");
}

TEST_F(LogTest, LongLineIsCutToTheBound)
{
    std::string text(3 * CLog::MAX_LINE, 'w');
    CLoger::GetLog()->Print(50, "%s", text.c_str());
    CLoger::GetLog()->Print(50, "after");
    std::vector<std::string> lines = Lines(path_);
    ASSERT_EQ(lines.size(), 2u);
    // The cut line with its CR LF fits within MAX_LINE, is less than 100 bytes short of it, and
    // ends in "...".
    EXPECT_LE(lines[0].size() + 2, static_cast<size_t>(CLog::MAX_LINE));
    EXPECT_GT(lines[0].size(), static_cast<size_t>(CLog::MAX_LINE) - 100);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), "...");
    EXPECT_EQ(lines[1].substr(lines[1].size() - 5), "after");
}

TEST_F(LogTest, LevelBelowTheMinimumIsDropped)
{
    // With a minimum of 40, level 39 is dropped and level 50 is written.
    CLoger::GetLog()->SetLevel(40);
    CLoger::GetLog()->Print(39, "dropped");
    CLoger::GetLog()->Print(50, "kept");
    std::vector<std::string> lines = Lines(path_);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("kept"), std::string::npos);
}

namespace {

const int kLinesPerThread = 300;

DWORD WINAPI WriteLines(void* param)
{
    // Every line from one thread is 300 copies of that thread's letter, so a line with mixed
    // letters would show interleaving.
    std::string payload(300, *static_cast<char*>(param));
    for (int i = 0; i < kLinesPerThread; ++i)
        CLoger::GetLog()->Print(50, "%s", payload.c_str());
    return 0;
}

} // namespace

TEST_F(LogTest, LinesOfTwoThreadsDoNotMix)
{
    char letters[2] = {'A', 'B'};
    HANDLE threads[2];
    for (int i = 0; i < 2; ++i) {
        threads[i] = CreateThread(nullptr, 0, WriteLines, &letters[i], 0, nullptr);
        ASSERT_NE(threads[i], nullptr);
    }
    WaitForMultipleObjects(2, threads, TRUE, 30000);
    for (HANDLE thread : threads)
        CloseHandle(thread);

    std::vector<std::string> lines = Lines(path_);
    // Both threads together give 600 lines, each all 'A' or all 'B', and 300 of each.
    ASSERT_EQ(lines.size(), 2u * kLinesPerThread);
    int count[2] = {};
    for (const std::string& line : lines) {
        std::smatch match;
        ASSERT_TRUE(std::regex_search(line, match, kHead)) << line;
        std::string text = match.suffix().str();
        ASSERT_EQ(text.size(), 300u) << line;
        ASSERT_TRUE(text == std::string(300, 'A') || text == std::string(300, 'B')) << line;
        ++count[text[0] - 'A'];
    }
    EXPECT_EQ(count[0], kLinesPerThread);
    EXPECT_EQ(count[1], kLinesPerThread);
}

TEST_F(LogTest, DefaultFileLiesInTheLogFolderBesideTheProgram)
{
    // Null selects log\fendry_test.log under the program folder.
    ASSERT_TRUE(CLoger::GetLog()->SetFilePath(nullptr));
    wchar_t path[MAX_PATH];
    ASSERT_GT(CLoger::GetLog()->GetFilePath(path, MAX_PATH), 0);
    EXPECT_EQ(std::wstring(path), kvtest::ProgramDir() + L"log\\fendry_test.log");
    // The tick count tells this run's line apart from lines left in the same file by earlier runs,
    // since the default file is not deleted.
    std::string marker = "marker " + std::to_string(GetTickCount());
    CLoger::GetLog()->Print(50, "%s", marker.c_str());
    std::vector<std::string> lines = Lines(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(marker), std::string::npos);

    wchar_t small[4];
    // A buffer of 4 characters is too small for the path, so the call gives 0 and an empty string.
    EXPECT_EQ(CLoger::GetLog()->GetFilePath(small, 4), 0);
    EXPECT_STREQ(small, L"");
}
