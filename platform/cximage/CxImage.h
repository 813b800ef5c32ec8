#pragma once

#include <windows.h>

#include "CxImageApi.h"

// Picture formats the kit decodes. CXIMAGE_FORMAT_UNKNOWN asks the kit to detect the format
// from the data.
enum CXIMAGE_FORMAT : DWORD {
    CXIMAGE_FORMAT_UNKNOWN = 0,
    CXIMAGE_FORMAT_BMP = 1,
    CXIMAGE_FORMAT_GIF = 2,
    CXIMAGE_FORMAT_JPG = 3,
    CXIMAGE_FORMAT_PNG = 4,
    CXIMAGE_FORMAT_ICO = 5,
    CXIMAGE_FORMAT_TIF = 6,
    CXIMAGE_FORMAT_JP2 = 7, // JPEG 2000, boxed file or bare code stream
    CXIMAGE_FORMAT_MNG = 8, // MNG or JNG; the first frame
};

// One picture held as 32-bit BGRA pixels with straight alpha, top row first. An empty object
// (nothing loaded, or a load that failed) is not valid and draws nothing. Constructing one
// allocates nothing, so views can hold arrays of them.
class CXIMAGE_API CxImage {
public:
    // Largest picture the kit holds: a side and the pixel count (a larger picture is refused
    // as damaged or hostile).
    static constexpr long kMaxSide = 16384;
    static constexpr long kMaxPixels = 32L * 1024 * 1024;
    // Largest file or resource read.
    static constexpr DWORD kMaxFileSize = 256UL * 1024 * 1024;

    CxImage();
    CxImage(const CxImage& other);
    CxImage& operator=(const CxImage& other);
    ~CxImage();

    // Loads a file; CXIMAGE_FORMAT_UNKNOWN detects the format. On failure the object is
    // empty and false is returned.
    bool Load(const wchar_t* path, DWORD format = CXIMAGE_FORMAT_UNKNOWN);
    // Loads the resource (name, type) of a module (NULL: the program), by default a PNG of
    // the custom type "PNG".
    bool LoadResource(HMODULE module, LPCWSTR name, LPCWSTR type = L"PNG",
                      DWORD format = CXIMAGE_FORMAT_PNG);
    bool LoadResource(HRSRC resource, DWORD format, HMODULE module);
    // Decodes a picture held in memory.
    bool Decode(const BYTE* data, DWORD size, DWORD format = CXIMAGE_FORMAT_UNKNOWN);
    // Makes a picture of the given size from BGRA pixels with straight alpha (top row
    // first); NULL pixels make it fully transparent.
    bool CreateFromBGRA(long width, long height, const BYTE* pixels);
    // Frees the picture; the object is empty afterwards.
    void Destroy();

    bool IsValid() const { return m_bits != nullptr; }
    long GetWidth() const { return m_width; }
    long GetHeight() const { return m_height; }
    // Format of the last successful load, CXIMAGE_FORMAT_UNKNOWN when empty.
    DWORD GetType() const { return m_type; }
    // Pixel (x, y), y counted from the top; a zero colour outside the picture.
    RGBQUAD GetPixelColor(long x, long y) const;
    // The pixels: width * height BGRA quads with straight alpha, top row first.
    const BYTE* GetBits() const { return m_bits; }

    bool Copy(const CxImage& source);
    // Cuts (left, top, right, bottom), right and bottom exclusive, into dest (NULL: this
    // picture). The rectangle is clipped to the picture; nothing left of it (or an empty
    // picture) makes dest empty and returns false.
    bool Crop(long left, long top, long right, long bottom, CxImage* dest = nullptr) const;
    bool Crop(const RECT& rect, CxImage* dest = nullptr) const;
    // Turns the picture grey in place, keeping its alpha channel.
    bool GrayScale();
    // Writes a grey copy (alpha kept) into dest, leaving this picture as it is.
    bool GrayScale(CxImage* dest) const;

    // Draws at (x, y) with per-pixel alpha, honouring the clip region of hdc. A size of -1
    // takes the picture's own; any other size stretches the picture to it, with smooth
    // resampling when asked (else nearest pixel). An empty picture draws nothing and
    // answers false.
    bool Draw(HDC hdc, long x, long y, long cx = -1, long cy = -1, bool smooth = false) const;
    bool Draw(HDC hdc, const RECT& rect, bool smooth = false) const;

private:
    void Adopt(BYTE* bits, long width, long height, DWORD type);
    const BYTE* Premultiplied() const;
    void DropCache();

    BYTE* m_bits;        // straight BGRA, owned
    mutable BYTE* m_pre; // premultiplied copy for drawing, made on the first draw
    long m_width;
    long m_height;
    DWORD m_type;
};
