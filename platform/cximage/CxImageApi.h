#pragma once

// Exported names of the image kit. Wexel builds the kit with CXIMAGE_EXPORTS and exports it;
// CXIMAGE_BUILTIN compiles it into a program of its own (the updater, the tests).
#if defined(CXIMAGE_BUILTIN)
#define CXIMAGE_API
#elif defined(CXIMAGE_EXPORTS)
#define CXIMAGE_API __declspec(dllexport)
#else
#define CXIMAGE_API __declspec(dllimport)
#endif
