#include <winsock2.h>
#include <windows.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChatRecords.h"
#include "Convert.h"
#include "FileServerSide.h"
#include "LoopbackPeer.h"
#include "Md5.h"
#include "NetHelper.h"
#include "RequestCases.h"
#include "ServerSide.h"
#include "TransFile.h"
#include "TransFileManager.h"

namespace {

using namespace kvtest;

const int kPeer = 9;

std::string Ansi(const char* utf8)
{
    char out[128];
    Utf8ToMultiN(utf8, -1, out, sizeof out);
    return out;
}

std::string Md5(const std::string& bytes)
{
    char text[34] = {};
    MD5_32(bytes.data(), static_cast<int>(bytes.size()), text);
    return text;
}

// Bytes that differ from piece to piece, so a piece in the wrong place shows.
std::string Content(int size)
{
    std::string bytes(static_cast<size_t>(size), '\0');
    for (int i = 0; i < size; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>('a' + (i * 7 + i / 512) % 26);
    return bytes;
}

std::string TempDir()
{
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string path = std::string(dir) + "kvfiletrans\\";
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// What the user interface heard of the file transfers, besides the recorded lines.
struct FileNotice {
    NOTIFY_UI_TYPE type;
    TransFileInfo info;
    Clock::time_point at;
};

// Every report also reaches mirror, the recorder the login helpers watch.
class FileUi : public UiRecorder {
public:
    explicit FileUi(UiRecorder* mirror) : m_mirror(mirror) {}
    void onRecvData(int command, const void* record, int size) override
    {
        UiRecorder::onRecvData(command, record, size);
        m_mirror->onRecvData(command, record, size);
    }
    void onNetError(int code, int command) override
    {
        UiRecorder::onNetError(code, command);
        m_mirror->onNetError(code, command);
    }
    void onNotify(NOTIFY_UI_TYPE type, const void* info) override
    {
        if (type <= NOTIFY_FILE_FAILED) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_notices.push_back({type, *static_cast<const TransFileInfo*>(info), Clock::now()});
        }
        UiRecorder::onNotify(type, nullptr);
        m_mirror->onNotify(type, nullptr);
    }
    void clear()
    {
        UiRecorder::clear();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notices.clear();
    }
    std::vector<FileNotice> notices()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notices;
    }

private:
    UiRecorder* m_mirror;
    std::mutex m_mutex;
    std::vector<FileNotice> m_notices;
};

// The facade logged in to a loopback main server, with a loopback file server beside it.
class TransFileTest : public RequestTest {
protected:
    void SetUp() override
    {
        RequestTest::SetUp();
        net.setUiCallBack(&files);
    }
    void TearDown() override
    {
        RequestTest::TearDown();
        ui.clear();
    }

    // The main server's messages for key.
    static std::string State(const std::string& key, int state)
    {
        return Message(1094 + state, Int(kPeer) + Str(key, false) + Short(state));
    }
    std::string Offer(const std::string& key, const std::string& name, int size,
                      const std::string& md5)
    {
        return Message(1090, Int(kPeer) + Str(name) + Int(size) + Str(key, false) +
                                 Str(md5, false) + Str("127.0.0.1", false) +
                                 Short(fileServer.port()));
    }
    static std::string Answer(const std::string& key, int peer, int result, int port)
    {
        return Message(1092, Int(peer) + Str(key, false) + Short(result) + Str("127.0.0.1", false) +
                                 Short(port));
    }

    // Waits until the main server has received exactly expected (pings aside).
    void expectOnMain(const std::string& expected, const char* what)
    {
        auto until = Clock::now() + std::chrono::seconds(5);
        while (WithoutPings(mainServer.Received()).size() < expected.size() && Clock::now() < until)
            Sleep(5);
        EXPECT_EQ(Hex(expected), Hex(WithoutPings(mainServer.Received()))) << what;
        mainServer.ClearReceived();
    }
    // Waits until the main server has received text (an offer's key), then forgets it all.
    void drainMain(const std::string& text)
    {
        auto until = Clock::now() + std::chrono::seconds(5);
        while (mainServer.Received().find(text) == std::string::npos && Clock::now() < until)
            Sleep(5);
        mainServer.ClearReceived();
    }
    void expectOnFileServer(const std::string& expected, const char* what)
    {
        ASSERT_TRUE(fileServer.WaitForBytes(expected.size(), 5000)) << what;
        EXPECT_EQ(Hex(expected), Hex(fileServer.Received())) << what;
        fileServer.ClearReceived();
    }

    // A receiving transfer of key, offered and accepted, logged in to the file server.
    void acceptOffer(const std::string& key, const std::string& name, int size,
                     const std::string& md5, const std::string& savePath)
    {
        ASSERT_TRUE(mainServer.Send(Offer(key, name, size, md5)));
        ASSERT_TRUE(files.waitFor("recv 1090 148", 5000));
        __tagTransFileResp answer = {kPeer, {}, 0, {}, 0};
        memcpy(answer.szKey, key.data(), key.size());
        EXPECT_TRUE(net.reqTransFileHandle(&answer, savePath));
        expectOnMain(
            Message(1092, Int(kPeer) + Str(key, false) + Short(0) + B("06 00 00 00 00") + Short(0)),
            "answer");
    }
    void loginToFileServer(const std::string& key, int direction)
    {
        expectOnFileServer(Message(1100, Int(0) + Int(direction) + Str(key, false)), "login");
        ASSERT_TRUE(fileServer.Send(FileServerLogin(key, 5)));
    }
    // A receiving transfer of key, accepted and logged in, that has told the sender it is ready.
    void startReceiving(const std::string& key, const std::string& name, int size,
                        const std::string& md5, const std::string& savePath)
    {
        acceptOffer(key, name, size, md5, savePath);
        loginToFileServer(key, 1);
        expectOnMain(State(key, 1), name.c_str());
    }
    // A receiving transfer of key for bytes, logged in and given its first piece; the path the
    // file would be written to (removed first).
    std::string receiveFirstPiece(const std::string& key, const std::string& name,
                                  const std::string& bytes)
    {
        const std::string path = TempDir() + name;
        DeleteFileA(path.c_str());
        startReceiving(key, name, static_cast<int>(bytes.size()), Md5(bytes), path);
        EXPECT_TRUE(fileServer.Send(FileServerPiece(5, 0, bytes.substr(0, 512))));
        return path;
    }
    // Offers the file at path under key; the result of reqTransFile.
    bool offerFile(const std::string& key, const char* name, int size, const std::string& md5,
                   const std::string& path)
    {
        WithText<__tagTransFileReq> offer({kPeer, {}, size, {}}, offsetof(__tagTransFileReq, szMd5),
                                          md5.c_str());
        strcpy(offer.r.szFileName, name);
        memcpy(offer.r.szKey, key.data(), key.size());
        return net.reqTransFile(&offer.r, path);
    }

    void login()
    {
        loginTo(mainServer);
        files.clear();
    }
    void refusedLogin()
    {
        loginRefused();
        files.clear();
    }

    FileUi files{&ui};
    LoopbackPeer mainServer;
    LoopbackPeer fileServer;
};

TEST(TransFileTexts, SizesFormat)
{
    const struct {
        int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0B"},
        {1023, "1023B"},
        {1024, "1KB"},
        {2047, "1KB"},
        {1048575, "1023KB"},
        {1572864, "1.50MB"},
        {1073741823, "1024.00MB"},
        {2147483647, "2.00GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, formatFileSize(c.bytes)) << c.bytes;
}

TEST(TransFileTexts, OnlyPlainFileNamesAreReceived)
{
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"report.pdf", true}, {"数据.txt", true}, {"a b.tar.gz", true}, {"", false},
        {".", false},         {"..", false},      {"..\\x.exe", false}, {"dir/x.txt", false},
        {"C:x.txt", false},   {"a?.txt", false},  {"a\x01.txt", false}, {"x.txt.", false},
        {"CON", false},       {"nul.txt", false}, {"com1.log", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.plain, IsPlainFileName(Ansi(c.name))) << c.name;

    // A double-byte character whose second byte is the backslash's is no separator.
    for (wchar_t c = 0x4E00; c < 0xA000; ++c) {
        char bytes[8] = {};
        BOOL lossy = FALSE;
        int n = WideCharToMultiByte(CP_ACP, 0, &c, 1, bytes, sizeof bytes, nullptr, &lossy);
        if (n == 2 && !lossy && bytes[1] == '\\') {
            EXPECT_TRUE(IsPlainFileName(std::string(bytes) + ".txt")) << int(c);
            break;
        }
    }
}

// The whole sending side: offer, answer, readiness, file-server login and the pieces.
TEST_F(TransFileTest, A1025ByteFileGoesOutAsThreePieces)
{
    login();
    const std::string key = "SENDKEY0000000000001";
    const std::string bytes = Content(1025);
    const std::string path = TempDir() + "send1025.bin";
    std::ofstream(path, std::ios::binary) << bytes;

    EXPECT_TRUE(offerFile(key, "send1025.bin", 1025, Md5(bytes), path));
    expectOnMain(Message(1090, Int(kPeer) + Str("send1025.bin") + Int(1025) + Str(key, false) +
                                   Str(Md5(bytes), false)),
                 "offer");

    // The answer is delivered; the readiness is not, and makes the sender connect.
    ASSERT_TRUE(mainServer.Send(Answer(key, kPeer, 0, fileServer.port())));
    ASSERT_TRUE(files.waitFor("recv 1092 48", 5000));
    ASSERT_TRUE(mainServer.Send(State(key, 1)));
    loginToFileServer(key, 0);

    const std::string pieces = ClientPiece(5, 0, bytes.substr(0, 512)) +
                               ClientPiece(5, 512, bytes.substr(512, 512)) +
                               ClientPiece(5, 1024, bytes.substr(1024));
    expectOnFileServer(pieces, "pieces");

    // The receiver's state ends it; a sender reports nothing of its own after the last piece.
    ASSERT_TRUE(mainServer.Send(State(key, 2)));
    ASSERT_TRUE(files.waitFor("recv 1096 28", 5000));
    EXPECT_EQ(std::vector<std::string>({"recv 1092 48", "recv 1096 28"}), files.texts());
    DeleteFileA(path.c_str());
}

// The whole receiving side: the file is written once its MD5 matched, and the sender hears 2.
TEST_F(TransFileTest, AReceivedFileIsWrittenAfterItsMd5Matched)
{
    login();
    const std::string key = "RECVKEY0000000000001";
    const std::string bytes = Content(1025);
    const std::string path = TempDir() + "recv1025.bin";
    DeleteFileA(path.c_str());
    startReceiving(key, "recv1025.bin", 1025, Md5(bytes), path);

    ASSERT_TRUE(fileServer.Send(FileServerPiece(5, 0, bytes.substr(0, 512)) +
                                FileServerPiece(5, 512, bytes.substr(512, 512))));
    ASSERT_TRUE(fileServer.Send(FileServerPiece(5, 1024, bytes.substr(1024))));
    ASSERT_TRUE(files.waitFor("notify 1 0", 5000));
    expectOnMain(State(key, 2), "finished");
    EXPECT_EQ(bytes, ReadFile(path));
    EXPECT_FALSE(Exists(path + ".kvpart"));

    std::vector<FileNotice> notices = files.notices();
    ASSERT_EQ(1u, notices.size());
    EXPECT_EQ(key, notices[0].info.strKey);
    EXPECT_EQ(kPeer, notices[0].info.nPeerId);
    EXPECT_EQ(1025, notices[0].info.nDone);
    EXPECT_EQ(1025, notices[0].info.nTotal);
    EXPECT_EQ(1, notices[0].info.nResult);
    TransFileInfo stored;
    ASSERT_TRUE(TransInfo::Instance().GetTransFileInfo(key, &stored));
    EXPECT_EQ(1, stored.nResult);
    DeleteFileA(path.c_str());
}

// Every bad piece, name or file fails the transfer: the sender hears 3, the user notice 2,
// and nothing is left where the file would be.
TEST_F(TransFileTest, BadPiecesFailTheTransfer)
{
    login();
    const std::string bytes = Content(1025);
    const struct {
        const char* what;
        const char* name;
        int size;
        std::string md5;
        std::vector<std::string> pieces;
    } cases[] = {
        {"past the size",
         "past.bin",
         1025,
         Md5(bytes),
         {FileServerPiece(5, 0, bytes.substr(0, 512)), FileServerPiece(5, 1024, "xy")}},
        {"repeated",
         "again.bin",
         1025,
         Md5(bytes),
         {FileServerPiece(5, 0, bytes.substr(0, 512)), FileServerPiece(5, 0, bytes.substr(0, 512)),
          FileServerPiece(5, 512, bytes.substr(512, 512))}},
        {"size 0", "empty.bin", 0, Md5(""), {FileServerPiece(5, 0, "x")}},
        {"wrong MD5",
         "md5.bin",
         1025,
         Md5("other"),
         {FileServerPiece(5, 0, bytes.substr(0, 512)), FileServerPiece(5, 512, bytes.substr(512)),
          FileServerPiece(5, 1024, bytes.substr(1024))}},
        {"negative offset", "neg.bin", 1025, Md5(bytes), {FileServerPiece(5, -1, "x")}},
        {"binary item",
         "bin.bin",
         1025,
         Md5(bytes),
         {FileServerMessage(1103, Int(5) + Int(0) + Short(1) + B("07 00 00 00 01 41"))}},
        {"too large to hold",
         "huge.bin",
         TransFile::MAX_RECV_SIZE + 1,
         Md5(bytes),
         {FileServerPiece(5, 0, "x")}},
        {"negative size", "minus.bin", -5, Md5(bytes), {FileServerPiece(5, 0, "x")}},
    };
    int n = 0;
    for (const auto& c : cases) {
        char key[21];
        snprintf(key, sizeof key, "BADKEY%014d", ++n);
        const std::string path = TempDir() + c.name;
        DeleteFileA(path.c_str());
        files.clear();
        startReceiving(key, c.name, c.size, c.md5, path);
        for (const std::string& piece : c.pieces)
            ASSERT_TRUE(fileServer.Send(piece)) << c.what;
        EXPECT_TRUE(files.waitFor("notify 2 0", 5000)) << c.what;
        expectOnMain(State(key, 3), c.what);
        EXPECT_FALSE(Exists(path)) << c.what;
        EXPECT_FALSE(Exists(path + ".kvpart")) << c.what;
        ASSERT_EQ(1u, files.notices().size()) << c.what;
        EXPECT_EQ(2, files.notices()[0].info.nResult) << c.what;
    }
}

// A file server that closes in order part-way through a file fails the receiving transfer at
// once: the sender hears 3, the user notice 2, and nothing is written under the file's name.
TEST_F(TransFileTest, AFileServerClosingMidFileFailsTheTransfer)
{
    login();
    const std::string key = "SHUTKEY0000000000001";
    const std::string path = receiveFirstPiece(key, "shut.bin", Content(1536));
    fileServer.CloseClient(false);
    ASSERT_TRUE(files.waitFor("notify 2 0", 1000));
    expectOnMain(State(key, 3), "closed");
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(Exists(path + ".kvpart"));
    std::vector<FileNotice> notices = files.notices();
    ASSERT_EQ(1u, notices.size());
    EXPECT_EQ(2, notices[0].info.nResult);
    EXPECT_EQ(key, notices[0].info.strKey);
}

// An offered name that leads out of the folder fails before the file-server login.
TEST_F(TransFileTest, AnOfferedPathIsRefused)
{
    login();
    const std::string key = "PATHKEY0000000000001";
    const std::string folder = TempDir() + "inbox\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    acceptOffer(key, "..\\evil.bin", 3, Md5("abc"), folder + "..\\evil.bin");
    ASSERT_TRUE(fileServer.WaitForConnections(1, 5000));
    EXPECT_TRUE(files.waitFor("notify 2 0", 5000));
    expectOnMain(State(key, 3), "refused name");
    Sleep(50);
    EXPECT_EQ("", fileServer.Received());
    EXPECT_FALSE(Exists(TempDir() + "evil.bin"));
}

// Progress reaches the user at most once a second, with the system's own texts.
TEST_F(TransFileTest, ProgressAtMostOnceASecond)
{
    login();
    const std::string key = "PROGKEY0000000000001";
    const std::string bytes = Content(3072);
    const std::string path = TempDir() + "progress.bin";
    startReceiving(key, "progress.bin", 3072, Md5(bytes), path);
    Clock::time_point start = Clock::now();
    for (int offset = 0; offset < 3072; offset += 512) {
        ASSERT_TRUE(fileServer.Send(FileServerPiece(5, offset, bytes.substr(offset, 512))));
        Sleep(450);
    }
    ASSERT_TRUE(files.waitFor("notify 1 0", 5000));
    std::vector<FileNotice> notices = files.notices();
    ASSERT_GE(notices.size(), 2u);
    Clock::time_point last = start;
    for (size_t i = 0; i + 1 < notices.size(); ++i) {
        const FileNotice& notice = notices[i];
        EXPECT_EQ(NOTIFY_FILE_PROGRESS, notice.type);
        EXPECT_GE(notice.at - last, std::chrono::milliseconds(990)) << i;
        last = notice.at;
        EXPECT_EQ(Ansi("正在接收文件..."), notice.info.strState);
        EXPECT_EQ(formatFileSize(notice.info.nDone) + "/3KB", notice.info.strProgress);
        EXPECT_EQ(0u, notice.info.strSpeed.find(Ansi("速度:"))) << notice.info.strSpeed;
        EXPECT_EQ(0, notice.info.nResult);
        EXPECT_EQ(3072, notice.info.nTotal);
    }
    EXPECT_EQ(NOTIFY_FILE_SUCCESS, notices.back().type);
    DeleteFileA(path.c_str());
}

// Logging out ends a running transfer without a word to the peer or the user.
TEST_F(TransFileTest, LogoutEndsTransfersQuietly)
{
    login();
    const std::string key = "QUITKEY0000000000001";
    const std::string path = receiveFirstPiece(key, "quit.bin", Content(1025));
    Sleep(50);
    net.logout();
    EXPECT_TRUE(files.notices().empty());
    for (int state = 0; state < 4; ++state)
        EXPECT_EQ(std::string::npos, mainServer.Received().find(State(key, state))) << state;
    EXPECT_FALSE(Exists(path));
}

// Answer 2 on both sides: the receiver drops its transfer; the sender keeps it with the file
// server's address. An answer from another peer, or for no offer, is ignored.
TEST_F(TransFileTest, AnswerTwoOnBothSides)
{
    login();
    // Receiver: declining sends the answer and connects nowhere; the readiness finds nothing.
    const std::string inKey = "DECLKEY0000000000001";
    ASSERT_TRUE(mainServer.Send(Offer(inKey, "x.bin", 3, Md5("abc"))));
    ASSERT_TRUE(files.waitFor("recv 1090 148", 5000));
    __tagTransFileResp decline = {kPeer, {}, 2, {}, 0};
    memcpy(decline.szKey, inKey.data(), inKey.size());
    EXPECT_TRUE(net.reqTransFileHandle(&decline, TempDir() + "x.bin"));
    ASSERT_TRUE(mainServer.Send(State(inKey, 1)));

    // Sender: an answer from someone else is ignored, so the readiness cannot connect and the
    // transfer fails; answer 2 from the peer stores the address and the readiness connects.
    const std::string bytes = Content(10);
    const std::string path = TempDir() + "ten.bin";
    std::ofstream(path, std::ios::binary) << bytes;
    const std::string keys[] = {"OUTKEY00000000000001", "OUTKEY00000000000002"};
    for (const std::string& key : keys) {
        EXPECT_TRUE(offerFile(key, "ten.bin", 10, Md5(bytes), path));
    }
    drainMain(keys[1]);
    ASSERT_TRUE(mainServer.Send(Answer(keys[0], kPeer + 1, 2, fileServer.port())));
    ASSERT_TRUE(mainServer.Send(State(keys[0], 1)));
    expectOnMain(Message(1097, Int(kPeer) + Str(keys[0], false) + Short(3)), "no address");
    EXPECT_EQ(0, fileServer.connections());

    ASSERT_TRUE(mainServer.Send(Answer(keys[1], kPeer, 2, fileServer.port())));
    ASSERT_TRUE(mainServer.Send(State(keys[1], 1)));
    loginToFileServer(keys[1], 0);
    expectOnFileServer(ClientPiece(5, 0, bytes), "piece");
    DeleteFileA(path.c_str());
}

// Answer 1 removes the sending transfer: a later readiness connects nowhere.
TEST_F(TransFileTest, AnswerOneRemovesTheSender)
{
    login();
    const std::string key = "REFUKEY0000000000001";
    EXPECT_TRUE(offerFile(key, "r.bin", 10, "md5", TempDir() + "r.bin"));
    drainMain(key);
    ASSERT_TRUE(mainServer.Send(Answer(key, kPeer, 1, fileServer.port())));
    ASSERT_TRUE(files.waitFor("recv 1092 48", 5000));
    ASSERT_TRUE(mainServer.Send(State(key, 1)));
    // A later message shows the readiness was handled.
    ASSERT_TRUE(mainServer.Send(State(key, 0)));
    ASSERT_TRUE(files.waitFor("recv 1094 28", 5000));
    Sleep(50);
    EXPECT_EQ(0, fileServer.connections());
    EXPECT_EQ("", WithoutPings(mainServer.Received()));
}

// An offer the main connection refused keeps no transfer; a state outside 0 to 3 is not sent.
TEST_F(TransFileTest, RefusedOffersKeepNoTransfer)
{
    refusedLogin();
    const std::string key = "LOSTKEY0000000000001";
    EXPECT_FALSE(offerFile(key, "l.bin", 10, "md5", TempDir() + "l.bin"));
    EXPECT_EQ(std::vector<std::string>{"error 2 2"}, files.texts());

    login();
    ASSERT_TRUE(mainServer.Send(Answer(key, kPeer, 0, fileServer.port())));
    ASSERT_TRUE(mainServer.Send(State(key, 1)));
    ASSERT_TRUE(mainServer.Send(State(key, 0)));
    ASSERT_TRUE(files.waitFor("recv 1094 28", 5000));
    Sleep(50);
    EXPECT_EQ(0, fileServer.connections());

    __tagTransFileStateNotice state = {kPeer, {}, 5};
    memcpy(state.szKey, key.data(), key.size());
    EXPECT_FALSE(net.reqTransFileStateNotice(&state));
    state.nState = 0;
    EXPECT_TRUE(net.reqTransFileStateNotice(&state));
    expectOnMain(State(key, 0), "cancel");
}

// A callback that ends the transfer it is told about, from inside the report.
class EndingUi : public UiRecorder {
public:
    TransFileManager* manager = nullptr;
    void onNotify(NOTIFY_UI_TYPE type, const void* info) override
    {
        manager->removeTransFile(static_cast<const TransFileInfo*>(info)->strKey);
        manager->removeTransFile("other");
        UiRecorder::onNotify(type, nullptr);
    }
};

// A transfer that ends on its own thread, and is removed there again by the user interface,
// is destroyed once, later, by another thread.
TEST(TransFileManagerTest, EndedOnItsOwnThreadIsDestroyedLaterOnce)
{
    TransFileManager manager(0);
    EndingUi ending;
    ending.manager = &manager;
    manager.setUiCallback(&ending);
    manager.setOffer("self", kPeer, 3, "md5", "a.bin", "127.0.0.1", RefusedPort());
    manager.setOffer("other", kPeer, 3, "md5", "b.bin", "127.0.0.1", RefusedPort());
    manager.connectTransFile("self");
    ASSERT_TRUE(ending.waitFor("notify 2 0", 5000));
    // "self" waits to be destroyed, "other" was destroyed from the failing thread's report.
    auto until = Clock::now() + std::chrono::seconds(5);
    while (manager.count() != 1 && Clock::now() < until)
        Sleep(5);
    EXPECT_EQ(1, manager.count());
    EXPECT_FALSE(manager.hasTransFile("self"));
    EXPECT_FALSE(manager.hasTransFile("other"));
    manager.removeTransFile("self");
    EXPECT_EQ(0, manager.count());
    EXPECT_EQ(1, ending.count("notify 2 0"));
}

// A file-server connection that breaks fails a receiver, and a sender that is not yet sending
// (a sending thread notices it at its next piece): neither waits for ever.
TEST(TransFileManagerTest, ABrokenConnectionFailsTheTransfer)
{
    TransFileManager manager(0);
    UiRecorder mirror;
    FileUi ui(&mirror);
    manager.setUiCallback(&ui);
    manager.setOffer("in", kPeer, 3, "md5", "a.bin", "127.0.0.1", 1);
    manager.setTransInfo("out", TransFile::DIRECTION_SEND, kPeer, 3, "md5");
    for (const char* key : {"in", "out"}) {
        ui.clear();
        manager.getTransFile(key)->onSocketError(WSAECONNRESET);
        EXPECT_EQ(std::vector<std::string>{"notify 2 0"}, ui.texts()) << key;
        EXPECT_FALSE(manager.hasTransFile(key)) << key;
    }
    manager.clear();
    EXPECT_EQ(0, manager.count());
}

// The fuzzing entry takes any bytes without harm.
TEST(TransFileFraming, AnyBytesAreTakenSafely)
{
    const std::string piece = FileServerPiece(1, 0, "abc");
    const std::string inputs[] = {
        "",
        std::string(19, '\xFF'),
        FileServerMessage(1103, std::string(65535, '\x06')),
        FileServerLogin("key", 3) + piece + piece.substr(0, 25),
        FileServerMessage(1102, "\x06\xFF\xFF\xFF\xFF"),
        FileServerPiece(1, 1024, "abc"),
    };
    for (const std::string& bytes : inputs)
        FeedFileServerBytes(bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace
