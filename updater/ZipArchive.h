#pragma once

#include <windows.h>

// The updater's zip layer: the package's entries are described and extracted one by one into
// a base folder. Entry names are cleaned so that nothing lands outside that folder.

// The description of one entry.
struct ZipEntryRecord {
    int index; // for the query with index -1: the number of entries
    wchar_t name[260];
    DWORD attributes; // FILE_ATTRIBUTE_ bits
    FILETIME accessTime;
    FILETIME creationTime;
    FILETIME modificationTime;
    long compressedSize;
    long uncompressedSize;
};

// Result codes.
enum {
    ZR_OK = 0,
    ZR_E_OPEN = 0x200,       // the package or an extracted file cannot be opened or created
    ZR_E_WRITE = 0x400,      // writing an extracted file failed
    ZR_E_HEADER = 0x700,     // the entry's local header is damaged
    ZR_E_EXTRA = 0x800,      // the entry's local extra field cannot be read
    ZR_E_PASSWORD = 0x1000,  // the entry is encrypted
    ZR_E_ARGUMENT = 0x10000, // NULL handle or index out of range
    ZR_E_KIND = 0x80000,     // a handle of another kind
    ZR_E_OPENED = 0x1000000, // the object is already open
    ZR_E_INFLATE = 0x5000000 // the entry's data cannot be inflated
};

struct ZipObject;
struct ZipHandle {
    int kind; // 1
    ZipObject* object;
};

// NULL when the file cannot be opened or holds no readable zip directory.
ZipHandle* ZipOpenArchive(const wchar_t* path);
// The folder entries are extracted into (at most 259 characters, a separator appended).
int ZipSetBaseFolder(ZipHandle* zip, const wchar_t* folder);
int ZipGetEntry(ZipHandle* zip, int index, ZipEntryRecord* entry);
// Extracts the entry under the base folder with its attributes and times. An existing file is
// replaced only once the new one is complete; a failure leaves it as it was.
int ZipExtractEntry(ZipHandle* zip, int index, const wchar_t* name);
int ZipCloseArchive(ZipHandle* zip);

// The name of an entry as the zip directory gives it (UTF-8), cleaned: drive prefixes, leading
// separators and ".." elements removed. At most count - 1 characters.
void ZipCleanName(const char* utf8, wchar_t* name, size_t count);
