#pragma once

// Exported names of Zolvi.dll; ZOLVI_BUILTIN compiles the sources into another module.
#if defined(ZOLVI_BUILTIN)
#define ZOLVI_API
#elif defined(ZOLVI_EXPORTS)
#define ZOLVI_API __declspec(dllexport)
#else
#define ZOLVI_API __declspec(dllimport)
#endif
