#include <windows.h>

#include <gdiplus.h>

#include <gtest/gtest.h>

// GDI+ is running in every client program (the launcher and the updater start it), so the test
// programs start it too.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    int rc = RUN_ALL_TESTS();
    Gdiplus::GdiplusShutdown(token);
    return rc;
}
