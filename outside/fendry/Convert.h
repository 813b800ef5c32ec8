#pragma once

#include "FendryApi.h"

// Code-page conversions between the local ANSI code page (CP_ACP), UTF-8 and UTF-16.
//
// The two-argument forms convert a NUL-terminated text into an area the caller sized for the
// result (no size is passed) and return the bytes written, the terminating NUL included; 0
// when the text is NULL or cannot be converted (out then holds an empty text).

FENDRY_API int MultiToUtf8(const char* text, char* out);
FENDRY_API int Utf8ToMulti(const char* text, char* out);

// Local ANSI form of a wide text in a per-thread buffer: valid until the same thread calls
// UnicodeToAnsi again, so copy it at once; never free it. NULL gives an empty text.
FENDRY_API char* UnicodeToAnsi(const wchar_t* text);

// Length-aware forms. The source is the first `length` bytes (characters for wide text) or the
// text up to its first NUL, whichever ends first; a negative length means "up to the NUL". The
// result is always terminated when outSize > 0. They return the units written, terminating NUL
// included, or 0 when the source is NULL, outSize is not positive or the result does not fit
// (out then holds an empty text).
FENDRY_API int MultiToUtf8N(const char* text, int length, char* out, int outSize);
FENDRY_API int Utf8ToMultiN(const char* text, int length, char* out, int outSize);
FENDRY_API int UnicodeToAnsiN(const wchar_t* text, int length, char* out, int outSize);
FENDRY_API int AnsiToUnicodeN(const char* text, int length, wchar_t* out, int outSize);
FENDRY_API int Utf8ToUnicodeN(const char* text, int length, wchar_t* out, int outSize);
FENDRY_API int UnicodeToUtf8N(const wchar_t* text, int length, char* out, int outSize);
