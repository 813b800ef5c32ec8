#pragma once

#include "Log.h"

// Every line of this library: source file, class::method, line, a tab, then the text; level 50.
// cls names the class of the calling code; never pass message bodies or secrets.
#define NET_LOG(cls, format, ...)                                                                  \
    CLoger::GetLog()->Print(50, "%s %s::%s %d\t" format, __FILE_NAME__, cls, __func__,             \
                            __LINE__ __VA_OPT__(, ) __VA_ARGS__)
