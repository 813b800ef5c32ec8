#include "GuardedBuffer.h"

#include <gtest/gtest.h>

namespace kvtest {

GuardedBuffer::GuardedBuffer(size_t size)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const size_t page = info.dwPageSize;
    const size_t span = (size + page - 1) / page * page;
    m_base = static_cast<BYTE*>(
        VirtualAlloc(nullptr, span + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!m_base)
        return;
    DWORD old = 0;
    if (!VirtualProtect(m_base + span, page, PAGE_NOACCESS, &old))
        return;
    // Leftovers rather than zeros, as in memory a caller has just allocated.
    FillMemory(m_base, span, 0xA5);
    m_data = m_base + span - size;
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
    row.build(buffer.Data());
}

} // namespace kvtest
