#pragma once

// Decoders of the image kit, one per format family. Each takes the whole file in memory and
// on success hands back a malloc'd block of width * height BGRA quads with straight alpha,
// top row first; on failure it returns false and leaves nothing allocated. No decoder prints
// or aborts on damaged input.
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "CxImage.h"

namespace cximage_codec {

struct Raster {
    uint8_t* bits = nullptr;
    long width = 0;
    long height = 0;
};

// Largest block a decoder may ask for in one piece.
constexpr size_t kMaxRasterBytes = size_t(CxImage::kMaxPixels) * 4;

// True when a picture of this size may be held (sides and pixel count within the kit's caps).
bool SizeAllowed(uint64_t width, uint64_t height);
// malloc'd width * height * 4 bytes after SizeAllowed, or NULL.
uint8_t* AllocRaster(long width, long height);

bool DecodePng(const uint8_t* data, size_t size, Raster& out);
bool DecodeJpeg(const uint8_t* data, size_t size, Raster& out);
bool DecodeTiff(const uint8_t* data, size_t size, Raster& out);
bool DecodeJpeg2000(const uint8_t* data, size_t size, Raster& out);
bool DecodeMng(const uint8_t* data, size_t size, Raster& out);
// BMP, ICO and GIF through the system's imaging component.
bool DecodeBmp(const uint8_t* data, size_t size, Raster& out);
bool DecodeIco(const uint8_t* data, size_t size, Raster& out);
bool DecodeGif(const uint8_t* data, size_t size, Raster& out);

} // namespace cximage_codec
