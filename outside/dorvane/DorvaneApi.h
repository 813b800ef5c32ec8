#pragma once

// Exported names of Dorvane.dll; DORVANE_BUILTIN compiles the sources into another module.
#if defined(DORVANE_BUILTIN)
#define DORVANE_API
#elif defined(DORVANE_EXPORTS)
#define DORVANE_API __declspec(dllexport)
#else
#define DORVANE_API __declspec(dllimport)
#endif
