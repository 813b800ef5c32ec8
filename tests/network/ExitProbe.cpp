#include <winsock2.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "LoginMessages.h"
#include "NetHelper.h"

// Logs in through the library to the port on its command line, lets the connection threads
// run, then ends the process with them still running.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    alignas(__tagLoginReq) char storage[sizeof(__tagLoginReq) + 4] = {};
    auto* request = reinterpret_cast<__tagLoginReq*>(storage);
    strcpy(request->szUserName, "probe");
    NetHelper& net = NetHelper::Instance();
    net.login("127.0.0.1", static_cast<unsigned short>(atoi(argv[1])), nullptr, request);
    Sleep(500);
    return 0;
}
