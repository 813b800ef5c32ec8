#pragma once

// State changes reported to the user interface (IUiCallback::onNotify), and the codes under
// which the local data store records picture states. The values are shared with the user
// interface and the data store: never renumber them.
enum NOTIFY_UI_TYPE {
    NOTIFY_FILE_PROGRESS = 0,        // TransFileInfo*
    NOTIFY_FILE_SUCCESS = 1,         // TransFileInfo*
    NOTIFY_FILE_FAILED = 2,          // TransFileInfo*
    NOTIFY_P2P_PIC_ARRIVED = 3,      // __tagSendPicReq*
    NOTIFY_P2P_PIC_SAVED = 4,        // __tagSendPicReq*
    NOTIFY_P2P_PIC_FAILED = 5,       // __tagSendPicReq* or __tagUpCustPicReq*
    NOTIFY_GROUP_PIC_ARRIVED = 6,    // __tagSendPicReq*
    NOTIFY_GROUP_PIC_SAVED = 7,      // __tagSendPicReq*
    NOTIFY_GROUP_PIC_FAILED = 8,     // __tagSendPicReq* or __tagUpCustPicReq*
    NOTIFY_NET_DISCONNECTED = 9,     // the Windows Sockets error code, carried in the pointer
    NOTIFY_RELOGIN_OK = 10,          // NULL
    NOTIFY_CUSTPIC_FAILED = 11,      // __tagUpCustPicReq*
    NOTIFY_CUSTPIC_DOWN_FAILED = 12, // __tagUpCustPicReq*
    NOTIFY_CUSTPIC_SAVED = 14,       // __tagUpCustPicReq*
};
