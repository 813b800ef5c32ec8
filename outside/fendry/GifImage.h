#pragma once

#include <windows.h>

#include "CritSec.h"
#include "FendryApi.h"

namespace Gdiplus {
class Image;
}
struct IStream;

// A GIF picture with its frames and their delays, decoded through GDI+. The file is read into
// memory, so it is not kept open. Calls on one object are serialised.
class FENDRY_API CGifImage {
public:
    // Delay used for frames that give none (or 10 ms or less), as browsers do.
    enum { DEFAULT_DELAY = 100 };

    CGifImage();
    ~CGifImage();
    CGifImage(const CGifImage&) = delete;
    CGifImage& operator=(const CGifImage&) = delete;

    // Nonzero when the file was read and decoded; a failed load leaves the object empty.
    int LoadFromFile(const wchar_t* path);
    // Nonzero for more than one frame.
    int IsAnimatedGif();
    unsigned int GetFrameCount();
    // The frame's delay in milliseconds; 0 for a frame that does not exist.
    int GetFrameDelay(int frame);
    int GetWidth();
    int GetHeight();
    // Draws the frame stretched into rect; nonzero when drawn.
    int Draw(HDC dc, const RECT& rect, int frame);

private:
    void Clear();

    CCritSec m_lock;
    IStream* m_stream;
    Gdiplus::Image* m_image;
    unsigned int m_frameCount;
    int* m_delays;
    int m_width;
    int m_height;
};
