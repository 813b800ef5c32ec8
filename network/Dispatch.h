#pragma once

#include <cstddef>

#include "MsgCodec.h"

class ClientWrapper;

// What the receive side does with a framed message of a known command.
enum DispatchAction : unsigned char {
    DISPATCH_DELIVER,      // decode; report onRecvData(command, record, size); failure silent
    DISPATCH_DELIVER_OR_2, // as DELIVER; a failure reports onNetEvent(2)
    DISPATCH_EMPTY,        // the zero-filled record is delivered; the body is not read
    DISPATCH_HANDLE,       // decode; the row's handler acts; nothing is delivered
    DISPATCH_HANDLE_FIRST, // decode; the row's handler acts, then the record is delivered
    DISPATCH_EVENT_3,      // onNetEvent(3); the body is not read
    DISPATCH_SILENT,       // consumed, nothing reported
    DISPATCH_CUSTOM,       // the row's handler does everything (record NULL)
};

// A decoder written by hand, for bodies a table cannot describe; conn gives it the registered
// callback for entries that act while they are decoded.
typedef bool (*DispatchDecode)(ClientWrapper* conn, const char* packet, int length, void* record);
typedef void (*DispatchHandler)(ClientWrapper* conn, int command, void* record, int length);

// One row of the receive dispatch table. The record is decoded by fields when set, else by
// decode; size is the record's size (what onRecvData reports).
struct DispatchRow {
    int command;
    DispatchAction action;
    int size;
    const MsgField* fields;
    DispatchDecode decode;
    DispatchHandler handler;
};

// The rows of each family of messages, defined next to the family's message classes.
struct DispatchFamily {
    const DispatchRow* rows;
    size_t count;
};

// The families' rows.
extern const DispatchFamily g_friendDispatch;
extern const DispatchFamily g_customerDispatch;
// Group, chat and transfer messages.
extern const DispatchFamily g_groupDispatch;
extern const DispatchFamily g_chatDispatch;
extern const DispatchFamily g_memberDispatch;
extern const DispatchFamily g_webDispatch;

// The row of command, NULL when there is none.
const DispatchRow* FindDispatchRow(int command);

// The largest record any row decodes: the size of the connection's scratch area.
size_t LargestDispatchRecord();

// A row for a reply class made with SCTableResp.
#define DISPATCH_TABLE(command, action, Class)                                                     \
    {                                                                                              \
        command, action, int(sizeof(Class::RECORD)), Class::fields(), nullptr, nullptr             \
    }

// A row for a reply class decoded by hand: its static decode and its RECORD.
#define DISPATCH_DECODE(command, action, Class)                                                    \
    {                                                                                              \
        command, action, int(sizeof(Class::RECORD)), nullptr, &Class::decode, nullptr              \
    }

// A row for a reply class made with SCTableResp whose record a handler acts on.
#define DISPATCH_TABLE_HANDLED(command, action, Class, handler)                                    \
    {                                                                                              \
        command, action, int(sizeof(Class::RECORD)), Class::fields(), nullptr, &handler            \
    }
