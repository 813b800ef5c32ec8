/*
 * Checks that an exported class, built in a buffer of exactly its published size, writes neither
 * past that size nor into the published tail padding. GuardedBuffer places the bytes so that they
 * end right before a no-access page. ExpectFitsPublishedSize fills the file-level globals with the
 * current row and buffer, installs ReportOverrun first in the vectored handler chain for the
 * duration of the build call, and then scans the tail for bytes that no longer hold kLeftover. The
 * globals are plain statics, so only one check can run at a time.
 */
#include "GuardedBuffer.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace kvtest {

namespace {

// The object being built and the page past its end; a fault there ends the test at once with
// the offset touched, instead of leaving the process to the crash handler.
const ClassSizeRow* g_row;
const BYTE* g_data;
const BYTE* g_guard;
size_t g_guardSize;

LONG CALLBACK ReportOverrun(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record->NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    // For an access violation, ExceptionInformation[1] is the faulting address, and
    // ExceptionInformation[0] is nonzero for a write.
    auto* at = reinterpret_cast<const BYTE*>(record->ExceptionInformation[1]);
    // Faults outside the guard page are passed on to the other handlers.
    if (at < g_guard || at >= g_guard + g_guardSize)
        return EXCEPTION_CONTINUE_SEARCH;
    std::fprintf(stderr, "%s: %s at offset %u of an object published as %u bytes\n", g_row->cls,
                 record->ExceptionInformation[0] ? "write" : "read",
                 static_cast<unsigned>(at - g_data), static_cast<unsigned>(g_row->published));
    std::fflush(stderr);
    // The process ends here with exit code 3, after the report has been flushed.
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

GuardedBuffer::GuardedBuffer(size_t size)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    // The size is rounded up to whole pages. For size 100 and 4096-byte pages, span is 4096 and
    // 8192 bytes are allocated, the guard starts at 4096 and the data at 3996.
    const size_t span = (size + page - 1) / page * page;
    m_base = static_cast<BYTE*>(
        VirtualAlloc(nullptr, span + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!m_base)
        return;
    DWORD old = 0;
    // If protection fails, m_data stays null, and Data() reports that.
    if (!VirtualProtect(m_base + span, page, PAGE_NOACCESS, &old))
        return;
    // Leftovers rather than zeros, as in memory a caller has just allocated.
    FillMemory(m_base, span, kLeftover);
    m_guard = m_base + span;
    m_guardSize = page;
    // The data sits at the end of the span, so its last byte lies right before the guard.
    m_data = m_guard - size;
}

GuardedBuffer::~GuardedBuffer()
{
    if (m_base)
        VirtualFree(m_base, 0, MEM_RELEASE);
}

void ExpectFitsPublishedSize(const ClassSizeRow& row)
{
    EXPECT_EQ(row.ours, row.published) << row.cls << ": our size against the published one";
    GuardedBuffer buffer(row.published);
    ASSERT_NE(buffer.Data(), nullptr);
    g_row = &row;
    g_data = static_cast<const BYTE*>(buffer.Data());
    g_guard = buffer.Guard();
    g_guardSize = buffer.GuardSize();
    // First = 1 puts this handler ahead of any handler already installed.
    void* handler = AddVectoredExceptionHandler(1, ReportOverrun);
    row.build(buffer.Data());
    RemoveVectoredExceptionHandler(handler);
    size_t written = 0;
    size_t first = 0;
    for (size_t at = row.publishedEnd; at < row.published; ++at)
        if (g_data[at] != kLeftover && written++ == 0)
            first = at;
    EXPECT_EQ(written, 0u) << row.cls << ": written from offset " << first
                           << ", in the tail padding after the published members (they end at "
                           << row.publishedEnd << " of " << row.published << ")";
}

} // namespace kvtest
