/*
 * Checks the shared stores (BaseInfo, TransInfo, UserDBMgr/ChatMsg, UserConfig, SysConfig) through
 * their Instance() objects, and the StoreJournal that logs each store call as a name with text
 * arguments. The stores keep their state between tests, so the fixture clears the journal, the
 * transfer states and the stored picture messages before each test. Tests that set a file-transfer
 * preset set it back to null before they end. The tests check call order, the state read back
 * after a call, preset values with their bounds, and the lengths at which picture-message texts
 * are cut.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BaseInfo.h"
#include "ChatMsg.h"
#include "PngFixture.h"
#include "StoreJournal.h"
#include "SysConfig.h"
#include "TransInfo.h"
#include "UserConfig.h"
#include "UserDBMgr.h"

namespace {

// Fixture whose only job is to start each test from an empty journal and empty stores.
class StoreTest : public ::testing::Test {
protected:
    // Clearing the journal first means the calls a test counts are only its own.
    void SetUp() override
    {
        StoreJournal::Clear();
        TransInfo::Instance().Clear();
        UserDBMgr::Instance().ClearPicMsgs();
    }
};

} // namespace

TEST_F(StoreTest, RecordsEveryCallInOrder)
{
    // A zeroed 300-byte area handed over as a picture request. The journal logs only its address,
    // through StoreJournal::Pointer.
    char record[300] = {};
    const auto* picture = reinterpret_cast<const __tagSendPicReq*>(record);
    TransFileInfo info;
    info.nPeerId = 42;
    info.strKey = "key-1";
    info.nDone = 10;
    info.nTotal = 100;
    info.strState = "sending";
    info.strProgress = "10B/100B";
    info.strSpeed = "10B/s";
    info.nResult = 0;
    FileTransfer settings = {};

    // Each call below, including the IsRelogining read, is expected as one journal entry in this
    // same order.
    BaseInfo::Instance().SetRelogining(true);
    EXPECT_TRUE(BaseInfo::Instance().IsRelogining());
    BaseInfo::Instance().SetRelogining(false);
    // The notify code appears in the journal as its number, "3", followed by the record's address.
    TransInfo::Instance().SetSendPicInfo(NOTIFY_P2P_PIC_ARRIVED, picture);
    // UserDBMgr calls are journalled under ChatMsg names, as the expected list shows.
    UserDBMgr::Instance().SaveP2PMsgPic(1, 2, "2026-12-14 06:30:09", 3, "a.jpg", 0, 0);
    UserDBMgr::Instance().SaveGroupMsgPic(4, 5, "t", 6, "b.jpg");
    TransInfo::Instance().SetTransFileInfo("key-1", info);
    UserConfig::Instance().GetFileTransferConfig(&settings);

    // SetTransFileInfo logs the key and then every field of info, in the order nPeerId, strKey,
    // nDone, nTotal, strState, strProgress, strSpeed, nResult.
    const std::vector<StoreCall> expected = {
        {"BaseInfo::SetRelogining", {"1"}},
        {"BaseInfo::IsRelogining", {}},
        {"BaseInfo::SetRelogining", {"0"}},
        {"TransInfo::SetSendPicInfo", {"3", StoreJournal::Pointer(record)}},
        {"ChatMsg::SaveP2PMsgPic", {"1", "2", "2026-12-14 06:30:09", "3", "a.jpg", "0", "0"}},
        {"ChatMsg::SaveGroupMsgPic", {"4", "5", "t", "6", "b.jpg"}},
        {"TransInfo::SetTransFileInfo",
         {"key-1", "42", "key-1", "10", "100", "sending", "10B/100B", "10B/s", "0"}},
        {"UserConfig::GetFileTransferConfig", {StoreJournal::Pointer(&settings)}},
    };
    std::vector<StoreCall> calls = StoreJournal::Calls();
    // Stops here on a size mismatch, so the loop below never indexes past either vector.
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Streaming i names the entry that differs when a check fails.
        EXPECT_EQ(calls[i].name, expected[i].name) << i;
        EXPECT_EQ(calls[i].args, expected[i].args) << i;
    }
    StoreJournal::Clear();
    EXPECT_TRUE(StoreJournal::Calls().empty());
}

TEST_F(StoreTest, StatesAreKeptForTheUserInterface)
{
    char record[300] = {};
    TransInfo& trans = TransInfo::Instance();
    // Left unset on purpose; it is read only after GetLastSendPicInfo has returned true.
    NOTIFY_UI_TYPE code;
    const void* which = nullptr;
    // Before any SetSendPicInfo there is no last state, so the call returns false.
    EXPECT_FALSE(trans.GetLastSendPicInfo(&code, &which));
    trans.SetSendPicInfo(NOTIFY_GROUP_PIC_SAVED, reinterpret_cast<const __tagSendPicReq*>(record));
    // Codes that are no picture state are recorded as calls but change no state.
    trans.SetSendPicInfo(NOTIFY_FILE_FAILED, nullptr);
    ASSERT_TRUE(trans.GetLastSendPicInfo(&code, &which));
    EXPECT_EQ(code, NOTIFY_GROUP_PIC_SAVED);
    EXPECT_EQ(which, record);
    // Only the two SetSendPicInfo calls are in the journal; the GetLastSendPicInfo reads add no
    // entries.
    EXPECT_EQ(StoreJournal::Calls().size(), 2u);

    TransFileInfo info;
    info.nResult = 2;
    // File states are kept by key; "other" was never set, so reading it returns false.
    trans.SetTransFileInfo("k", info);
    TransFileInfo read;
    ASSERT_TRUE(trans.GetTransFileInfo("k", &read));
    EXPECT_EQ(read.nResult, 2);
    EXPECT_FALSE(trans.GetTransFileInfo("other", &read));
}

TEST_F(StoreTest, PresetValuesAreReturned)
{
    BaseInfo& base = BaseInfo::Instance();
    base.SetUserId(12345);
    EXPECT_EQ(BaseInfo::Instance().m_nUserId, 12345);

    wchar_t folder[BaseInfo::PATH_SIZE] = {};
    // A folder without a trailing backslash is given one, and a folder that already has one is
    // kept as it is.
    ASSERT_TRUE(base.SetRecvFilePath(L"C:\\recv"));
    base.GetRecvFilePath(folder);
    EXPECT_STREQ(folder, L"C:\\recv\\");
    ASSERT_TRUE(base.SetRecvFilePath(L"D:\\pictures\\"));
    base.GetRecvFilePath(folder);
    EXPECT_STREQ(folder, L"D:\\pictures\\");
    // A folder of PATH_SIZE - 1 characters is refused, and the folder set before stays in force.
    EXPECT_FALSE(base.SetRecvFilePath(std::wstring(BaseInfo::PATH_SIZE - 1, L'x').c_str()));
    base.GetRecvFilePath(folder);
    EXPECT_STREQ(folder, L"D:\\pictures\\") << "a refused folder changes nothing";

    ASSERT_TRUE(base.SetRecvFilePath(nullptr));
    base.GetRecvFilePath(folder);
    std::wstring standard = kvtest::ProgramDir() + L"RecvFile\\";
    EXPECT_EQ(std::wstring(folder), standard);
    DWORD attributes = GetFileAttributesW(standard.c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));

    FileTransfer settings;
    memset(&settings, 0, sizeof(settings));
    UserConfig& user = UserConfig::Instance();
    // Null clears the preset. Get then returns false, for a real area and for a null one alike.
    user.SetFileTransferConfig(nullptr);
    EXPECT_FALSE(user.GetFileTransferConfig(&settings));
    EXPECT_FALSE(user.GetFileTransferConfig(nullptr));
    FileTransfer preset = {};
    strcpy(preset.szRecvPath, "E:\\in\\");
    preset.bAutoAccept = 1;
    user.SetFileTransferConfig(&preset);
    ASSERT_TRUE(user.GetFileTransferConfig(&settings));
    EXPECT_STREQ(settings.szRecvPath, "E:\\in\\");
    EXPECT_EQ(settings.bAutoAccept, 1);
    // Clears the preset so later tests start without one.
    user.SetFileTransferConfig(nullptr);

    SysConfig::Instance().SetPicServer("127.0.0.1", 8123);
    EXPECT_EQ(SysConfig::Instance().m_strPicServerHost, "127.0.0.1");
    EXPECT_EQ(SysConfig::Instance().m_nPicServerPort, 8123);

    std::vector<StoreCall> calls = StoreJournal::Calls();
    ASSERT_FALSE(calls.empty());
    // The last journal entry is the SetPicServer call, with the port given as text.
    EXPECT_EQ(calls.back(), (StoreCall{"SysConfig::SetPicServer", {"127.0.0.1", "8123"}}));
}

TEST_F(StoreTest, FileTransferFitsTheCallersArea)
{
    // The caller's record: 260 zero bytes, the folder read from its first byte.
    alignas(4) char area[260] = {};
    FileTransfer preset = {};
    strcpy(preset.szRecvPath, "F:\\x\\");
    UserConfig::Instance().SetFileTransferConfig(&preset);
    // The folder text is written from the area's first byte, so it can be read back as a plain C
    // string.
    ASSERT_TRUE(
        UserConfig::Instance().GetFileTransferConfig(reinterpret_cast<FileTransfer*>(area)));
    EXPECT_STREQ(area, "F:\\x\\");
    // Clears the preset so later tests start without one.
    UserConfig::Instance().SetFileTransferConfig(nullptr);
}

TEST_F(StoreTest, PictureMessagesAreStoredWithBoundedTexts)
{
    // UserDBMgr's instance, seen as a ChatMsg, is the same object that ChatMsg::Instance returns.
    EXPECT_EQ(static_cast<ChatMsg*>(&UserDBMgr::Instance()), &ChatMsg::Instance());
    // The record's 20-character text need not end in a terminator: the short and the file
    // name follow it.
    char record[300];
    // Fills 20 'T', then 2 'S', then 260 'F' whose last byte is 'Z': 282 bytes with no terminator
    // anywhere.
    memset(record, 'T', 20);
    memset(record + 20, 'S', 2);
    memset(record + 22, 'F', 260);
    record[22 + 260 - 1] = 'Z';
    UserDBMgr::Instance().SaveP2PMsgPic(1, 2, record, 3, record + 22, 4, 5);
    UserDBMgr::Instance().SaveGroupMsgPic(6, 7, "time", 8, "g.png");
    std::vector<ChatPicMsg> stored = UserDBMgr::Instance().GetPicMsgs();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_FALSE(stored[0].group);
    // The time stops at 20 characters, so none of the 'S' bytes that follow it are stored.
    EXPECT_EQ(stored[0].time, std::string(20, 'T'));
    // The file name is cut at 260 bytes, its final 'Z' included, even though no terminator follows
    // it.
    EXPECT_EQ(stored[0].file, std::string(259, 'F') + "Z");
    // The last two arguments of SaveP2PMsgPic are stored as flags and extra.
    EXPECT_EQ(stored[0].flags, 4);
    EXPECT_EQ(stored[0].extra, 5);
    // The group save sets group and keeps its from, to, time, type and file arguments as given.
    EXPECT_TRUE(stored[1].group);
    EXPECT_EQ(stored[1].from, 6);
    EXPECT_EQ(stored[1].to, 7);
    EXPECT_EQ(stored[1].time, "time");
    EXPECT_EQ(stored[1].type, 8);
    EXPECT_EQ(stored[1].file, "g.png");
}
