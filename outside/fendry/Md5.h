#pragma once

#include <cstdint>

#include "FendryApi.h"

// MD5 digest in steps, for data that does not sit in memory at once.
class FENDRY_API CMd5 {
public:
    CMd5();
    void Update(const void* data, size_t length);
    // The 16-byte digest; the object starts over afterwards.
    void Final(unsigned char digest[16]);

private:
    void Transform(const unsigned char block[64]);

    uint32_t m_state[4];
    uint64_t m_length;
    unsigned char m_buffer[64];
};

// The MD5 digest of length bytes as 32 lowercase hex digits, NUL-terminated, into a 34-byte
// area whose last byte is zeroed too. NULL data with a positive length, or a negative length,
// leaves the area zeroed.
FENDRY_API void MD5_32(const void* data, int length, char* out);
