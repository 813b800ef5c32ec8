/*
 * Checks the CMiniDumpFileInfo singleton: Instance returns one object, and the number and text
 * given to SetMiniDumpFileInfo come back from GetMiniDumpFileInfo. Text longer than 99 characters
 * is cut with a terminator, nothing past the hundredth byte is written, and a null text reads back
 * empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MiniDumpFileInfo.h"

TEST(MiniDumpFileInfo, GivesWhatWasSetWithinOneHundredBytes)
{
    CMiniDumpFileInfo& info = CMiniDumpFileInfo::Instance();
    EXPECT_EQ(&info, &CMiniDumpFileInfo::Instance());

    info.SetMiniDumpFileInfo(7, "abc");
    int number = 0;
    char text[100] = {};
    info.GetMiniDumpFileInfo(number, text);
    EXPECT_EQ(number, 7);
    EXPECT_STREQ(text, "abc");

    std::string longText(150, 'z');
    info.SetMiniDumpFileInfo(8, longText.c_str());
    // The 150-character text comes back as 99 characters. guarded[100] keeps its 'X', so Get
    // writes at most 100 bytes.
    char guarded[104];
    memset(guarded, 'X', sizeof(guarded));
    info.GetMiniDumpFileInfo(number, guarded);
    EXPECT_EQ(number, 8);
    EXPECT_EQ(std::string(guarded), std::string(99, 'z'));
    EXPECT_EQ(guarded[100], 'X');

    info.SetMiniDumpFileInfo(0, nullptr);
    info.GetMiniDumpFileInfo(number, text);
    EXPECT_EQ(number, 0);
    EXPECT_STREQ(text, "");
}
