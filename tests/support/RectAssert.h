#pragma once

#include <windows.h>

#include <gtest/gtest.h>

namespace kvtest {

// EXPECT_TRUE(SameRect(a, b)) prints both rectangles when they differ.
inline ::testing::AssertionResult SameRect(const RECT& a, const RECT& b)
{
    if (EqualRect(&a, &b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.left << "," << a.top << "," << a.right << "," << a.bottom << ") vs ("
           << b.left << "," << b.top << "," << b.right << "," << b.bottom << ")";
}

} // namespace kvtest
