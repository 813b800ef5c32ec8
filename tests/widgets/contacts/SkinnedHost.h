#pragma once

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "DibCanvas.h"
#include "PngFixture.h"
#include "RecordingWindow.h"
#include "SWindow.h"

namespace viewtest {

// A visible skinned window with the shipped caption picture and a title, for the screenshots
// of the contact views; its views are removed before the window goes.
struct SkinnedHost {
    SkinnedHost(RECT rect, const wchar_t* title)
        : host(kvtest::RecordingWindow::DefaultFilter, WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect)
    {
        skin.SubclassWindow(host.hwnd());
        host.Pump();
        skin.GetCaptionBar()->SetImage(Skin(L"caption.png").c_str());
        skin.GetCaptionBar()->SetText(title);
        font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                           DEFAULT_PITCH, L"微软雅黑");
    }
    ~SkinnedHost()
    {
        skin.GetContainer()->RemoveAllChildItem();
        DeleteObject(font);
    }
    SkinnedHost(const SkinnedHost&) = delete;
    SkinnedHost& operator=(const SkinnedHost&) = delete;

    CTContainer* root() { return skin.GetContainer(); }
    // A picture of the shipped skin folder.
    static std::wstring Skin(const wchar_t* name)
    {
        return kvtest::ProgramDir() + L"skin\\main2\\" + name;
    }
    // Draws the whole window into `canvas` (sized to the client area) and saves it in the
    // build folder as `file`.
    void Shoot(kvtest::DibCanvas& canvas, const wchar_t* file)
    {
        ASSERT_EQ(1, skin.Draw(canvas.hdc(), true));
        EXPECT_TRUE(canvas.Save((kvtest::ProgramDir() + file).c_str()));
    }
    SIZE Client() const
    {
        RECT c;
        GetClientRect(host.hwnd(), &c);
        return SIZE{c.right, c.bottom};
    }

    kvtest::RecordingWindow host;
    CSWindow skin;
    HFONT font = nullptr;
};

} // namespace viewtest
