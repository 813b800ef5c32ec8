/*
 * Converts between readable hex dumps and byte strings. B parses runs of hex digits separated by
 * any other character, and Hex prints bytes as upper-case pairs separated by spaces.
 */
#pragma once

#include <cstdio>
#include <string>

// "03 00 00 01 02" <-> the bytes, so tables of wire bytes read like a dump.
inline std::string B(const char* hex)
{
    std::string out;
    unsigned value = 0;
    int digits = 0;
    for (const char* p = hex;; ++p) {
        char c = *p;
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d >= 0) {
            value = value * 16 + static_cast<unsigned>(d);
            ++digits;
            continue;
        }
        // Any non-hex character ends a byte; longer runs keep only the low 8 bits, so "123" gives
        // 0x23.
        if (digits) {
            out.push_back(static_cast<char>(value));
            value = 0;
            digits = 0;
        }
        if (!c)
            return out;
    }
}

inline std::string Hex(const std::string& bytes)
{
    std::string out;
    char cell[4];
    for (unsigned char c : bytes) {
        // Four bytes hold the space, two digits and the NUL.
        snprintf(cell, sizeof cell, out.empty() ? "%02X" : " %02X", c);
        out += cell;
    }
    return out;
}
