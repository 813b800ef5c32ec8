/*
 * Starts the exit probe as a child process aimed at a loopback peer's port, waits until the peer
 * has accepted its connection, then requires the child to end by itself within fifteen seconds
 * with exit code 0.
 */
#include <winsock2.h>
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "LoopbackPeer.h"
#include "PngFixture.h"

namespace {

// A process that ends while the library's connection threads run exits promptly and cleanly.
TEST(NordalExit, ProcessEndsWithConnectionThreadsRunning)
{
    kvtest::LoopbackPeer peer;
    std::wstring command =
        L"\"" + kvtest::ProgramDir() + L"nordal_exit_probe.exe\" " + std::to_wstring(peer.port());
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &si, &pi));
    EXPECT_TRUE(peer.WaitForConnections(1, 10000));
    DWORD waited = WaitForSingleObject(pi.hProcess, 15000);
    EXPECT_EQ(WAIT_OBJECT_0, waited);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(0u, code);
    // A child still running after the wait is killed, so a failed run never leaves the probe
    // behind.
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

} // namespace
