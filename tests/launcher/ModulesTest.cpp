#include <windows.h>

#include <gtest/gtest.h>

// Every DLL of the program folder loads with its imports resolved.
TEST(Modules, EveryDllLoads)
{
    for (const wchar_t* name :
         {L"Fendry.dll", L"Dorvane.dll", L"Zolvi.dll", L"Wexel.dll", L"Nordal.dll", L"Brimo.dll"}) {
        HMODULE module = LoadLibraryW(name);
        EXPECT_NE(module, nullptr) << "LoadLibrary failed, error " << GetLastError();
        if (module)
            FreeLibrary(module);
    }
}
