/*
 * Decides whether text received from a peer is a single Windows file name. It reads at most size
 * bytes as an ANSI string and converts them to wide text. It then rejects names that hold a
 * control or reserved character, that are only dots, or that end in a dot or space. It also
 * rejects any name whose stem before the first dot is a device name.
 */
#include "PlainFileName.h"

#include <windows.h>

#include <cstring>
#include <cwctype>

#include "Convert.h"

namespace {

bool IsDeviceName(const wchar_t* name, size_t length)
{
    static const wchar_t* const kDevices[] = {L"CON", L"PRN",    L"AUX",
                                              L"NUL", L"CONIN$", L"CONOUT$"};
    // The part before the first dot, trailing spaces ignored, names the device.
    size_t stem = 0;
    // "nul .txt" stops at the dot, leaving a stem of 4 characters; the trailing space is dropped,
    // so the stem is "NUL".
    while (stem < length && name[stem] != L'.')
        ++stem;
    while (stem > 0 && name[stem - 1] == L' ')
        --stem;
    std::wstring base(name, stem);
    for (wchar_t& c : base)
        c = static_cast<wchar_t>(towupper(c));
    for (const wchar_t* device : kDevices)
        if (base == device)
            return true;
    // COM or LPT followed by one digit, so "lpt1.log" is refused while "COM10" is accepted.
    return base.size() == 4 &&
           (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0) &&
           base[3] >= L'0' && base[3] <= L'9';
}

} // namespace

bool IsPlainFileName(const char* name, int size)
{
    if (!name || size <= 0)
        return false;
    int length = static_cast<int>(strnlen(name, static_cast<size_t>(size)));
    if (length == 0)
        return false;
    // Checked as wide text: in a double-byte code page a trailing byte may look like a
    // separator without being one.
    wchar_t wide[MAX_PATH + 2] = {};
    int units = AnsiToUnicodeN(name, length, wide, MAX_PATH + 2);
    // The converted count is taken to include the terminating zero, so 1 or less leaves no
    // character to check.
    if (units <= 1)
        return false;
    size_t count = static_cast<size_t>(units - 1);
    bool onlyDots = true;
    for (size_t i = 0; i < count; ++i) {
        wchar_t c = wide[i];
        if (c < 32 || wcschr(L"<>:\"/\\|?*", c))
            return false;
        onlyDots = onlyDots && c == L'.';
    }
    if (onlyDots || wide[count - 1] == L'.' || wide[count - 1] == L' ')
        return false;
    return !IsDeviceName(wide, count);
}

bool IsPlainFileName(const std::string& name)
{
    // One byte is added so strnlen reaches the terminator; an embedded zero cuts the checked name
    // short.
    return IsPlainFileName(name.c_str(), static_cast<int>(name.size()) + 1);
}
