#pragma once

#include <windows.h>

#include <string>

#include "DibCanvas.h"
#include "PngFixture.h"
#include "RecordingWindow.h"
#include "SWindow.h"

namespace viewtest {

// A skinned window with the skin's caption bar, for the screenshot tests: the test places its
// views in root(), and Save paints the window into a 32-bit DIB and writes it beside the test
// program for a person to look at.
struct SkinShot {
    kvtest::RecordingWindow host;
    CSWindow skin;

    SkinShot(int width, int height, const wchar_t* title)
        : host(kvtest::RecordingWindow::DefaultFilter, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
               RECT{100, 100, 100 + width, 100 + height})
    {
        skin.SetBackColor(RGB(0xF7, 0xF9, 0xFC));
        skin.SubclassWindow(host.hwnd());
        if (CCaptionBar* bar = skin.GetCaptionBar()) {
            bar->SetImage(Skin(L"caption.png").c_str());
            bar->SetTextColor(RGB(0x33, 0x33, 0x33));
            bar->SetText(title);
        }
        host.Pump();
        host.Clear();
    }
    ~SkinShot() { root()->RemoveAllChildItem(); }

    CTContainer* root() { return skin.GetContainer(); }

    // A picture the skin script drew.
    static std::wstring Skin(const wchar_t* name)
    {
        return kvtest::ProgramDir() + L"skin\\main2\\" + name;
    }

    // Paints the window into `canvas` (sized to the client area) and saves it as `file` in the
    // program folder.
    bool Save(kvtest::DibCanvas& canvas, const wchar_t* file)
    {
        return skin.Draw(canvas.hdc(), false) == 1 &&
               canvas.Save((kvtest::ProgramDir() + file).c_str());
    }
    SIZE Client() const
    {
        RECT c;
        GetClientRect(host.hwnd(), &c);
        return {c.right, c.bottom};
    }
};

} // namespace viewtest
