// Chat pictures and custom pictures against a loopback picture server: the bytes each transfer
// puts on the wire, what it writes, stores and reports, and what it refuses.
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BaseInfo.h"
#include "ChatMessages.h"
#include "CustPic.h"
#include "LoopbackPeer.h"
#include "NetHelper.h"
#include "PictureRecorder.h"
#include "PictureServer.h"
#include "ReplyCases.h"
#include "RequestCases.h"
#include "SysConfig.h"
#include "TransInfo.h"
#include "TransPic.h"
#include "UserConfig.h"
#include "UserDBMgr.h"

namespace kvtest {
namespace {

// Wraps bytes as a binary item: a 0x07 tag, a four-byte count, then the bytes themselves. For
// "png" that gives 07 00 00 00 03 followed by the three letters, eight bytes in all.
std::string Bin(const std::string& bytes)
{
    // The count is put in network order so that the reader sees it big-endian, the same way serve
    // reads a header's length word with ntohl.
    uint32_t count = htonl(static_cast<uint32_t>(bytes.size()));
    return "\x07" + std::string(reinterpret_cast<const char*>(&count), 4) + bytes;
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the bytes exactly as stored. A file that cannot be opened yields an empty
    // string, so a missing download compares unequal to any non-empty expected picture.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path)
{
    // Any attributes at all count as existing, so a folder of that name would also return true.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the next line hands its path to an upload.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Picture bytes that no two offsets share by chance.
std::string PictureBytes(size_t size)
{
    // With 7*i alone the pattern would repeat every 256 bytes. Adding i/251 shifts each run of 251
    // bytes: offset 0 gives 0, but offset 256 gives (1792 + 1) & 0xFF = 1, so a part written at
    // the wrong offset shows up as different bytes.
    std::string out(size, '\0');
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return out;
}

// The transfer notices as lines "code name": a chat picture's file name, or a custom picture's
// id. A custom picture's saved notice also gives the size of the file it names, read while the
// notice is being reported. Every other report goes on to forward.
class TransferUi : public IUiCallback {
public:
    // Raw data, network events and errors are not recorded here. They go straight to the forwarded
    // callback, which the fixture points at the base test's recorder.
    void onRecvData(int command, const void* record, int size) override
    {
        if (forward)
            forward->onRecvData(command, record, size);
    }
    void onNetEvent(int code) override
    {
        if (forward)
            forward->onNetEvent(code);
    }
    void onNetError(int code, int command) override
    {
        if (forward)
            forward->onNetError(code, command);
    }
    // The info pointer is cast according to custom, so custom must be set to match the kind of
    // transfer before any notice arrives. A chat picture notice is read as __tagSendPicReq, and a
    // custom picture notice as __tagUpCustPicReq.
    void onNotify(NOTIFY_UI_TYPE type, const void* info) override
    {
        // A loss of the main connection (its server ending first) carries no record.
        if (type == NOTIFY_NET_DISCONNECTED) {
            if (forward)
                forward->onNotify(type, info);
            return;
        }
        std::string line = std::to_string(type) + " ";
        if (custom) {
            const auto* r = static_cast<const __tagUpCustPicReq*>(info);
            // The id field may be filled to all 16 characters with no terminator, so strnlen caps
            // the read at 16 bytes rather than running into the memory after the field.
            line += std::string(r->szCustPicId, strnlen(r->szCustPicId, 16));
            // The file's size is read while the saved notice is still being reported. A size equal
            // to the whole picture therefore proves the file was complete before the notice was
            // sent, and not only by the time the test looked.
            if (type == NOTIFY_CUSTPIC_SAVED)
                line += " " + std::to_string(ReadFile(savedPath).size());
        } else {
            line += static_cast<const __tagSendPicReq*>(info)->szFileName;
        }
        // Notices can come from a transfer's own thread while the test thread waits or reads. The
        // list and the condition variable are therefore touched only under the mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notices.push_back(line);
        m_changed.notify_all();
    }
    std::vector<std::string> notices()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notices;
    }
    // Counts every notice since the last clearNotices. It returns false if fewer than n have
    // arrived when ms runs out, which the tests turn into an ASSERT failure.
    bool waitForNotices(size_t n, int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms),
                                  [&] { return m_notices.size() >= n; });
    }
    // Only the recorded lines are dropped. A transfer still running can add a line right after
    // this, which is why the loops log out first.
    void clearNotices()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notices.clear();
    }

    // Set by the fixture to the base test's recorder, so reports from the main connection still
    // reach it while this object records the picture notices.
    IUiCallback* forward = nullptr;
    // Chooses the record layout onNotify assumes. It must be true for custom picture transfers and
    // false for chat pictures.
    bool custom = false;
    // The file whose size is appended to a custom picture's saved notice. When it is left empty,
    // ReadFile gives an empty string and the size shows as 0.
    std::string savedPath;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_notices;
};

// The facade logged in to a loopback main server, with a loopback picture server and a fresh
// receive folder.
class PictureTransferTest : public RequestTest {
protected:
    // The facade's callback is replaced by tui and then chained to the recorder the base SetUp
    // created. The picture server address is pointed at this fixture's own server, so downloads
    // never leave the process.
    void SetUp() override
    {
        RequestTest::SetUp();
        tui.forward = &ui;
        net.setUiCallBack(&tui);
        SysConfig::Instance().SetPicServer("127.0.0.1", pictures.port());
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The process id and test name keep each test's folder apart from other runs and other
        // tests. The trailing backslash matters because the code joins the folder and the file
        // name as they are.
        folder = std::string(temp) + "nordal_pictures_" + std::to_string(GetCurrentProcessId()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        // With no user transfer setting, downloads go to the receive path set through BaseInfo
        // below. A test that sets its own folder is undone here and in TearDown.
        UserConfig::Instance().SetFileTransferConfig(nullptr);
        // Widens each narrow character as it is, giving the wide form that SetRecvFilePath takes.
        std::wstring wide(folder.begin(), folder.end());
        BaseInfo::Instance().SetRecvFilePath(wide.c_str());
        // The stored picture messages and the last transfer info are global. They are cleared so
        // that a count or a last-code check sees only this test's transfers.
        UserDBMgr::Instance().ClearPicMsgs();
        TransInfo::Instance().Clear();
    }
    void TearDown() override
    {
        // Logging out ends any running transfer first, so no transfer thread writes into the
        // folder while it is being emptied. The callback is then detached so that nothing reports
        // to tui after the fixture is destroyed.
        net.logout();
        BaseInfo::Instance().SetRecvFilePath(nullptr);
        UserConfig::Instance().SetFileTransferConfig(nullptr);
        net.setUiCallBack(nullptr);
        // Only files are deleted. The "." and ".." entries that FindFirstFileA also returns simply
        // fail to delete. RemoveDirectoryA then succeeds only if the folder is empty.
        std::string pattern = folder + "*";
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA(pattern.c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do
                DeleteFileA((folder + found.cFileName).c_str());
            while (FindNextFileA(find, &found));
            FindClose(find);
        }
        RemoveDirectoryA(folder.c_str());
    }

    // A picture record from 5 to 6, message 77.
    static __tagSendPicReq Picture(const char* name, int size = 4096)
    {
        // In order: sender 5, receiver 6, message 77, the time, 1, an empty name filled in below,
        // and the size. This matches what PictureItems builds for notices.
        __tagSendPicReq r = {5, 6, 77, "2026-12-14 09:00:00", 1, "", size};
        snprintf(r.szFileName, sizeof r.szFileName, "%s", name);
        return r;
    }
    // What the picture server must receive for a download of name.
    static std::string DownloadRequest(const char* name)
    {
        // A download request carries the sender as an int item, the file name as a string item,
        // and the end item, under command 1116. This is the layout that Downloads takes apart.
        return Message(1116, Int(5) + Str(name, false) + kEnd);
    }
    // The answer to a download: the picture under the given header word values.
    static std::string PictureAnswer(const std::string& bytes, uint32_t result = 0)
    {
        // The result goes into the header's return-code word. The tests accept 0 and 200 as
        // success, while 404 fails the download.
        return Message(1117, Int(5) + Str("x.png", false) + Bin(bytes) + kEnd, result);
    }
    void answerWith(const std::string& reply)
    {
        // The reply is captured by value, so it outlives the caller's string. Each connection gets
        // it for its first request only, and later requests on that connection get nothing.
        pictures.setAnswer([reply](const std::string&) { return reply; });
    }
    // The request operation's own message for a record, as the main server must receive it.
    static std::string ReadyMessage(const __tagSendPicReq& record, int type)
    {
        // The record is packed with the same message class the operation uses, so the test
        // compares against the real encoding rather than rebuilding it. EXPECT is used instead of
        // ASSERT because this function returns a value.
        CSSendPicReq message;
        EXPECT_TRUE(message.pack(&record, type));
        return std::string(message.packet, static_cast<size_t>(message.sendLength()));
    }

    TransferUi tui;
    PictureServer pictures;
    std::string folder;
};

// Two header results times two picture types gives four uploads. Each must send the whole file to
// the picture server and a ready message to the main server.
TEST_F(PictureTransferTest, UploadSendsTheWholeFileAndTellsTheMainServer)
{
    LoopbackPeer main;
    loginTo(main);
    const std::string bytes = PictureBytes(300);
    int sent = 0;
    for (uint32_t result : {0u, 200u})
        for (int type : {1110, 1111}) {
            // A name of its own each time: the last upload sends its ready message before it
            // is marked finished, and a start for a name still running is left alone.
            const std::string name = "up" + std::to_string(++sent) + ".png";
            // A fresh file name and a cleared server for each round make requests()[0] the upload
            // just started.
            WriteFile(folder + name, bytes);
            pictures.clear();
            answerWith(Message(1120, Short(1) + kEnd, result));
            __tagSendPicReq record = Picture(name.c_str(), 300);
            EXPECT_TRUE(net.reqSendPic(&record, folder + name, type));
            ASSERT_TRUE(pictures.waitForRequests(1, 5000)) << name;
            // The length word holds the whole body: 16 + name + size.
            EXPECT_EQ(Hex(Message(1115, Int(5) + Str(name.c_str(), false) + Bin(bytes) + kEnd)),
                      Hex(pictures.requests()[0]));
            // The ready message goes to the main server under the picture type as command.
            expectSent(main, "ready", true, ReadyMessage(record, type));
        }
    // A successful upload reports nothing to the user interface. Only failures produce notices.
    EXPECT_TRUE(tui.notices().empty());
}

// A failure is reported as 5 for type 1110 and as 8 for type 1111, both in the notice and in the
// last transfer info.
TEST_F(PictureTransferTest, UploadFailuresReportTheTypesFailureCode)
{
    const std::string bytes = PictureBytes(10);
    WriteFile(folder + "up.png", bytes);
    const struct {
        const char* name;
        std::string answer;
        int type;
        std::string notice;
    } cases[] = {
        {"refused", Message(1120, Short(0) + kEnd), 1110, "5 up.png"},
        {"refused in a group", Message(1120, Short(0) + kEnd), 1111, "8 up.png"},
        {"no end item", Message(1120, Short(1)), 1110, "5 up.png"},
        {"int for short", Message(1120, Int(1) + kEnd), 1110, "5 up.png"},
        {"bad magic", Message(1120, Short(1) + kEnd, 0, 0x12345678), 1110, "5 up.png"},
        {"bad return code", Message(1120, Short(1) + kEnd, 500), 1111, "8 up.png"},
    };
    for (const auto& c : cases) {
        // The last case's transfer of the same name may still be between its report and its
        // end, and a running name is never restarted: logout ends it.
        net.logout();
        tui.clearNotices();
        answerWith(c.answer);
        __tagSendPicReq record = Picture("up.png", 10);
        net.reqSendPic(&record, folder + "up.png", c.type);
        ASSERT_TRUE(tui.waitForNotices(1, 5000)) << c.name;
        EXPECT_EQ(std::vector<std::string>{c.notice}, tui.notices()) << c.name;
        NOTIFY_UI_TYPE recorded;
        // The last transfer info must hold the same code that was reported. The notice's first
        // character is that code, because both codes are single digits.
        ASSERT_TRUE(TransInfo::Instance().GetLastSendPicInfo(&recorded, nullptr));
        EXPECT_EQ(c.notice.substr(0, 1), std::to_string(recorded)) << c.name;
    }

    // A file that cannot be opened and a server that cannot be reached fail too.
    net.logout();
    tui.clearNotices();
    __tagSendPicReq missing = Picture("none.png", 10);
    // The missing file fails before any connection is made. The port is switched only after its
    // notice arrives, so the two failures stay in a known order.
    net.reqSendPic(&missing, folder + "none.png", 1110);
    ASSERT_TRUE(tui.waitForNotices(1, 5000));
    // With no listener on that port, the connect fails, giving the unreachable-server case.
    SysConfig::Instance().SetPicServer("127.0.0.1", RefusedPort());
    __tagSendPicReq record = Picture("up.png", 10);
    net.reqSendPic(&record, folder + "up.png", 1111);
    ASSERT_TRUE(tui.waitForNotices(2, 5000));
    EXPECT_EQ((std::vector<std::string>{"5 none.png", "8 up.png"}), tui.notices());
}

TEST_F(PictureTransferTest, DownloadIsWrittenStoredAndReported)
{
    // 200000 bytes cannot arrive in a single read of the 65536-byte buffer the server side uses,
    // so the client has to join many reads before it can parse the answer.
    const std::string bytes = PictureBytes(200000); // past the first buffer, read in many parts
    for (uint32_t result : {0u, 200u}) {
        pictures.clear();
        tui.clearNotices();
        UserDBMgr::Instance().ClearPicMsgs();
        // Both header results, 0 and 200, must save the picture.
        answerWith(PictureAnswer(bytes, result));
        __tagSendPicReq record = Picture("d.png");
        // The download is started by a picture notice of type 1110. Code 4 is reported when the
        // picture has been written.
        net.onSendPicNotice(&record, 1110);
        ASSERT_TRUE(tui.waitForNotices(1, 5000));
        EXPECT_EQ(std::vector<std::string>{"4 d.png"}, tui.notices());
        EXPECT_EQ(Hex(DownloadRequest("d.png")), Hex(pictures.requests()[0]));
        // The comparison is written with == so that a failure does not print 200000 bytes twice.
        EXPECT_TRUE(ReadFile(folder + "d.png") == bytes);
        std::vector<ChatPicMsg> stored = UserDBMgr::Instance().GetPicMsgs();
        ASSERT_EQ(1u, stored.size());
        EXPECT_FALSE(stored[0].group);
        EXPECT_EQ(5, stored[0].from);
        EXPECT_EQ(6, stored[0].to);
        EXPECT_EQ("2026-12-14 09:00:00", stored[0].time);
        EXPECT_EQ("d.png", stored[0].file);
        // The file is removed so that the second round must write it again; the check cannot pass
        // on a leftover copy.
        DeleteFileA((folder + "d.png").c_str());
    }

    tui.clearNotices();
    UserDBMgr::Instance().ClearPicMsgs();
    __tagSendPicReq group = Picture("g.png");
    // Type 1111 marks a group picture. It is reported as 7, stored with group set, and recorded as
    // NOTIFY_GROUP_PIC_SAVED.
    net.onSendPicNotice(&group, 1111);
    ASSERT_TRUE(tui.waitForNotices(1, 5000));
    EXPECT_EQ(std::vector<std::string>{"7 g.png"}, tui.notices());
    ASSERT_EQ(1u, UserDBMgr::Instance().GetPicMsgs().size());
    EXPECT_TRUE(UserDBMgr::Instance().GetPicMsgs()[0].group);
    NOTIFY_UI_TYPE recorded;
    ASSERT_TRUE(TransInfo::Instance().GetLastSendPicInfo(&recorded, nullptr));
    EXPECT_EQ(NOTIFY_GROUP_PIC_SAVED, recorded);
}

TEST_F(PictureTransferTest, DownloadGoesToTheFolderFollowedByTheName)
{
    answerWith(PictureAnswer("png"));
    // The user's folder is joined to the name as it is: without its backslash the name grows.
    FileTransfer settings = {};
    // The folder ends in "pre" with no separator, so joining it to "d.png" gives
    // "<folder>pred.png" inside the test folder.
    snprintf(settings.szRecvPath, sizeof settings.szRecvPath, "%spre", folder.c_str());
    UserConfig::Instance().SetFileTransferConfig(&settings);
    __tagSendPicReq record = Picture("d.png");
    net.onSendPicNotice(&record, 1110);
    ASSERT_TRUE(tui.waitForNotices(1, 5000));
    EXPECT_EQ("png", ReadFile(folder + "pred.png"));

    snprintf(settings.szRecvPath, sizeof settings.szRecvPath, "%s", folder.c_str());
    UserConfig::Instance().SetFileTransferConfig(&settings);
    net.onSendPicNotice(&record, 1110);
    // Notices were not cleared in between, so the second download is the second notice.
    ASSERT_TRUE(tui.waitForNotices(2, 5000));
    EXPECT_EQ("png", ReadFile(folder + "d.png"));
}

TEST_F(PictureTransferTest, DownloadFailuresWriteNothing)
{
    // Byte 4 is the top byte of the big-endian body length word. Setting it to 0x7F makes the
    // length at least 0x7F000000.
    std::string huge = Message(1117, "");
    huge[4] = '\x7F'; // a body length of almost 2 GB
    std::string negative = Message(1117, "");
    // With the top bit set, the length word read as a signed number is negative.
    negative[4] = '\xFF';
    std::string countPastBody = Message(1117, Int(5) + Str("x.png", false) + Bin("abcd") + kEnd);
    // The index skips the 20-byte header, the 5-byte int item and the 10-byte name item (tag,
    // count, "x.png"), then lands on the last byte of the binary item's count. That changes the
    // count from 4 to 9.
    countPastBody[20 + 5 + 10 + 4] = 9; // the binary claims 9 bytes where 4 follow
    const struct {
        const char* name;
        std::string answer;
        int type;
        std::string notice;
    } cases[] = {
        {"bad magic", Message(1117, "", 0, 0xC73DFBF1), 1110, "5 d.png"},
        {"bad return code", PictureAnswer("png", 404), 1111, "8 d.png"},
        {"no picture bytes", PictureAnswer(""), 1110, "5 d.png"},
        {"empty name", Message(1117, Int(5) + Str("", false) + Bin("png") + kEnd), 1110, "5 d.png"},
        {"no end item", Message(1117, Int(5) + Str("x.png", false) + Bin("png")), 1110, "5 d.png"},
        {"count past the body", countPastBody, 1110, "5 d.png"},
        {"length past the limit", huge, 1110, "5 d.png"},
        {"negative length", negative, 1111, "8 d.png"},
    };
    for (const auto& c : cases) {
        // The last case's transfer of the same name may still be between its report and its
        // end, and a running name is never restarted: logout ends it.
        net.logout();
        tui.clearNotices();
        answerWith(c.answer);
        __tagSendPicReq record = Picture("d.png");
        net.onSendPicNotice(&record, c.type);
        ASSERT_TRUE(tui.waitForNotices(1, 5000)) << c.name;
        EXPECT_EQ(std::vector<std::string>{c.notice}, tui.notices()) << c.name;
        // Even when the bytes arrived, a failed download leaves no file behind.
        EXPECT_FALSE(FileExists(folder + "d.png")) << c.name;
    }
    // No failed case stores a picture message.
    EXPECT_TRUE(UserDBMgr::Instance().GetPicMsgs().empty());

    // A folder that does not exist cannot take the picture.
    net.logout();
    tui.clearNotices();
    answerWith(PictureAnswer("png"));
    FileTransfer settings = {};
    // The "none" folder under the test folder is never created, so writing the picture fails and
    // the download is reported as 5.
    snprintf(settings.szRecvPath, sizeof settings.szRecvPath, "%snone\\", folder.c_str());
    UserConfig::Instance().SetFileTransferConfig(&settings);
    __tagSendPicReq record = Picture("d.png");
    net.onSendPicNotice(&record, 1110);
    ASSERT_TRUE(tui.waitForNotices(1, 5000));
    EXPECT_EQ(std::vector<std::string>{"5 d.png"}, tui.notices());
}

// A picture server that closes its side before its whole answer came fails the download at
// once, not at the idle limit, and nothing is written.
TEST_F(PictureTransferTest, ServerClosingBeforeTheWholeAnswerFailsAtOnce)
{
    // Closing the server's side after the answer makes the client see the end of the stream. The
    // cases are nothing sent and only the first half of a 1000-byte picture answer.
    const std::string whole = PictureAnswer(PictureBytes(1000));
    pictures.setCloseAfterAnswer(true);
    // An empty answer sends no bytes, so the shutdown is the only thing the client sees.
    for (const std::string& sent : {std::string(), whole.substr(0, whole.size() / 2)}) {
        net.logout();
        pictures.clear();
        tui.clearNotices();
        answerWith(sent);
        __tagSendPicReq record = Picture("d.png");
        net.onSendPicNotice(&record, 1110);
        ASSERT_TRUE(pictures.waitForRequests(1, 5000)) << sent.size();
        // The one-second limit shows the failure comes from the close itself, not from waiting out
        // an idle timeout.
        ASSERT_TRUE(tui.waitForNotices(1, 1000)) << sent.size();
        EXPECT_EQ(std::vector<std::string>{"5 d.png"}, tui.notices()) << sent.size();
        EXPECT_FALSE(FileExists(folder + "d.png")) << sent.size();
    }
}

TEST_F(PictureTransferTest, NamesThatAreNotPlainFileNamesAreRefused)
{
    answerWith(PictureAnswer("png"));
    // Path separators, a drive prefix, dot names, wildcards, a pipe, device names with or without
    // an extension, and a control character are all refused.
    const char* const refused[] = {
        "..\\evil.png", "../evil.png", "a\\b.png", "C:evil.png", "..",       ".",       "a?.png",
        "a*.png",       "a|b.png",     "CON",      "nul.png",    "com1.txt", "a\tb.png"};
    for (const char* name : refused) {
        tui.clearNotices();
        __tagSendPicReq record = Picture(name);
        net.onSendPicNotice(&record, 1110);
        // Refused at once, on the caller's thread.
        EXPECT_EQ(std::vector<std::string>{std::string("5 ") + name}, tui.notices()) << name;
        // The test checks that IsPlainFileName, given a 260-character field, agrees with each
        // refusal.
        EXPECT_FALSE(IsPlainFileName(name, 260)) << name;
    }
    // Nothing was written one level up from the receive folder.
    EXPECT_FALSE(FileExists(folder + "..\\evil.png"));
    // Dots inside or at the start of a name, and names that only begin like a device name, are
    // accepted.
    for (const char* name : {"a.png", "a..b.png", "console.png", "com10.png", ".hidden"})
        EXPECT_TRUE(IsPlainFileName(name, 260)) << name;
    // A name that fills its field without a terminator is read within the field.
    char full[8];
    // Eight bytes of 'a' with no terminator, checked with a field size of 8, so the read must stop
    // at the field's end.
    memset(full, 'a', sizeof full);
    EXPECT_TRUE(IsPlainFileName(full, sizeof full));
    // None of the refused names opened a connection to the picture server.
    EXPECT_EQ(0, pictures.connections());
}

TEST_F(PictureTransferTest, NoticesWithoutANameOrSizeStartNothing)
{
    tui.custom = false;
    // A null record, an empty name, a zero size and a negative size are each ignored: no transfer
    // is started and nothing is reported.
    net.onSendPicNotice(nullptr, 1110);
    __tagSendPicReq noName = Picture("");
    net.onSendPicNotice(&noName, 1110);
    __tagSendPicReq noSize = Picture("d.png", 0);
    net.onSendPicNotice(&noSize, 1110);
    __tagSendPicReq negative = Picture("d.png", -1);
    net.onSendPicNotice(&negative, 1111);
    EXPECT_FALSE(Downloading("d.png"));
    EXPECT_TRUE(tui.notices().empty());
}

TEST_F(PictureTransferTest, ARunningTransferKeepsItsNameAFinishedOneIsReplaced)
{
    // No answer: the first download keeps running.
    __tagSendPicReq record = Picture("d.png");
    // This fixture never sets an answer, so the download gets no reply and keeps running. The
    // second notice for d.png is therefore dropped, while e.png gets a second connection.
    net.onSendPicNotice(&record, 1110);
    net.onSendPicNotice(&record, 1110);
    __tagSendPicReq other = Picture("e.png");
    net.onSendPicNotice(&other, 1110);
    ASSERT_TRUE(pictures.waitForRequests(2, 5000));
    EXPECT_EQ(2, pictures.connections());

    // The requests of the operations go on the transfer's own connection.
    struct {
        // Holds a user id followed by a short name. The same bytes are read through both request
        // types.
        int nUserId;
        char szFileName[8];
    } asked = {5, "d.png"};
    auto* get = reinterpret_cast<__tagGetPicContentReq*>(&asked);
    // Both calls find the running d.png transfer. The packed get request must then reach the
    // server as the third request, byte for byte as CSGetPicContentReq packs it.
    EXPECT_TRUE(net.reqSendPicContent(reinterpret_cast<__tagPicFileContent*>(&asked)));
    EXPECT_TRUE(net.reqGetPicContent(get));
    ASSERT_TRUE(pictures.waitForRequests(3, 5000));
    CSGetPicContentReq packed;
    ASSERT_TRUE(packed.pack(get));
    EXPECT_EQ(Hex(std::string(packed.packet, static_cast<size_t>(packed.sendLength()))),
              Hex(pictures.requests()[2]));
    // No transfer holds f.png, so both requests are refused.
    snprintf(asked.szFileName, sizeof asked.szFileName, "f.png");
    EXPECT_FALSE(net.reqGetPicContent(get));
    EXPECT_FALSE(net.reqSendPicContent(reinterpret_cast<__tagPicFileContent*>(&asked)));

    // Once finished, the same name starts anew.
    net.logout();
    pictures.clear();
    answerWith(PictureAnswer("png"));
    net.onSendPicNotice(&record, 1110);
    ASSERT_TRUE(tui.waitForNotices(1, 5000));
    net.onSendPicNotice(&record, 1110);
    ASSERT_TRUE(tui.waitForNotices(2, 5000));
    EXPECT_EQ(2, pictures.connections());
    EXPECT_EQ((std::vector<std::string>{"4 d.png", "4 d.png"}), tui.notices());
}

TEST_F(PictureTransferTest, LogoutEndsTransfersThatGetNoAnswer)
{
    __tagSendPicReq record = Picture("d.png");
    // A chat picture download and a custom picture download are both left running with no answer.
    net.onSendPicNotice(&record, 1110);
    tui.custom = true;
    __tagUpCustPicReq custom = {};
    memcpy(custom.szCustPicId, "42", 2);
    net.reqSendCustPic(CUSTIMG_DOWNLOAD, &custom, folder + "42.png", 1706);
    ASSERT_TRUE(pictures.waitForRequests(2, 5000));
    net.logout();
    // Both connections are closed: their threads have been joined.
    EXPECT_TRUE(pictures.waitForClosed(2, 5000));
    EXPECT_FALSE(Downloading("d.png"));
    // After logout, nothing holds d.png or custom picture 42, and ending the transfers reported
    // nothing.
    __tagDownCustPicReq down = {1, 7, "42"};
    EXPECT_FALSE(net.reqDownCustPic(&down));
    EXPECT_TRUE(tui.notices().empty());
}

// A transfer that falls silent fails once its connection gives up on it.
TEST(PictureTransfers, SilenceFailsATransferOnce)
{
    TransferUi ui;
    // A transfer is built directly with no connection, so its socket error path can be driven by
    // hand.
    TransPic picture;
    picture.type = 1111;
    picture.uiCallback = &ui;
    snprintf(picture.record.szFileName, sizeof picture.record.szFileName, "s.png");
    // The second error must not add a second notice. A type 1111 failure is reported once, as 8.
    picture.onSocketError(0);
    picture.onSocketError(0);
    EXPECT_TRUE(picture.isFinished());
    EXPECT_EQ(std::vector<std::string>{"8 s.png"}, ui.notices());

    TransferUi customUi;
    customUi.custom = true;
    CustPic custom;
    custom.uiCallback = &customUi;
    custom.callerCode = 1706;
    memcpy(custom.record.szCustPicId, "9", 1);
    // A custom picture failure with caller code 1706 is reported as 11.
    custom.onSocketError(0);
    EXPECT_TRUE(custom.isFinished());
    // Nothing arriving after the end is read.
    std::string late = Message(1706, Int(0) + Bin("png") + kEnd);
    // Data that arrives after the transfer has finished is ignored: no saved notice is added.
    custom.onRecv(late.data(), static_cast<int>(late.size()));
    EXPECT_EQ(std::vector<std::string>{"11 9"}, customUi.notices());
}

// ---- Custom pictures -------------------------------------------------------------------------

class CustomPictureTest : public PictureTransferTest {
protected:
    void SetUp() override
    {
        PictureTransferTest::SetUp();
        // These transfers report custom picture records, so the recorder must read notices with
        // that layout.
        tui.custom = true;
    }
    static __tagUpCustPicReq Record(const char* id)
    {
        __tagUpCustPicReq r = {};
        r.nType = 3;
        r.nUserId = 7;
        r.nPeerId = 99; // not copied into the transfer's record
        // Up to 16 characters are copied with no terminator added, so a 16-character id fills the
        // field exactly.
        memcpy(r.szCustPicId, id, strnlen(id, sizeof r.szCustPicId));
        return r;
    }
};

TEST_F(CustomPictureTest, UploadSendsTheFileAndTellsTheMainServer)
{
    LoopbackPeer main;
    loginTo(main);
    const std::string bytes = PictureBytes(1000);
    WriteFile(folder + "c.png", bytes);
    answerWith(Message(1704, Short(1) + kEnd, 200));
    __tagUpCustPicReq record = Record("123");
    // An upload sends the id as a number (123) with the file bytes under 1703. The answer is 1704,
    // and header result 200 still counts as success.
    EXPECT_TRUE(net.reqSendCustPic(CUSTIMG_UPLOAD, &record, folder + "c.png", 1703));
    ASSERT_TRUE(pictures.waitForRequests(1, 5000));
    EXPECT_EQ(Hex(Message(1703, Int(123) + Bin(bytes) + kEnd)), Hex(pictures.requests()[0]));
    // After the upload, the main server receives 1707 with the record's type 3, user 7 and id 123.
    // The peer id 99 does not travel.
    expectSent(main, "finished", true, Message(1707, Short(3) + Int(7) + Int(123) + kEnd));
    EXPECT_TRUE(tui.notices().empty());
}

TEST_F(CustomPictureTest, DownloadIsCompleteWhenSavedIsReported)
{
    const std::string bytes = PictureBytes(70000);
    answerWith(Message(1706, Int(0) + Bin(bytes) + kEnd));
    // An id that does not start with digits travels as 0.
    __tagUpCustPicReq record = Record("abc");
    tui.savedPath = folder + "abc.png";
    EXPECT_TRUE(net.reqSendCustPic(CUSTIMG_DOWNLOAD, &record, tui.savedPath, 1706));
    ASSERT_TRUE(tui.waitForNotices(1, 5000));
    EXPECT_EQ(Hex(Message(1705, Int(0) + kEnd)), Hex(pictures.requests()[0]));
    EXPECT_EQ(26u, pictures.requests()[0].size());
    // The saved notice names the id and the 70000 bytes the file already held when the notice was
    // reported.
    EXPECT_EQ(std::vector<std::string>{"14 abc 70000"}, tui.notices());
    EXPECT_TRUE(ReadFile(tui.savedPath) == bytes);
}

TEST_F(CustomPictureTest, SixteenCharacterIdsWithoutTerminator)
{
    // The id fills its field and the memory after it is not part of it.
    struct {
        // The bytes "999" sit directly after the 16-character id. Reading past the field would
        // turn "42" into a longer number or key.
        __tagUpCustPicReq record;
        char after[8];
    } r = {Record("0000000000000042"), "999"};
    EXPECT_EQ("0000000000000042.png", CustPicKey(r.record.szCustPicId));
    EXPECT_EQ(42, CustPicNumber(r.record.szCustPicId));
    // The number comes from leading digits only: "12abc" gives 12, and "abc" gives 0.
    EXPECT_EQ(0, CustPicNumber("abc"));
    EXPECT_EQ(12, CustPicNumber("12abc"));

    answerWith(Message(1706, Int(0) + Bin("png") + kEnd));
    tui.savedPath = folder + "c.png";
    net.reqSendCustPic(CUSTIMG_DOWNLOAD, &r.record, tui.savedPath, 1706);
    ASSERT_TRUE(tui.waitForNotices(1, 5000));
    EXPECT_EQ(Hex(Message(1705, Int(42) + kEnd)), Hex(pictures.requests()[0]));
    // The saved file holds the three bytes of "png".
    EXPECT_EQ(std::vector<std::string>{"14 0000000000000042 3"}, tui.notices());

    // The request operations find a running transfer under the same key and queue their
    // messages on its connection.
    net.logout();
    pictures.clear();
    // With no answer the transfer stays running, so the requests below can find it under its key.
    pictures.setAnswer(nullptr);
    net.reqSendCustPic(CUSTIMG_DOWNLOAD, &r.record, tui.savedPath, 1706);
    ASSERT_TRUE(pictures.waitForRequests(1, 5000));
    struct {
        __tagDownCustPicReq record;
        char after[8];
    } down = {{1, 7, {}}, "999"};
    // Exactly 16 bytes are copied, so the down record's id also has no terminator.
    memcpy(down.record.szCustPicId, "0000000000000042", 16);
    EXPECT_TRUE(net.reqDownCustPic(&down.record));
    // Both requests join the running transfer's connection, so the server sees three requests: the
    // first one, the down request, and the context request.
    EXPECT_TRUE(net.reqSendCustPicContext(&r.record));
    ASSERT_TRUE(pictures.waitForRequests(3, 5000));
    CSDownCustPicReq downPacked;
    ASSERT_TRUE(downPacked.pack(&down.record));
    EXPECT_EQ(Hex(std::string(downPacked.packet, static_cast<size_t>(downPacked.sendLength()))),
              Hex(pictures.requests()[1]));
    memcpy(down.record.szCustPicId, "0000000000000043", 16);
    // An id differing only in its last digit matches no running transfer.
    EXPECT_FALSE(net.reqDownCustPic(&down.record));
}

TEST_F(CustomPictureTest, FailuresReportByCallerCode)
{
    const std::string bytes = PictureBytes(10);
    WriteFile(folder + "c.png", bytes);
    const struct {
        const char* name;
        std::string answer;
        CUSTIMG_TYPE direction;
        int callerCode;
        std::vector<std::string> notices;
    } cases[] = {
        {"bad header", Message(1706, "", 0, 1), CUSTIMG_DOWNLOAD, 1706, {"11 77"}},
        {"bad return code", Message(1704, Short(1) + kEnd, 3), CUSTIMG_UPLOAD, 1703, {"11 77"}},
        {"malformed 1706", Message(1706, Int(0) + Bin("png")), CUSTIMG_DOWNLOAD, 1706, {"11 77"}},
        {"empty picture", Message(1706, Int(0) + Bin("") + kEnd), CUSTIMG_DOWNLOAD, 1, {"12 77"}},
        {"refused for 1706", Message(1704, Short(0) + kEnd), CUSTIMG_UPLOAD, 1706, {"12 77"}},
        {"refused for 1703", Message(1704, Short(0) + kEnd), CUSTIMG_UPLOAD, 1703, {}},
        {"malformed 1704 for 1706", Message(1704, Short(1)), CUSTIMG_UPLOAD, 1706, {"12 77"}},
    };
    for (const auto& c : cases) {
        net.logout();
        pictures.clear();
        tui.clearNotices();
        answerWith(c.answer);
        __tagUpCustPicReq record = Record("77");
        net.reqSendCustPic(c.direction, &record, folder + "c.png", c.callerCode);
        ASSERT_TRUE(pictures.waitForRequests(1, 5000)) << c.name;
        // A refused 1703 upload reports nothing. It shows it has finished only by letting a new
        // start for the same key open a second connection, retried every 5 ms for up to 5 seconds.
        if (c.notices.empty()) {
            // Finished silently: the next start for the key makes a new connection.
            auto until = Clock::now() + std::chrono::seconds(5);
            while (pictures.connections() < 2 && Clock::now() < until) {
                net.reqSendCustPic(c.direction, &record, folder + "c.png", c.callerCode);
                Sleep(5);
            }
            EXPECT_EQ(2, pictures.connections()) << c.name;
        } else {
            ASSERT_TRUE(tui.waitForNotices(c.notices.size(), 5000)) << c.name;
        }
        EXPECT_EQ(c.notices, tui.notices()) << c.name;
    }

    // A picture that cannot be written: reported for 1706 only.
    for (int callerCode : {1706, 1703}) {
        net.logout();
        pictures.clear();
        tui.clearNotices();
        answerWith(Message(1706, Int(0) + Bin("png") + kEnd));
        __tagUpCustPicReq record = Record("77");
        // The "none" folder does not exist, so writing fails. Only caller code 1706 reports it;
        // 1703 only shows that the request reached the server.
        net.reqSendCustPic(CUSTIMG_DOWNLOAD, &record, folder + "none\\c.png", callerCode);
        ASSERT_TRUE(pictures.waitForRequests(1, 5000));
        if (callerCode == 1706) {
            ASSERT_TRUE(tui.waitForNotices(1, 5000));
            EXPECT_EQ(std::vector<std::string>{"12 77"}, tui.notices());
        }
    }

    // A connection that cannot be made: 5 or 8 for the picture codes.
    net.logout();
    tui.clearNotices();
    SysConfig::Instance().SetPicServer("127.0.0.1", RefusedPort());
    __tagUpCustPicReq p2p = Record("1");
    // When the connection fails, the picture caller codes 1110 and 1111 are reported as 5 and 8,
    // each with its own id.
    net.reqSendCustPic(CUSTIMG_UPLOAD, &p2p, folder + "c.png", 1110);
    ASSERT_TRUE(tui.waitForNotices(1, 5000));
    __tagUpCustPicReq group = Record("2");
    net.reqSendCustPic(CUSTIMG_UPLOAD, &group, folder + "c.png", 1111);
    ASSERT_TRUE(tui.waitForNotices(2, 5000));
    EXPECT_EQ((std::vector<std::string>{"5 1", "8 2"}), tui.notices());
}

// ---- The framing of picture-server answers ---------------------------------------------------

// A header alone with the given body length word.
std::string HeadWithLength(const char* length)
{
    // The magic word, the given length word, and twelve more bytes make the 20-byte header that
    // serve also expects.
    return B("C7 3D FB F0") + B(length) + B("00 00 04 60 00 00 C4 7C 00 00 00 00");
}

TEST(PictureReplies, FramingAndReadingNeverPassTheBytes)
{
    const struct {
        const char* name;
        std::string bytes;
        PicReplyStatus status;
        bool stored;
        int picture; // -1: none
    } cases[] = {
        {"header cut", Message(1120, Short(1) + kEnd).substr(0, 19), PIC_REPLY_WAIT, false, -1},
        {"body cut", Message(1120, Short(1) + kEnd).substr(0, 23), PIC_REPLY_WAIT, false, -1},
        {"stored", Message(1120, Short(1) + kEnd), PIC_REPLY_READY, true, -1},
        {"stored 1704", Message(1704, Short(2) + kEnd, 200), PIC_REPLY_READY, true, -1},
        {"short cut", Message(1704, B("02 00")), PIC_REPLY_READY, false, -1},
        {"picture", Message(1117, Int(5) + Str("x.png", false) + Bin("png") + kEnd),
         PIC_REPLY_READY, false, 3},
        {"picture without a name", Message(1117, Int(5) + Str("", false) + Bin("png") + kEnd),
         PIC_REPLY_READY, false, -1},
        {"custom picture", Message(1706, Int(1) + Bin("abcd") + kEnd), PIC_REPLY_READY, false, 4},
        {"empty custom picture", Message(1706, Int(1) + Bin("") + kEnd), PIC_REPLY_READY, false, 0},
        {"bytes after the end item", Message(1706, Int(1) + Bin("ab") + kEnd + kEnd),
         PIC_REPLY_READY, false, 2},
        {"count past the body", Message(1706, Int(1) + B("07 00 00 10 00") + kEnd), PIC_REPLY_READY,
         false, -1},
        {"other command", Message(1999, ""), PIC_REPLY_READY, false, -1},
        {"bad magic", Message(1120, "", 0, 1), PIC_REPLY_BAD_HEADER, false, -1},
        {"bad return code", Message(1120, "", 1), PIC_REPLY_BAD_HEADER, false, -1},
        {"length at the limit", HeadWithLength("03 FF FF EC"), PIC_REPLY_WAIT, false, -1},
        {"length past the limit", HeadWithLength("03 FF FF ED"), PIC_REPLY_TOO_LONG, false, -1},
        {"negative length", HeadWithLength("80 00 00 00"), PIC_REPLY_TOO_LONG, false, -1},
    };
    for (const auto& c : cases) {
        PicReply reply;
        // A guarded copy of each case's bytes is passed so that a read beyond the given length
        // cannot land on other bytes of the case.
        GuardedMessage guarded(c.bytes);
        EXPECT_EQ(c.status, ReadPicReply(guarded.data(), static_cast<int>(c.bytes.size()), &reply))
            << c.name;
        EXPECT_EQ(c.stored, reply.hasStored) << c.name;
        // A case expects a picture exactly when its picture field is 0 or more. An empty custom
        // picture still counts, with length 0.
        EXPECT_EQ(c.picture >= 0, reply.hasPicture) << c.name;
        if (c.picture >= 0) {
            // 0x03FFFFEC plus the 20-byte header is 0x04000000. A message of that total size waits
            // for more bytes, and one byte longer is reported as too long.
            EXPECT_EQ(c.picture, reply.pictureLength) << c.name;
        }
    }
    // Every prefix of a whole answer waits or reads within itself.
    const std::string whole = Message(1117, Int(5) + Str("x.png", false) + Bin("png") + kEnd);
    // Every cut from 0 bytes up to one short of the whole answer must wait, never read a partial
    // message as ready.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        GuardedMessage guarded(whole.substr(0, cut));
        PicReply reply;
        EXPECT_EQ(PIC_REPLY_WAIT, ReadPicReply(guarded.data(), static_cast<int>(cut), &reply));
    }
}

} // namespace
} // namespace kvtest
