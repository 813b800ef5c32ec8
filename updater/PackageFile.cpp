#include "PackageFile.h"

#include <algorithm>
#include <cstring>

namespace {

// Each write under Windows costs a system call whatever its size, and libcurl hands over at
// most 16 KB at a time. A quarter megabyte cuts the calls sixteenfold and still stays in the
// processor's cache, which a larger buffer does not (measured: 4 MB was slower than 256 KB).
const size_t kGatherSize = 256 * 1024;

} // namespace

CPackageFile::CPackageFile() : m_hFile(INVALID_HANDLE_VALUE), m_nGathered(0), m_nOnDisk(0) {}

CPackageFile::~CPackageFile()
{
    Close();
}

bool CPackageFile::Create(const char* path)
{
    Close();
    m_hFile = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    m_nGathered = 0;
    m_nOnDisk = 0;
    if (m_hFile == INVALID_HANDLE_VALUE)
        return false;
    m_buffer.resize(kGatherSize);
    return true;
}

bool CPackageFile::Append(const void* data, size_t size)
{
    if (m_hFile == INVALID_HANDLE_VALUE)
        return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const size_t n = std::min(size, m_buffer.size() - m_nGathered);
        memcpy(m_buffer.data() + m_nGathered, bytes, n);
        m_nGathered += n;
        bytes += n;
        size -= n;
        if (m_nGathered == m_buffer.size() && !Flush())
            return false;
    }
    return true;
}

bool CPackageFile::Flush()
{
    if (m_hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok =
        m_nGathered == 0 ||
        (WriteFile(m_hFile, m_buffer.data(), static_cast<DWORD>(m_nGathered), &written, nullptr) &&
         written == m_nGathered);
    // A short write leaves the file pointer after the bytes that did land.
    m_nOnDisk += written;
    m_nGathered = 0;
    return ok;
}

bool CPackageFile::Close()
{
    if (m_hFile == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = Flush();
    const bool closed = CloseHandle(m_hFile) != FALSE;
    m_hFile = INVALID_HANDLE_VALUE;
    std::vector<char>().swap(m_buffer);
    return flushed && closed;
}
