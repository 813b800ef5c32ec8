/*
 * Keeps the held bytes in one heap area, m_length of them from m_start. consume only advances
 * m_start; append first slides the held bytes to the front, then grows the area in fixed steps
 * bounded by m_limit before copying.
 */
#include "MyBuffer.h"

#include <cstring>
#include <new>

MyBuffer::MyBuffer(int limit)
    : m_data(new char[INITIAL_CAPACITY]), m_capacity(INITIAL_CAPACITY), m_length(0),
      m_limit(limit > MAX_CAPACITY ? limit : MAX_CAPACITY)
{
}

MyBuffer::~MyBuffer()
{
    delete[] m_data;
}

int MyBuffer::append(const char* bytes, int count)
{
    if (!bytes || count <= 0)
        return -1;
    if (m_start > 0) {
        memmove(m_data, m_data + m_start, static_cast<size_t>(m_length));
        m_start = 0;
    }
    if (count > m_capacity - m_length) {
        if (count > m_limit)
            return -1;
        int needed = m_length + count;
        int grown;
        // E.g. 8000 held plus 200 new in an 8092 area: needed 8200 picks MIDDLE_CAPACITY.
        if (needed < MIDDLE_CAPACITY)
            grown = MIDDLE_CAPACITY;
        else if (needed < MAX_CAPACITY)
            grown = MAX_CAPACITY;
        else if (m_limit > MAX_CAPACITY && needed <= m_limit)
            grown = m_limit;
        else
            return -1;
        // nothrow lets a failed allocation return -2 with the old area and its bytes untouched.
        char* area = new (std::nothrow) char[grown];
        if (!area)
            return -2;
        memcpy(area, m_data, static_cast<size_t>(m_length));
        delete[] m_data;
        m_data = area;
        m_capacity = grown;
    }
    memcpy(m_data + m_length, bytes, static_cast<size_t>(count));
    m_length += count;
    return count;
}

void MyBuffer::clear()
{
    memset(m_data, 0, static_cast<size_t>(m_capacity));
    m_length = 0;
    m_start = 0;
}

void MyBuffer::consume(int count)
{
    if (count <= 0)
        return;
    if (count >= m_length) {
        m_length = 0;
        m_start = 0;
        return;
    }
    m_start += count;
    m_length -= count;
}
