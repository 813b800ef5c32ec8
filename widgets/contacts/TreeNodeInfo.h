#pragma once

#include <windows.h>

#include <cstddef>

class CxImage;

// Contact records of the grouped trees. The main user interface allocates them with the
// global operator new, fills them and hands them to a tree, which owns them from then on.
// Their layout is shared with that caller (natural alignment, no packing).

// Row flags of a record.
#define TREENODE_HOVER 0x04
#define TREENODE_SELECTED 0x08
#define TREENODE_FLASH 0x10

// Header flags of a group.
#define SETNODE_HOVER 0x01
#define SETNODE_CLICKED 0x02

// Presence: 2 and 6 are offline (6 is what "all offline" writes), every other value online;
// 3 and 4 draw a status overlay, odd values show the greet link in special groups.
#define TREENODE_STATUS_OFFLINE 2
#define TREENODE_STATUS_ALLOFFLINE 6

// A contact of the grouped contact tree.
struct sTreeNodeInfo {
    int nId;
    char szCode[4]; // the caller's; only the first byte is handed back
    BYTE byFlags;
    BYTE byStatus;
    int nFlashTick;
    RECT rect; // row rectangle in host-window client coordinates
    wchar_t szName[260];
    wchar_t szHeadPath[260];
    wchar_t szNote[260];
    CxImage* pHeadImage;
    unsigned int nTime; // seconds since 1 January 1970 UTC
};

// A contact of the check tree, and of the company tree, whose record has the same fields.
struct sCheckTreeNodeInfo {
    int nReserved1; // the caller's
    int nId;
    int nReserved2; // the caller's
    char szCode[4];
    BYTE byFlags;
    BYTE byStatus;
    int nFlashTick;
    RECT rect;
    BYTE byReserved3[16]; // the caller's
    wchar_t szName[260];
    wchar_t szHeadPath[260];
    wchar_t szNote[260];
    CxImage* pHeadImage;
    unsigned int nTime;
};

struct sComapnyTreeNodeInfo : sCheckTreeNodeInfo {};

static_assert(sizeof(void*) != 4 ||
                  (sizeof(sTreeNodeInfo) == 1600 && offsetof(sTreeNodeInfo, szName) == 32 &&
                   offsetof(sTreeNodeInfo, pHeadImage) == 1592),
              "sTreeNodeInfo layout");
static_assert(sizeof(void*) != 4 || (sizeof(sCheckTreeNodeInfo) == 1624 &&
                                     offsetof(sCheckTreeNodeInfo, szName) == 56 &&
                                     offsetof(sCheckTreeNodeInfo, pHeadImage) == 1616),
              "sCheckTreeNodeInfo layout");
static_assert(sizeof(void*) != 4 || (sizeof(sComapnyTreeNodeInfo) == 1624 &&
                                     offsetof(sComapnyTreeNodeInfo, szName) == 56 &&
                                     offsetof(sComapnyTreeNodeInfo, pHeadImage) == 1616),
              "sComapnyTreeNodeInfo layout");
