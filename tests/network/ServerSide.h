#pragma once

// What the network tests share: a recorder of every report to the user interface, a login
// record, and server messages built as the main server frames them.
#include <winsock2.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "Bytes.h"
#include "IUiCallback.h"
#include "LoginMessages.h"

namespace kvtest {

using Clock = std::chrono::steady_clock;

struct Report {
    std::string text;
    DWORD thread;
};

// The user interface's side: every report as a line, with the thread it came on.
class UiRecorder : public IUiCallback {
public:
    void onRecvData(int command, const void* record, int size) override
    {
        std::string text = "recv " + std::to_string(command) + " " + std::to_string(size);
        if (command == 1012 && size == sizeof(__tagLoginResp))
            text += " uid " + std::to_string(static_cast<const __tagLoginResp*>(record)->nUserId);
        add(text);
    }
    void onNetEvent(int code) override { add("event " + std::to_string(code)); }
    void onNetError(int code, int command) override
    {
        add("error " + std::to_string(code) + " " + std::to_string(command));
    }
    void onNotify(NOTIFY_UI_TYPE type, const void* info) override
    {
        add("notify " + std::to_string(type) + " " +
            std::to_string(reinterpret_cast<intptr_t>(info)));
    }

    bool waitFor(const std::string& text, int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms),
                                  [&] { return countLocked(text) > 0; });
    }
    int count(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return countLocked(text);
    }
    // Waits for a report that begins with start ("notify 9 " for a loss of any code).
    bool waitForStart(const std::string& start, int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            for (const Report& r : m_reports)
                if (r.text.compare(0, start.size(), start) == 0)
                    return true;
            return false;
        });
    }
    std::vector<Report> reports()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }
    std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (const Report& r : reports())
            out.push_back(r.text);
        return out;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.clear();
    }

private:
    void add(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.push_back({text, GetCurrentThreadId()});
        m_changed.notify_all();
    }
    int countLocked(const std::string& text)
    {
        int n = 0;
        for (const Report& r : m_reports)
            n += r.text == text;
        return n;
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Report> m_reports;
};

// A login record with room for its last text.
struct LoginRecord {
    alignas(__tagLoginReq) char storage[sizeof(__tagLoginReq) + 16];
    __tagLoginReq& req = *reinterpret_cast<__tagLoginReq*>(storage);
};

inline void FillLogin(LoginRecord& r)
{
    memset(r.storage, 0, sizeof r.storage);
    strcpy(r.req.szUserName, "alice");
    strcpy(r.req.szPassword, "secret");
    r.req.nClientType = 1;
    strcpy(r.req.szVersion, "5.3.0");
    r.req.nLoginState = 2;
    strcpy(r.req.szExtra, "pc");
}

inline const char* const kLoginPacket =
    "C7 3D FB F0 00 00 00 30 00 00 03 F3 00 00 C4 7C 00 00 00 00 "
    "06 00 00 00 06 61 6C 69 63 65 00 "
    "06 00 00 00 06 73 65 63 72 65 74 "
    "03 00 00 00 01 "
    "06 00 00 00 05 35 2E 33 2E 30 "
    "02 00 02 "
    "06 00 00 00 02 70 63 "
    "7F";

inline std::string Message(int command, const std::string& body, uint32_t result = 0,
                           uint32_t magic = 0xC73DFBF0)
{
    std::string out;
    uint32_t words[5] = {htonl(magic), htonl(static_cast<uint32_t>(body.size())),
                         htonl(static_cast<uint32_t>(command)), htonl(50300), htonl(result)};
    out.append(reinterpret_cast<const char*>(words), sizeof words);
    return out + body;
}

// A login reply with the given user id.
inline std::string LoginReply(int uid)
{
    char id[16];
    snprintf(id, sizeof id, "03 %02X %02X %02X %02X", (uid >> 24) & 0xFF, (uid >> 16) & 0xFF,
             (uid >> 8) & 0xFF, uid & 0xFF);
    return Message(1012, B(id) + B("06 00 00 00 04 62 6F 62 00 06 00 00 00 00 03 00 00 00 01 "
                                   "06 00 00 00 00 03 00 00 00 02 7F"));
}

// Items of bodies built in code.
inline std::string Int(int v)
{
    char cell[32];
    snprintf(cell, sizeof cell, "03 %02X %02X %02X %02X", (v >> 24) & 0xFF, (v >> 16) & 0xFF,
             (v >> 8) & 0xFF, v & 0xFF);
    return B(cell);
}
inline std::string Short(int v)
{
    char cell[16];
    snprintf(cell, sizeof cell, "02 %02X %02X", (v >> 8) & 0xFF, v & 0xFF);
    return B(cell);
}
// A string item of the text's bytes, its NUL included when nul is set (as UTF-8 text travels).
inline std::string Str(const std::string& text, bool nul = true)
{
    std::string bytes = text;
    if (nul)
        bytes.push_back('\0');
    uint32_t count = htonl(static_cast<uint32_t>(bytes.size()));
    return "\x06" + std::string(reinterpret_cast<const char*>(&count), 4) + bytes;
}
inline const std::string kEnd = B("7F");

// Where the decoder fuzzer gathers the messages of the test tables as its seeds: every whole
// message (or run of arrivals) that a table hands to a decoder or a connection passes here.
// NULL in the test programs.
inline void (*g_seedSink)(const std::string& bytes) = nullptr;
inline void OfferSeed(const std::string& bytes)
{
    if (g_seedSink)
        g_seedSink(bytes);
}

} // namespace kvtest
