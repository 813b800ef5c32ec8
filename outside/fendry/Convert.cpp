#include "Convert.h"

#include <windows.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "ThreadBuffer.h"

namespace {

// Source length up to the first NUL, but never past `length` when that is not negative.
int NarrowLength(const char* text, int length)
{
    if (length < 0)
        return static_cast<int>(strlen(text));
    const void* nul = memchr(text, 0, static_cast<size_t>(length));
    return nul ? static_cast<int>(static_cast<const char*>(nul) - text) : length;
}

int WideLength(const wchar_t* text, int length)
{
    if (length < 0)
        return static_cast<int>(wcslen(text));
    const wchar_t* nul = wmemchr(text, L'\0', static_cast<size_t>(length));
    return nul ? static_cast<int>(nul - text) : length;
}

// Wide to narrow into out (outSize bytes, room for the NUL kept); the count with the NUL.
int NarrowFromWide(UINT codePage, const wchar_t* text, int length, char* out, int outSize)
{
    if (!out || outSize <= 0)
        return 0;
    out[0] = '\0';
    if (!text)
        return 0;
    int n = WideLength(text, length);
    if (n == 0)
        return 1;
    // A zero output size would ask for the needed size instead of converting.
    if (outSize == 1)
        return 0;
    int written = WideCharToMultiByte(codePage, 0, text, n, out, outSize - 1, nullptr, nullptr);
    if (written <= 0) {
        out[0] = '\0';
        return 0;
    }
    out[written] = '\0';
    return written + 1;
}

int WideFromNarrow(UINT codePage, const char* text, int length, wchar_t* out, int outSize)
{
    if (!out || outSize <= 0)
        return 0;
    out[0] = L'\0';
    if (!text)
        return 0;
    int n = NarrowLength(text, length);
    if (n == 0)
        return 1;
    if (outSize == 1)
        return 0;
    int written = MultiByteToWideChar(codePage, 0, text, n, out, outSize - 1);
    if (written <= 0) {
        out[0] = L'\0';
        return 0;
    }
    out[written] = L'\0';
    return written + 1;
}

// The first n (> 0) bytes of text in code page `from` as UTF-16 on the heap (free it), and its
// length in *wide; NULL when the text cannot be converted.
wchar_t* Widen(UINT from, const char* text, int n, int* wide)
{
    *wide = MultiByteToWideChar(from, 0, text, n, nullptr, 0);
    if (*wide <= 0)
        return nullptr;
    auto* buffer = static_cast<wchar_t*>(malloc(static_cast<size_t>(*wide) * sizeof(wchar_t)));
    if (buffer && MultiByteToWideChar(from, 0, text, n, buffer, *wide) != *wide) {
        free(buffer);
        buffer = nullptr;
    }
    return buffer;
}

// Narrow to narrow through UTF-16, the intermediate text on the heap.
int Recode(UINT from, UINT to, const char* text, int length, char* out, int outSize)
{
    if (!out || outSize <= 0)
        return 0;
    out[0] = '\0';
    if (!text)
        return 0;
    int n = NarrowLength(text, length);
    if (n == 0)
        return 1;
    int wide = 0;
    wchar_t* buffer = Widen(from, text, n, &wide);
    if (!buffer)
        return 0;
    int result = NarrowFromWide(to, buffer, wide, out, outSize);
    free(buffer);
    return result;
}

// Size of the narrow result of a recode, terminating NUL included; 0 on failure.
int RecodedSize(UINT from, UINT to, const char* text)
{
    int n = static_cast<int>(strlen(text));
    if (n == 0)
        return 1;
    int wide = 0;
    wchar_t* buffer = Widen(from, text, n, &wide);
    if (!buffer)
        return 0;
    int size = WideCharToMultiByte(to, 0, buffer, wide, nullptr, 0, nullptr, nullptr);
    free(buffer);
    return size > 0 ? size + 1 : 0;
}

// The unsized forms: the caller promised room, so size the result from the text itself.
int RecodeUnsized(UINT from, UINT to, const char* text, char* out)
{
    if (!out)
        return 0;
    if (!text) {
        out[0] = '\0';
        return 0;
    }
    int size = RecodedSize(from, to, text);
    if (size <= 0) {
        out[0] = '\0';
        return 0;
    }
    return Recode(from, to, text, -1, out, size);
}

} // namespace

int MultiToUtf8(const char* text, char* out)
{
    return RecodeUnsized(CP_ACP, CP_UTF8, text, out);
}

int Utf8ToMulti(const char* text, char* out)
{
    return RecodeUnsized(CP_UTF8, CP_ACP, text, out);
}

int MultiToUtf8N(const char* text, int length, char* out, int outSize)
{
    return Recode(CP_ACP, CP_UTF8, text, length, out, outSize);
}

int Utf8ToMultiN(const char* text, int length, char* out, int outSize)
{
    return Recode(CP_UTF8, CP_ACP, text, length, out, outSize);
}

int UnicodeToAnsiN(const wchar_t* text, int length, char* out, int outSize)
{
    return NarrowFromWide(CP_ACP, text, length, out, outSize);
}

int UnicodeToUtf8N(const wchar_t* text, int length, char* out, int outSize)
{
    return NarrowFromWide(CP_UTF8, text, length, out, outSize);
}

int AnsiToUnicodeN(const char* text, int length, wchar_t* out, int outSize)
{
    return WideFromNarrow(CP_ACP, text, length, out, outSize);
}

int Utf8ToUnicodeN(const char* text, int length, wchar_t* out, int outSize)
{
    return WideFromNarrow(CP_UTF8, text, length, out, outSize);
}

char* UnicodeToAnsi(const wchar_t* text)
{
    static char empty[1];
    if (!text)
        return empty;
    int n = static_cast<int>(wcslen(text));
    int size =
        n == 0 ? 1 : WideCharToMultiByte(CP_ACP, 0, text, n, nullptr, 0, nullptr, nullptr) + 1;
    if (size <= 1)
        size = 1;
    char* buffer = ThreadBuffer::Get(static_cast<size_t>(size));
    if (!buffer)
        return empty;
    if (UnicodeToAnsiN(text, n, buffer, size) == 0)
        buffer[0] = '\0';
    return buffer;
}
