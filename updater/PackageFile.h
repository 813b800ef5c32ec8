#pragma once

#include <windows.h>

#include <vector>

// The package being downloaded: the blocks libcurl hands over are gathered and written with
// WriteFile in larger pieces. Size() counts the bytes on disk and the bytes still gathered; when
// a write fails the gathered bytes are dropped, so that Size() is again what the file holds and
// a resume asks for exactly the bytes that are missing.
class CPackageFile {
public:
    CPackageFile();
    ~CPackageFile();
    CPackageFile(const CPackageFile&) = delete;
    CPackageFile& operator=(const CPackageFile&) = delete;

    // Creates the file (an existing one is emptied); false when it cannot be created.
    bool Create(const char* path);
    // Appends the bytes; false when a write failed (Size() then counts only what is on disk).
    bool Append(const void* data, size_t size);
    // Writes what is gathered; false as Append.
    bool Flush();
    // Flushes and closes; false when a write or the close failed.
    bool Close();
    unsigned long long Size() const { return m_nOnDisk + m_nGathered; }

private:
    HANDLE m_hFile;
    std::vector<char> m_buffer;
    size_t m_nGathered;
    unsigned long long m_nOnDisk;
};
