#pragma once

// Exported names of Fendry.dll; FENDRY_BUILTIN compiles the sources into another module.
#if defined(FENDRY_BUILTIN)
#define FENDRY_API
#elif defined(FENDRY_EXPORTS)
#define FENDRY_API __declspec(dllexport)
#else
#define FENDRY_API __declspec(dllimport)
#endif
