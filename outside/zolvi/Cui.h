#pragma once

#include <windows.h>

#include "ZolviApi.h"

// The main user interface the launcher hands the process to. This stand-in builds the main
// window on the calling thread and posts WM_QUIT when it is closed.
//
// Tests steer it with the environment: KV_ZOLVI_TEST = "fail-init" (InitializeApp returns 0),
// "no-window" (CreateUIWindow returns NULL), "quit" (WM_QUIT is posted once the window is up),
// "crash" (a worker thread faults once the window is up, with dump info 7 "abc");
// KV_ZOLVI_TRACE names a file that receives one line per call.
class ZOLVI_API Cui {
public:
    Cui();
    ~Cui();
    Cui(const Cui&) = delete;
    Cui& operator=(const Cui&) = delete;

    int InitializeApp();
    HWND CreateUIWindow();

private:
    HWND m_mainWindow;
    void* m_skin;
};
