/*
 * Decodes a GIF through GDI+ from an in-memory copy of its file and answers frame, delay and size
 * questions about it. LoadFromFile starts GDI+ once per process, reads the file into a stream that
 * owns its memory, builds the Image from it and fills the per-frame delay table. Clear releases
 * all of it and also ends any failed load. Every public call takes m_lock, which is recursive, so
 * Clear can run inside LoadFromFile.
 */
#include "GifImage.h"

#include <gdiplus.h>
#include <objidl.h>

#include <cstdlib>
#include <cstring>

namespace {

// GDI+ is normally running in the program already; a start of our own keeps it running for
// as long as the library is in use.
BOOL CALLBACK StartGdiplus(PINIT_ONCE, PVOID, PVOID*)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
}

bool EnsureGdiplus()
{
    static INIT_ONCE once = INIT_ONCE_STATIC_INIT;
    // If the start fails, the once-object stays uninitialised and the next load tries again.
    return InitOnceExecuteOnce(&once, StartGdiplus, nullptr, nullptr) != FALSE;
}

// The whole file as a stream in memory; NULL when it cannot be read.
IStream* ReadFileStream(const wchar_t* path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    LARGE_INTEGER size;
    IStream* stream = nullptr;
    // Empty files and files of 256 MiB or more are refused.
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < 256 * 1024 * 1024) {
        DWORD length = static_cast<DWORD>(size.QuadPart);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, length);
        if (memory) {
            void* bytes = GlobalLock(memory);
            DWORD read = 0;
            bool ok = bytes && ReadFile(file, bytes, length, &read, nullptr) && read == length;
            if (bytes)
                GlobalUnlock(memory);
            // With TRUE the stream frees the memory when released; only when no stream was made is
            // it freed here.
            if (!ok || FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
                stream = nullptr;
                GlobalFree(memory);
            }
        }
    }
    CloseHandle(file);
    return stream;
}

} // namespace

CGifImage::CGifImage()
    : m_stream(nullptr), m_image(nullptr), m_frameCount(0), m_delays(nullptr), m_width(0),
      m_height(0)
{
}

CGifImage::~CGifImage()
{
    Clear();
}

void CGifImage::Clear()
{
    // The image is deleted before the stream is released, because GDI+ reads from the stream for
    // as long as the image lives.
    delete m_image;
    m_image = nullptr;
    if (m_stream) {
        m_stream->Release();
        m_stream = nullptr;
    }
    free(m_delays);
    m_delays = nullptr;
    m_frameCount = 0;
    m_width = 0;
    m_height = 0;
}

int CGifImage::LoadFromFile(const wchar_t* path)
{
    CAutoLock hold(&m_lock);
    // Clearing before the checks also drops the previous picture when path is empty.
    Clear();
    if (!path || !path[0] || !EnsureGdiplus())
        return 0;
    m_stream = ReadFileStream(path);
    if (!m_stream)
        return 0;
    m_image = Gdiplus::Image::FromStream(m_stream);
    if (!m_image || m_image->GetLastStatus() != Gdiplus::Ok) {
        Clear();
        return 0;
    }
    GUID format;
    if (m_image->GetRawFormat(&format) != Gdiplus::Ok || format != Gdiplus::ImageFormatGIF) {
        Clear();
        return 0;
    }
    m_width = static_cast<int>(m_image->GetWidth());
    m_height = static_cast<int>(m_image->GetHeight());
    m_frameCount = m_image->GetFrameCount(&Gdiplus::FrameDimensionTime);
    // A picture without time frames still counts as one frame, so index 0 can be drawn.
    if (m_frameCount == 0)
        m_frameCount = 1;
    m_delays = static_cast<int*>(calloc(m_frameCount, sizeof(int)));
    if (!m_delays) {
        Clear();
        return 0;
    }
    // Delays are stored in hundredths of a second, one LONG per frame.
    UINT size = m_image->GetPropertyItemSize(PropertyTagFrameDelay);
    // A size below one PropertyItem means the file has no delay property, and the table then stays
    // all zero.
    if (size >= sizeof(Gdiplus::PropertyItem)) {
        auto* item = static_cast<Gdiplus::PropertyItem*>(malloc(size));
        if (item && m_image->GetPropertyItem(PropertyTagFrameDelay, size, item) == Gdiplus::Ok &&
            item->value) {
            UINT count = item->length / sizeof(LONG);
            const LONG* values = static_cast<const LONG*>(item->value);
            // Each value is in hundredths of a second, so 5 becomes 50 ms. Zero or negative values
            // stay 0, as do frames past the listed values.
            for (UINT i = 0; i < count && i < m_frameCount; ++i)
                m_delays[i] = values[i] > 0 ? static_cast<int>(values[i]) * 10 : 0;
        }
        free(item);
    }
    for (UINT i = 0; i < m_frameCount; ++i) {
        // Anything of 10 ms or less becomes DEFAULT_DELAY, 100 ms; for example, a stored 1 gives
        // 10 ms and is replaced.
        if (m_delays[i] <= 10)
            m_delays[i] = DEFAULT_DELAY;
    }
    return 1;
}

int CGifImage::IsAnimatedGif()
{
    CAutoLock hold(&m_lock);
    return m_frameCount > 1;
}

unsigned int CGifImage::GetFrameCount()
{
    CAutoLock hold(&m_lock);
    return m_frameCount;
}

int CGifImage::GetFrameDelay(int frame)
{
    CAutoLock hold(&m_lock);
    if (frame < 0 || static_cast<unsigned int>(frame) >= m_frameCount)
        return 0;
    return m_delays[frame];
}

int CGifImage::GetWidth()
{
    CAutoLock hold(&m_lock);
    return m_width;
}

int CGifImage::GetHeight()
{
    CAutoLock hold(&m_lock);
    return m_height;
}

int CGifImage::Draw(HDC dc, const RECT& rect, int frame)
{
    CAutoLock hold(&m_lock);
    if (!dc || !m_image || frame < 0 || static_cast<unsigned int>(frame) >= m_frameCount)
        return 0;
    // A single-frame image is drawn as it is, without selecting a frame.
    if (m_frameCount > 1 && m_image->SelectActiveFrame(&Gdiplus::FrameDimensionTime,
                                                       static_cast<UINT>(frame)) != Gdiplus::Ok)
        return 0;
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Status status = graphics.DrawImage(
        m_image, static_cast<INT>(rect.left), static_cast<INT>(rect.top),
        static_cast<INT>(rect.right - rect.left), static_cast<INT>(rect.bottom - rect.top));
    return status == Gdiplus::Ok;
}
