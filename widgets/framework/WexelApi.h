#pragma once

// Exported names of Wexel.dll. WEXEL_BUILTIN compiles the framework classes into a program of
// their own (the updater), without the window-creation hook.
#if defined(WEXEL_BUILTIN)
#define WEXEL_API
#elif defined(WEXEL_EXPORTS)
#define WEXEL_API __declspec(dllexport)
#else
#define WEXEL_API __declspec(dllimport)
#endif
