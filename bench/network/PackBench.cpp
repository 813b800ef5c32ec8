/*
 * Measures how message bodies are encoded and decoded with the BodyItems put and get calls, for a
 * small three-field body and a 100-entry list. Each case is set beside a plain memcpy of the same
 * encoded bytes. It then measures a whole packet built through CSBase, and the framing and
 * dispatch of a 1,000-reply burst fed to ClientWrapper::onRecv. Every body is encoded into the
 * shared g_area, and the encoded length is what Count reports as bytes per iteration. The unpack
 * and memcpy cases first copy those bytes into their own vector, so later writes to g_area do not
 * change what they read.
 */
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "CSBase.h"
#include "ClientWrapper.h"
#include "Pack.h"

namespace {

// One entry of a list reply: an id, a UTF-8 name, a state and a raw signature.
struct Entry {
    int id;
    char name[32];
    short state;
    char sign[64];
};

std::vector<Entry> MakeEntries(int n)
{
    std::vector<Entry> entries(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Entry& e = entries[static_cast<size_t>(i)];
        memset(&e, 0, sizeof e);
        e.id = 100000 + i;
        // For i = 42 this gives "user0042", which fits well inside the 32-byte field.
        snprintf(e.name, sizeof e.name, "user%04d", i);
        e.state = static_cast<short>(i % 4);
        snprintf(e.sign, sizeof e.sign, "signature of entry %d", i);
    }
    return entries;
}

// Writes the count, then each entry's four items in the order GetEntries reads them, then putEnd.
// The chain stops at the first false, leaving *p where the failing put left it.
bool PutEntries(char** p, const char* end, const std::vector<Entry>& entries)
{
    if (!BodyItems::putInt(p, static_cast<int>(entries.size()), end))
        return false;
    for (const Entry& e : entries) {
        if (!BodyItems::putInt(p, e.id, end) || !BodyItems::putUTF8Str(p, e.name, end) ||
            !BodyItems::putShort(p, e.state, end) || !BodyItems::putStr(p, e.sign, end))
            return false;
    }
    return BodyItems::putEnd(p, end);
}

bool GetEntries(const char* p, const char* end, std::vector<Entry>& entries)
{
    int count = 0;
    // A negative count, or one larger than the caller's vector, is rejected before the loop, so
    // entries is never indexed past its size.
    if (!BodyItems::getInt(&count, &p, end) || count < 0 ||
        count > static_cast<int>(entries.size()))
        return false;
    for (int i = 0; i < count; ++i) {
        Entry& e = entries[static_cast<size_t>(i)];
        if (!BodyItems::getInt(&e.id, &p, end) ||
            !BodyItems::getUTF8Str(e.name, &p, sizeof e.name, end) ||
            !BodyItems::getShort(&e.state, &p, end) ||
            !BodyItems::getStr(e.sign, &p, sizeof e.sign, end))
            return false;
    }
    // Only the first count entries are overwritten; any entries after them keep their earlier
    // values.
    return BodyItems::skipToEnd(&p, end);
}

// The small message: a user id, a short text and a state.
bool PutSmall(char** p, const char* end)
{
    return BodyItems::putInt(p, 123456, end) && BodyItems::putUTF8Str(p, "hello", end) &&
           BodyItems::putShort(p, 1, end) && BodyItems::putEnd(p, end);
}

bool GetSmall(const char* p, const char* end)
{
    int id;
    char text[32] = {};
    short state;
    return BodyItems::getInt(&id, &p, end) && BodyItems::getUTF8Str(text, &p, sizeof text, end) &&
           BodyItems::getShort(&state, &p, end) && BodyItems::skipToEnd(&p, end);
}

// The encoders pass g_area.data() + MAX_BODY_LENGTH as the end, so the put calls are bounded by
// that limit and not by the vector's PACKET_SIZE.
std::vector<char> g_area(PACKET_SIZE);

int EncodeSmall()
{
    char* p = g_area.data();
    PutSmall(&p, g_area.data() + MAX_BODY_LENGTH);
    // The length is how far the put calls advanced p, and it becomes the byte count that Count
    // reports.
    return static_cast<int>(p - g_area.data());
}

int EncodeList(const std::vector<Entry>& entries)
{
    char* p = g_area.data();
    PutEntries(&p, g_area.data() + MAX_BODY_LENGTH, entries);
    return static_cast<int>(p - g_area.data());
}

void Count(benchmark::State& state, int bytes)
{
    // Items and bytes per iteration are the same for the pack, unpack and memcpy cases of one
    // body, so their rates compare directly.
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_PackSmall(benchmark::State& state)
{
    int bytes = EncodeSmall();
    for (auto _ : state) {
        // The pointer is reset on each pass, so every iteration encodes from the start of g_area
        // and never runs toward the limit.
        char* p = g_area.data();
        benchmark::DoNotOptimize(PutSmall(&p, g_area.data() + MAX_BODY_LENGTH));
        benchmark::ClobberMemory();
    }
    Count(state, bytes);
}

void BM_UnpackSmall(benchmark::State& state)
{
    int bytes = EncodeSmall();
    // A private copy of the encoded body keeps the decode input fixed even though g_area is
    // shared.
    std::vector<char> body(g_area.begin(), g_area.begin() + bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetSmall(body.data(), body.data() + bytes));
    Count(state, bytes);
}

void BM_MemcpySmall(benchmark::State& state)
{
    int bytes = EncodeSmall();
    std::vector<char> body(g_area.begin(), g_area.begin() + bytes);
    std::vector<char> copy(static_cast<size_t>(bytes));
    for (auto _ : state) {
        memcpy(copy.data(), body.data(), static_cast<size_t>(bytes));
        benchmark::ClobberMemory();
    }
    Count(state, bytes);
}

void BM_PackList100(benchmark::State& state)
{
    std::vector<Entry> entries = MakeEntries(100);
    int bytes = EncodeList(entries);
    for (auto _ : state) {
        char* p = g_area.data();
        benchmark::DoNotOptimize(PutEntries(&p, g_area.data() + MAX_BODY_LENGTH, entries));
        benchmark::ClobberMemory();
    }
    Count(state, bytes);
}

void BM_UnpackList100(benchmark::State& state)
{
    std::vector<Entry> entries = MakeEntries(100);
    int bytes = EncodeList(entries);
    std::vector<char> body(g_area.begin(), g_area.begin() + bytes);
    // Sized to 100 ahead of time so GetEntries' count check passes and the timed loop does no
    // allocating.
    std::vector<Entry> out(100);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetEntries(body.data(), body.data() + bytes, out));
    Count(state, bytes);
}

void BM_MemcpyList100(benchmark::State& state)
{
    std::vector<Entry> entries = MakeEntries(100);
    int bytes = EncodeList(entries);
    std::vector<char> body(g_area.begin(), g_area.begin() + bytes);
    std::vector<char> copy(static_cast<size_t>(bytes));
    for (auto _ : state) {
        memcpy(copy.data(), body.data(), static_cast<size_t>(bytes));
        benchmark::ClobberMemory();
    }
    Count(state, bytes);
}

// A whole small message the way a request builds it: a fresh zero-filled packet buffer.
class SmallMessage : public CSBase {
public:
    // The body is written from beginPack's pointer up to bodyLimit(). A null pointer or a failed
    // put returns failPack(); otherwise endPack(1030, p) finishes the packet.
    bool pack()
    {
        char* p = beginPack();
        if (!p || !PutSmall(&p, bodyLimit()))
            return failPack();
        return endPack(1030, p);
    }
};

void BM_PackSmallMessage(benchmark::State& state)
{
    SmallMessage m;
    m.pack();
    // The length comes from the warm-up pack and is used as the bytes per iteration.
    int bytes = m.sendLength();
    for (auto _ : state)
        benchmark::DoNotOptimize(m.pack());
    Count(state, bytes);
}

// The reply that a burst repeats: 1066 with a user id and a short.
class AuthReply : public CSBase {
public:
    bool pack()
    {
        char* p = beginPack();
        if (!p || !BodyItems::putInt(&p, 7, bodyLimit()) ||
            !BodyItems::putShort(&p, 1, bodyLimit()) || !BodyItems::putEnd(&p, bodyLimit()))
            return failPack();
        return endPack(1066, p);
    }
};

// Packs the reply once and appends its first sendLength() bytes messages times, so 1,000 replies
// form one contiguous buffer.
std::string Burst(int messages)
{
    AuthReply reply;
    reply.pack();
    std::string burst;
    for (int i = 0; i < messages; ++i)
        burst.append(reply.packet, static_cast<size_t>(reply.sendLength()));
    return burst;
}

class CountingUi : public IUiCallback {
public:
    void onRecvData(int, const void*, int) override { ++replies; }
    void onNetEvent(int) override {}
    void onNetError(int, int) override {}
    void onNotify(NOTIFY_UI_TYPE, const void*) override {}
    int replies = 0;
};

// Framing and dispatch of 1,000 small replies handed over as the receive thread reads them, in
// pieces of at most 16382 bytes: the processor time per burst without any socket.
void BM_FrameBurst(benchmark::State& state)
{
    std::string burst = Burst(1000);
    ClientWrapper client;
    CountingUi ui;
    client.setUiCallback(&ui);
    for (auto _ : state)
        for (size_t at = 0; at < burst.size(); at += 16382)
            client.onRecv(burst.data() + at,
                          static_cast<int>(std::min<size_t>(16382, burst.size() - at)));
    // CountingUi counts every onRecvData whatever its command, so exactly 1,000 per iteration is
    // expected.
    if (ui.replies != 1000 * static_cast<int>(state.iterations()))
        state.SkipWithError("replies lost");
    // ui is destroyed before client, so it is detached first.
    client.setUiCallback(nullptr);
    Count(state, static_cast<int>(burst.size()));
}

// The reference: the same bytes copied once.
void BM_MemcpyBurst(benchmark::State& state)
{
    std::string burst = Burst(1000);
    std::vector<char> copy(burst.size());
    for (auto _ : state) {
        memcpy(copy.data(), burst.data(), burst.size());
        benchmark::ClobberMemory();
    }
    Count(state, static_cast<int>(burst.size()));
}

} // namespace

BENCHMARK(BM_PackSmall);
BENCHMARK(BM_UnpackSmall);
BENCHMARK(BM_MemcpySmall);
BENCHMARK(BM_PackList100);
BENCHMARK(BM_UnpackList100);
BENCHMARK(BM_MemcpyList100);
BENCHMARK(BM_PackSmallMessage);
BENCHMARK(BM_FrameBurst);
BENCHMARK(BM_MemcpyBurst);
