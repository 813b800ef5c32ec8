#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "BrimoClient.h"

// Registration in the test prefix: Wine's own regsvr32, then DllInstall per user and per
// machine. Everything that touches the registry is one test, so no two processes of the suite
// register at once.
using namespace brimotest;

namespace {

const wchar_t kClsid[] = L"{35FB56D6-2A82-45AB-B86E-F7CC5C52EDBC}";
const wchar_t kLibId[] = L"{D293F803-5BC3-42B7-B394-50F5969DD01B}";
const wchar_t kAppId[] = L"{59FE5998-8E29-4EEF-9425-52AECB617B54}";

// A string value, or "<missing>" when the key or the value does not exist.
std::wstring Read(HKEY root, const std::wstring& key, const wchar_t* value = L"")
{
    wchar_t data[MAX_PATH * 2] = {};
    DWORD size = sizeof data - sizeof(wchar_t);
    if (RegGetValueW(root, key.c_str(), value, RRF_RT_REG_SZ, nullptr, data, &size) !=
        ERROR_SUCCESS)
        return L"<missing>";
    return data;
}

bool KeyExists(HKEY root, const std::wstring& key)
{
    HKEY h = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

// Runs the prefix's regsvr32 silently; its exit code.
DWORD RunRegsvr32(const wchar_t* options)
{
    std::wstring command = L"regsvr32.exe " + std::wstring(options) + L" \"" + BrimoPath() + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return 0xFFFFFFFF;
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

// Every key and value of both scripts under a classes root, or their absence; the CLSID and
// AppID parents stay either way.
void ExpectScripts(HKEY root, const wchar_t* classes, bool present)
{
    const std::wstring base = classes;
    const std::wstring clsid = base + L"CLSID\\" + kClsid;
    const std::wstring missing = L"<missing>";
    auto expect = [&](const std::wstring& key, const wchar_t* value, const std::wstring& data) {
        EXPECT_EQ(present ? data : missing, Read(root, base + key, value)) << base + key;
    };
    expect(L"Brimo.Brimo.1", L"", L"Brimo Class");
    expect(L"Brimo.Brimo.1\\CLSID", L"", kClsid);
    expect(L"Brimo.Brimo", L"", L"Brimo Class");
    expect(L"Brimo.Brimo\\CLSID", L"", kClsid);
    expect(L"Brimo.Brimo\\CurVer", L"", L"Brimo.Brimo.1");
    expect(std::wstring(L"CLSID\\") + kClsid, L"", L"Brimo Class");
    expect(std::wstring(L"CLSID\\") + kClsid + L"\\ProgID", L"", L"Brimo.Brimo.1");
    expect(std::wstring(L"CLSID\\") + kClsid + L"\\VersionIndependentProgID", L"", L"Brimo.Brimo");
    expect(std::wstring(L"CLSID\\") + kClsid + L"\\InprocServer32", L"", BrimoPath());
    expect(std::wstring(L"CLSID\\") + kClsid + L"\\InprocServer32", L"ThreadingModel",
           L"Apartment");
    expect(std::wstring(L"CLSID\\") + kClsid + L"\\TypeLib", L"", kLibId);
    expect(std::wstring(L"AppID\\") + kAppId, L"", L"Brimo");
    expect(L"AppID\\Brimo.DLL", L"AppID", kAppId);
    EXPECT_EQ(present, KeyExists(root, clsid + L"\\Programmable"));
    EXPECT_TRUE(KeyExists(root, base + L"CLSID"));
    EXPECT_TRUE(KeyExists(root, base + L"AppID"));
}

const wchar_t kMachine[] = L"Software\\Classes\\";

// Creates the class by ProgID and by class id and calls it through both faces.
void CreateByNameAndId()
{
    CLSID clsid = {};
    ASSERT_EQ(S_OK, CLSIDFromProgID(L"Brimo.Brimo", &clsid));
    EXPECT_TRUE(IsEqualCLSID(CLSID_Brimo, clsid));
    ASSERT_EQ(S_OK, CLSIDFromProgID(L"Brimo.Brimo.1", &clsid));
    EXPECT_TRUE(IsEqualCLSID(CLSID_Brimo, clsid));

    IBrimo* brimo = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBrimo,
                                     reinterpret_cast<void**>(&brimo)));
    BoxWatch watch;
    HANDLE watcher = StartWatcher(&watch, BoxAction::kClick, POINT{310, 139});
    BSTR text = SysAllocString(L"已注册");
    EXPECT_EQ(7, brimo->MessageBox(0, text, text, MB_YESNO));
    SysFreeString(text);
    JoinWatcher(watcher);
    brimo->Release();

    IDispatch* dispatch = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_Brimo, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                     reinterpret_cast<void**>(&dispatch)));
    BoxWatch second;
    watcher = StartWatcher(&second, BoxAction::kClick, POINT{240, 139});
    LONG button = 0;
    EXPECT_EQ(S_OK, InvokeMessageBox(dispatch, L"已注册", L"提示", MB_OKCANCEL, &button));
    EXPECT_EQ(1, button);
    JoinWatcher(watcher);
    dispatch->Release();
    CoFreeUnusedLibraries();
}

} // namespace

TEST(BrimoRegistration, RegisterCreateAndUnregister)
{
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));

    // Wine's regsvr32, per machine.
    ASSERT_EQ(0u, RunRegsvr32(L"/s"));
    ExpectScripts(HKEY_LOCAL_MACHINE, kMachine, true);
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(L"TypeLib\\") + kLibId + L"\\1.0"));
    CreateByNameAndId();
    ASSERT_EQ(0u, RunRegsvr32(L"/u /s"));
    ExpectScripts(HKEY_LOCAL_MACHINE, kMachine, false);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(L"TypeLib\\") + kLibId));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + kClsid));

    // DllInstall: exactly "user" in any case registers for the user; anything else, NULL
    // included, for the machine.
    BrimoDll dll;
    ASSERT_TRUE(dll.Load());
    struct InstallCase {
        const wchar_t* command;
        bool perUser;
    };
    const InstallCase cases[] = {
        {L"USER", true}, {L"user", true}, {L"users", false}, {L"", false}, {nullptr, false}};
    for (const InstallCase& c : cases) {
        const HKEY root = c.perUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        const HKEY other = c.perUser ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
        SCOPED_TRACE(c.command ? c.command : L"(null)");
        ASSERT_EQ(S_OK, dll.install(TRUE, c.command));
        ExpectScripts(root, kMachine, true);
        EXPECT_FALSE(KeyExists(other, std::wstring(kMachine) + L"Brimo.Brimo"));
        ASSERT_EQ(S_OK, dll.install(FALSE, c.command));
        ExpectScripts(root, kMachine, false);
    }

    // DllRegisterServer after a per-user install still registers for the machine.
    ASSERT_EQ(S_OK, dll.install(TRUE, L"user"));
    ASSERT_EQ(S_OK, dll.registerServer());
    ExpectScripts(HKEY_LOCAL_MACHINE, kMachine, true);
    EXPECT_EQ(S_OK, dll.unregisterServer());
    EXPECT_EQ(S_OK, dll.install(FALSE, L"user"));
    ExpectScripts(HKEY_LOCAL_MACHINE, kMachine, false);
    ExpectScripts(HKEY_CURRENT_USER, kMachine, false);

    // Unregistering what is not registered succeeds and changes nothing.
    EXPECT_EQ(S_OK, dll.unregisterServer());
    CoUninitialize();
}
