// MNG and JNG through libmng: the picture shown first (the whole of a still JNG or
// single-frame MNG), composed onto a transparent BGRA canvas.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <libmng.h>

#include "CxImageCodecs.h"

namespace cximage_codec {

namespace {

// Per-decode state the callbacks share, reached through the user pointer given to mng_initialize:
// the input and read position, the canvas made by Header, whether Refresh ran, and the made-up
// clock.
struct Session {
    const uint8_t* data;
    size_t size;
    size_t pos;
    uint8_t* canvas;
    mng_uint32 width;
    mng_uint32 height;
    bool shown;
    mng_uint32 ticks;
};

Session* Of(mng_handle h)
{
    return static_cast<Session*>(mng_get_userdata(h));
}

// Hands libmng zero-filled blocks.
mng_ptr MNG_DECL Alloc(mng_size_t n)
{
    return calloc(1, n);
}

void MNG_DECL Free(mng_ptr p, mng_size_t)
{
    free(p);
}

mng_bool MNG_DECL Open(mng_handle)
{
    return MNG_TRUE;
}

mng_bool MNG_DECL CloseStream(mng_handle)
{
    return MNG_TRUE;
}

// Gives at most n bytes from pos; at the end it gives 0 bytes and still succeeds. Example: size
// 100, pos 90, n 32 copies 10.
mng_bool MNG_DECL ReadData(mng_handle h, mng_ptr buffer, mng_uint32 n, mng_uint32p got)
{
    Session* s = Of(h);
    size_t left = s->size - s->pos;
    size_t take = n < left ? n : left;
    memcpy(buffer, s->data + s->pos, take);
    s->pos += take;
    *got = mng_uint32(take);
    return MNG_TRUE;
}

mng_bool MNG_DECL Header(mng_handle h, mng_uint32 width, mng_uint32 height)
{
    Session* s = Of(h);
    // A second header is refused, so the canvas is never replaced; calloc leaves any pixel libmng
    // never draws fully transparent.
    if (s->canvas || !SizeAllowed(width, height))
        return MNG_FALSE;
    s->canvas = static_cast<uint8_t*>(calloc(size_t(width) * size_t(height), 4));
    if (!s->canvas)
        return MNG_FALSE;
    s->width = width;
    s->height = height;
    // BGRA8 makes libmng write rows in the same BGRA layout the other decoders produce.
    return mng_set_canvasstyle(h, MNG_CANVAS_BGRA8) == MNG_NOERROR ? MNG_TRUE : MNG_FALSE;
}

mng_ptr MNG_DECL CanvasLine(mng_handle h, mng_uint32 line)
{
    Session* s = Of(h);
    // Before a canvas exists, or for a row past the bottom, libmng gets a null row.
    if (!s->canvas || line >= s->height)
        return nullptr;
    return s->canvas + size_t(line) * size_t(s->width) * 4;
}

mng_bool MNG_DECL Refresh(mng_handle h, mng_uint32, mng_uint32, mng_uint32, mng_uint32)
{
    // Records that something was drawn; DecodeMng refuses a stream that never refreshed.
    Of(h)->shown = true;
    return MNG_TRUE;
}

mng_uint32 MNG_DECL Ticks(mng_handle h)
{
    // A clock that moves on each question, so frame delays never stall the first frame.
    return Of(h)->ticks += 10;
}

mng_bool MNG_DECL Timer(mng_handle, mng_uint32)
{
    // Accepts any timer request without waiting.
    return MNG_TRUE;
}

mng_bool MNG_DECL Error(mng_handle, mng_int32, mng_int8, mng_chunkid, mng_uint32, mng_int32,
                        mng_int32, mng_pchar)
{
    return MNG_FALSE;
}

} // namespace

bool DecodeMng(const uint8_t* data, size_t size, Raster& out)
{
    static const uint8_t kMng[] = {0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static const uint8_t kJng[] = {0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size < 8 || (memcmp(data, kMng, 8) != 0 && memcmp(data, kJng, 8) != 0))
        return false;
    Session s = {data, size, 0, nullptr, 0, 0, false, 0};
    // s is the user data of h, so it must outlive h; mng_cleanup runs before the function returns.
    mng_handle h = mng_initialize(&s, Alloc, Free, MNG_NULL);
    if (!h)
        return false;
    bool ok = mng_setcb_openstream(h, Open) == MNG_NOERROR &&
              mng_setcb_closestream(h, CloseStream) == MNG_NOERROR &&
              mng_setcb_readdata(h, ReadData) == MNG_NOERROR &&
              mng_setcb_processheader(h, Header) == MNG_NOERROR &&
              mng_setcb_getcanvasline(h, CanvasLine) == MNG_NOERROR &&
              mng_setcb_refresh(h, Refresh) == MNG_NOERROR &&
              mng_setcb_gettickcount(h, Ticks) == MNG_NOERROR &&
              mng_setcb_settimer(h, Timer) == MNG_NOERROR &&
              mng_setcb_errorproc(h, Error) == MNG_NOERROR;
    if (ok) {
        // Reads and displays until the stream ends, fails or asks for a timer.
        mng_retcode rc = mng_readdisplay(h);
        // An animation stops after its first frame asking for a timer: that frame is ours.
        ok = (rc == MNG_NOERROR || rc == MNG_NEEDTIMERWAIT) && s.canvas && s.shown;
    }
    // The canvas came from calloc in Header, not from libmng's allocator, so it outlives the
    // cleanup and either goes to out or is freed.
    mng_cleanup(&h);
    if (!ok) {
        free(s.canvas);
        return false;
    }
    out.bits = s.canvas;
    out.width = long(s.width);
    out.height = long(s.height);
    return true;
}

} // namespace cximage_codec
