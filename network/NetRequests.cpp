#include "ClientWrapper.h"
#include "CustomerMessages.h"
#include "FriendMessages.h"
#include "MemberMessages.h"
#include "NetHelper.h"
// Group, chat and transfer messages.
#include "ChatMessages.h"
#include "GroupMessages.h"
#include "WebMessages.h"

namespace {

// Packs one message from its source and hands it to the main connection, which refuses it
// (and reports (2, 2)) while not connected. Nothing is sent when packing fails.
template <class Message, class Record> bool SendRequest(ClientWrapper& conn, const Record* record)
{
    Message message;
    if (!message.pack(record))
        return false;
    return conn.send(message.packet, message.sendLength());
}

} // namespace

#define NET_VALUES(...) __VA_ARGS__

#define NET_REQUEST(name, Record, Class)                                                           \
    bool NetHelper::name(Record* request)                                                          \
    {                                                                                              \
        return SendRequest<Class>(*m_clientWrapper, request);                                      \
    }
#define NET_REQUEST_OWN_ID(name, Class)                                                            \
    bool NetHelper::name()                                                                         \
    {                                                                                              \
        __tagUidReq request = {getUid()};                                                          \
        return SendRequest<Class>(*m_clientWrapper, &request);                                     \
    }
#define NET_REQUEST_BUILT(name, Class, Record, parameters, skip, values)                           \
    bool NetHelper::name parameters                                                                \
    {                                                                                              \
        if (skip)                                                                                  \
            return true;                                                                           \
        Record request = {NET_VALUES values};                                                      \
        return SendRequest<Class>(*m_clientWrapper, &request);                                     \
    }
#include "NetRequests.h"

// The client has no body for a customer-service chat message: nothing is queued, but the
// caller still learns whether the connection counts as connected.
bool NetHelper::reqCServiceSendChatMsg(__tagCustomerServiceChatMsg*)
{
    return m_clientWrapper->send(nullptr, HEAD_SIZE);
}
