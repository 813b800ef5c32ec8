#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "CustomerRecords.h"
#include "FriendRecords.h"
#include "IUiCallback.h"
#include "MemberRecords.h"
#include "NordalApi.h"
// Group, chat and transfer records.
#include "ChatRecords.h"
#include "GroupRecords.h"
#include "WebRecords.h"

class ClientWrapper;
class CustPicManager;
class TransFileManager;
class TransPicManager;
struct __tagGetLoginAddrReq;
struct __tagLoginReq;
struct __tagSendPicReq;

// The one object through which the user interface uses the network library: register the
// callback, log in, send requests, reconnect after a reported loss, log out. Every result comes
// back through the registered IUiCallback.
class NORDAL_API NetHelper {
public:
    // Creates the singleton on the first call (from one thread, before any other use).
    static NetHelper& Instance();
    // Copies share the components and the callback.
    NetHelper(const NetHelper& other);
    NetHelper& operator=(const NetHelper& other);

    // NULL silences every report.
    void setUiCallBack(IUiCallback* callback);
    // Starts the connection and the login; always true.
    bool login(const char* host, unsigned short port, __tagGetLoginAddrReq* addr,
               __tagLoginReq* request);
    // host NULL: the host and port of the last login.
    void relogin(const char* host, int port);
    // Ends every transfer, then the main connection.
    void logout();

    // Request operations: each packs one message and queues it on the main connection. False
    // when nothing could be packed (a missing record, a count that is not positive) or when
    // the connection does not count as connected (the refusal (2, 2) is reported first).
#define NET_REQUEST(name, Record, Class) bool name(Record* request);
#define NET_REQUEST_OWN_ID(name, Class) bool name();
#define NET_REQUEST_BUILT(name, Class, Record, parameters, skip, values) bool name parameters;
#include "NetRequests.h"
#undef NET_REQUEST
#undef NET_REQUEST_OWN_ID
#undef NET_REQUEST_BUILT
    // Sends nothing (the client has no body for it): true while connected, else the refusal
    // (2, 2) and false. The record is not read.
    bool reqCServiceSendChatMsg(__tagCustomerServiceChatMsg* request);

    // Picture and custom-picture transfers, each on its own picture-server connection.
    // A picture notice (1110 or 1111, and the picture entries of offline replies): downloads
    // the picture into the receive folder. Ignored without a record, a file name or a size; a
    // name that is not a plain file name fails with the type's failure notice.
    void onSendPicNotice(__tagSendPicReq* record, int type);
    // Uploads the file at path; the receivers are told once the picture server has it. True.
    bool reqSendPic(__tagSendPicReq* record, const std::string& path, int type);
    // The picture is ready: the record under the type as command (1110 or 1111).
    bool reqSendPicFinish(__tagSendPicReq* record, int type);
    // Sends nothing: true when a picture transfer has the record's file name.
    bool reqSendPicContent(__tagPicFileContent* record);
    // These three go on the picture connection of the transfer that the record names; false
    // when there is none.
    bool reqGetPicContent(__tagGetPicContentReq* record);
    bool reqSendCustPicContext(__tagUpCustPicReq* record);
    bool reqDownCustPic(__tagDownCustPicReq* record);
    // Starts a custom-picture transfer keyed "<id>.png"; callerCode selects the failures
    // reported. True.
    bool reqSendCustPic(CUSTIMG_TYPE direction, __tagUpCustPicReq* record, const std::string& path,
                        int callerCode);

    // File transfers. reqTransFile offers a file and keeps the sending transfer (false, and no
    // transfer, when the offer was not sent); reqTransFileHandle answers an offer (result 0
    // accepts: the file is received into savePath); reqTransFileStateNotice ends a transfer and
    // tells the peer its state (0 to 3).
    bool reqTransFile(__tagTransFileReq* request, std::string localPath);
    bool reqTransFileHandle(__tagTransFileResp* request, std::string savePath);
    bool reqTransFileStateNotice(__tagTransFileStateNotice* request);

private:
    friend class TransFile;
    friend struct TransFileNotices;
    // The transfer notices of the main server (1090 to 1097), on its receive thread.
    void onTransFileNotice(__tagTransFileNotice* record);
    void onTransFileHandleNotice(__tagTransFileResp* record);
    void onReadyForTransFile(__tagTransFileStateNotice* record);
    void onCancelTransFile(__tagTransFileStateNotice* record);
    void onErrorTransFile(__tagTransFileStateNotice* record);
    void onFinishTransFile(__tagTransFileStateNotice* record);
    // Tells the peer a transfer's state through the main server (command 1094 + state).
    bool notifyOtherMyTransState(__tagTransFileStateNotice* record);

private:
    NetHelper();
    ~NetHelper();
    static void destroyAtExit();
    int getUid();

    boost::shared_ptr<CustPicManager> m_custPicManager;
    boost::shared_ptr<ClientWrapper> m_clientWrapper;
    boost::shared_ptr<TransFileManager> m_transFileManager;
    boost::shared_ptr<TransPicManager> m_transPicManager;
    IUiCallback* m_uiCallback;
};

// Set by the library's entry point when the process is ending: the loader has already ended
// every other thread, so nothing may wait for them.
extern bool g_nordalProcessEnding;
