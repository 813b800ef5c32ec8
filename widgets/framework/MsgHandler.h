#pragma once

#include <windows.h>

#include "WexelApi.h"

class CTView;

// Event sink: a sender passes itself, a window message number and parameters of that
// message's shape; what the result means belongs to each pair of sender and receiver. Never
// deleted through this type: its destructor is not virtual (the table holds Fire alone), so a
// sink that is not also a view is best declared final.
class WEXEL_API CMsgHandler {
public:
    virtual int Fire(CTView* sender, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    CMsgHandler() = default;
    ~CMsgHandler() = default;
    CMsgHandler(const CMsgHandler&) = default;
    CMsgHandler& operator=(const CMsgHandler&) = default;
};

static_assert(sizeof(void*) != 4 || (sizeof(CMsgHandler) == 4), "CMsgHandler holds only its table");
