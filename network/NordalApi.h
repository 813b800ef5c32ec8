#pragma once

// Exported names of Nordal.dll.
#if defined(NORDAL_EXPORTS)
#define NORDAL_API __declspec(dllexport)
#else
#define NORDAL_API __declspec(dllimport)
#endif
