#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kvtest {

struct Rgba {
    uint8_t r, g, b, a;
};

// Writes a 32-bit RGBA PNG whose pixel (x, y) is pixel(x, y).
bool WritePng(const std::wstring& path, int width, int height,
              const std::function<Rgba(int, int)>& pixel);

// The coordinate picture: pixel (x, y) has red x, green y, blue `blue` and alpha `alpha`, so a
// probe of a drawing tells which source pixel landed there.
bool WriteCoordinatePng(const std::wstring& path, int width, int height, uint8_t blue = 0x80,
                        uint8_t alpha = 0xFF);

// Encodes to memory (for resource-like fixtures).
std::string EncodePng(int width, int height, const std::function<Rgba(int, int)>& pixel);

// Folder of the running test program (with a trailing backslash), and a fresh scratch folder
// below the temporary folder (removed at exit is not needed: each run overwrites).
std::wstring ProgramDir();
std::wstring ScratchDir(const wchar_t* name);

bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
std::string ReadFileBytes(const std::wstring& path);

} // namespace kvtest
