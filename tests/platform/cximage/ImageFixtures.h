#pragma once

// Small pictures in every format the image kit reads, made by the tests themselves: with the
// format libraries where they can write, else as bytes.
#include <cstdint>
#include <functional>
#include <string>

#include "PngFixture.h"

namespace kvtest {

using PixelFn = std::function<Rgba(int, int)>;

std::string EncodeBmp24(int width, int height, const PixelFn& pixel);
// An icon with one 32-bit frame per size given (each w x w), pixel(x, y, size).
std::string EncodeIco32(std::initializer_list<int> sizes,
                        const std::function<Rgba(int, int, int)>& pixel);
// A GIF of at most four colours; palette index per pixel; index `transparent` (or -1) clear.
std::string EncodeGif(int width, int height, const Rgba palette[4], int transparent,
                      const std::function<int(int, int)>& index);
std::string EncodeJpeg(int width, int height, const PixelFn& pixel, int quality = 95);
// RGBA with unassociated alpha, deflate-compressed.
bool WriteTiff(const std::wstring& path, int width, int height, const PixelFn& pixel);
// Lossless JPEG 2000, RGB; boxed (.jp2) or a bare code stream.
std::string EncodeJpeg2000(int width, int height, const PixelFn& pixel, bool boxed);
// A one-frame MNG that holds a PNG, and a JNG that holds a JPEG.
std::string EncodeMng(int width, int height, const PixelFn& pixel);
std::string EncodeJng(int width, int height, const PixelFn& pixel);

// A PNG chunk with its length and CRC.
std::string PngChunk(const char tag[4], const std::string& body);
void PutBe32(std::string& s, size_t at, uint32_t v);
std::string Be32(uint32_t v);

} // namespace kvtest
