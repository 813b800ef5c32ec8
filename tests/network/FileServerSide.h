#pragma once

// The file server's side of a file transfer, as the tests and the benchmark play it: its
// messages carry 16-bit header fields, and the pieces it relays carry their bytes as a string
// item.
#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "ServerSide.h"

namespace kvtest {

// A file-server message: body length in bytes 4-5, command in 8-9, return code in 16-17.
inline std::string FileServerMessage(int command, const std::string& body, int result = 0)
{
    std::string head(HEAD_SIZE, '\0');
    const unsigned char magic[4] = {0xC7, 0x3D, 0xFB, 0xF0};
    head.replace(0, 4, reinterpret_cast<const char*>(magic), 4);
    auto put16 = [&](int at, unsigned value) {
        head[at] = static_cast<char>((value >> 8) & 0xFF);
        head[at + 1] = static_cast<char>(value & 0xFF);
    };
    put16(4, static_cast<unsigned>(body.size()));
    put16(8, static_cast<unsigned>(command));
    put16(16, static_cast<unsigned>(result));
    return head + body;
}

// The login answer 1102: the key and the transfer number.
inline std::string FileServerLogin(const std::string& key, int number)
{
    return FileServerMessage(1102, Str(key, false) + Int(number));
}

// A relayed piece 1103: the bytes as a string item.
inline std::string FileServerPiece(int number, int offset, const std::string& bytes)
{
    return FileServerMessage(1103, Int(number) + Int(offset) +
                                       Short(static_cast<int>(bytes.size())) + Str(bytes, false));
}

// A piece as the sending client packs it: the bytes as a binary item.
inline std::string ClientPiece(int number, int offset, const std::string& bytes)
{
    uint32_t count = htonl(static_cast<uint32_t>(bytes.size()));
    return Message(1103, Int(number) + Int(offset) + Short(static_cast<int>(bytes.size())) +
                             "\x07" + std::string(reinterpret_cast<const char*>(&count), 4) +
                             bytes);
}

} // namespace kvtest
