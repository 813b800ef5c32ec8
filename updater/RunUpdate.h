#pragma once

#include <windows.h>

// The whole update run for a command line that is the package's address: the prompt, the update
// window until it ends, and after a failed download the error dialog and a crash record of
// kind 3. Always 0.
int RunUpdate(const wchar_t* commandLine);

// The ANSI (CP_ACP) form of text in a new[] array with one spare zero byte; NULL for NULL or
// when the conversion fails.
char* WideToAnsi(const wchar_t* text);

// The text after the last "/" of the address ("" when it has none).
const char* PackageFileName(const char* url);
