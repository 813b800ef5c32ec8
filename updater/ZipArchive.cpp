/*
 * Wraps minizip for the updater's package. ZipOpenArchive puts an open archive and its entry count
 * behind a ZipHandle. ZipGetEntry walks minizip to an entry, reads its header and local extra
 * field, and caches the resulting record. ZipExtractEntry reuses that record to write the entry
 * under the base folder through a temporary file. Each call first closes any entry left open, and
 * minizip's position is tracked so forward queries do not restart from the first entry.
 * ZipCloseArchive frees the archive, buffer, object and handle together.
 */
#include "ZipArchive.h"

#include <minizip/unzip.h>
// The Windows file functions' header still writes its prototypes with zlib's old macro.
#ifndef OF
#define OF(args) args
#endif
#include <minizip/iowin32.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <vector>

// Per-archive state behind one ZipHandle. position, cached and encrypted describe minizip's cursor
// and the last entry read, so they must change together.
struct ZipObject {
    unzFile archive = nullptr;
    int current = -1; // entry open for reading
    ZipEntryRecord cached = {};
    // -1 means nothing is cached. Asking again for the cached index returns the record without
    // touching minizip.
    int cachedIndex = -1;
    const char* password = nullptr;
    // Allocated on the first extraction with kBufferSize bytes and freed by ZipCloseArchive.
    char* buffer = nullptr;
    // Ends with a separator unless SetFolder filled all 259 characters; names are appended to it
    // directly.
    wchar_t base[260] = {};
    int count = 0;
    int position = -1;      // entry minizip stands on
    bool encrypted = false; // of the cached entry
};

namespace {

// Bytes asked for in each unzReadCurrentFile call.
const int kBufferSize = 16384;

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// Copies at most 259 characters and puts a separator at the end.
void SetFolder(wchar_t (&base)[260], const wchar_t* folder)
{
    wcsncpy(base, folder, 259);
    base[259] = L'\0';
    const size_t n = wcslen(base);
    if (n == 0 || !IsSeparator(base[n - 1])) {
        if (n < 259)
            wcscat(base, L"/");
    }
}

void CloseCurrent(ZipObject* object)
{
    // Every public call closes an open entry first, so minizip is never moved or reopened while
    // one is still pending.
    if (object->current >= 0) {
        unzCloseCurrentFile(object->archive);
        object->current = -1;
    }
}

int CheckHandle(ZipHandle* zip)
{
    if (!zip || !zip->object)
        return ZR_E_ARGUMENT;
    // Returning 0 on success lets callers write if (int result = CheckHandle(zip)) to pass errors
    // straight through. Kind 1 marks a handle made by ZipOpenArchive.
    return zip->kind == 1 ? ZR_OK : ZR_E_KIND;
}

// Puts minizip on the entry: back to the first one when it lies before, then forward.
bool GoTo(ZipObject* object, int index)
{
    // Minizip only steps forward. From position 5, index 3 restarts at the first entry and steps
    // three times, while index 7 just steps twice. A failed step leaves position at the last entry
    // actually reached.
    if (object->position < 0 || index < object->position) {
        if (unzGoToFirstFile(object->archive) != UNZ_OK)
            return false;
        object->position = 0;
    }
    while (object->position < index) {
        if (unzGoToNextFile(object->archive) != UNZ_OK)
            return false;
        ++object->position;
    }
    return true;
}

FILETIME UnixTime(int32_t seconds)
{
    // Seconds are scaled to 100 ns ticks and shifted by the constant between the two epochs. 0
    // seconds gives exactly that constant, and each second adds 10,000,000. The 64-bit sum stays
    // positive and in range for every int32 input.
    const ULONGLONG ticks =
        static_cast<ULONGLONG>(static_cast<LONGLONG>(seconds) * 10000000LL + 116444736000000000LL);
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

int32_t ReadLe32(const unsigned char* p)
{
    // Little-endian order: bytes 01 02 00 00 give 0x0201. The top byte is widened to unsigned
    // first so that shifting it by 24 stays defined.
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The first "UT" block of an extra field replaces the times its flags name; every read stays
// inside the block's own size.
void ReadExtendedTimes(const std::vector<unsigned char>& extra, ZipEntryRecord* entry)
{
    size_t at = 0;
    while (at + 4 <= extra.size()) {
        const unsigned id = extra[at] | extra[at + 1] << 8;
        const size_t size = extra[at + 2] | extra[at + 3] << 8;
        // A block whose size runs past the vector is cut at the vector's end, so every index below
        // stays inside the data.
        const size_t end = std::min(at + 4 + size, extra.size());
        if (id == 0x5455) {
            size_t p = at + 4;
            if (p >= end)
                return;
            // Bits 0, 1 and 2 select modification, access and creation time. Only the selected
            // times are stored, one after another. For example, flags 5 reads modification at p
            // and creation at p + 4.
            const unsigned flags = extra[p++];
            FILETIME* times[] = {&entry->modificationTime, &entry->accessTime,
                                 &entry->creationTime};
            for (int bit = 0; bit < 3; ++bit) {
                if (!(flags & (1u << bit)))
                    continue;
                if (p + 4 > end)
                    return;
                *times[bit] = UnixTime(ReadLe32(&extra[p]));
                p += 4;
            }
            return;
        }
        // Other blocks are skipped by their declared size; a block that overruns the vector ends
        // the loop.
        at += 4 + size;
    }
}

DWORD Attributes(const unz_file_info64& info)
{
    // The host is the upper byte of the version that made the entry. Hosts in the list keep DOS
    // attribute bits in the low byte. Any other host keeps its bits in the upper half. There only
    // the folder bit is read, read-only is set when 0x00800000 is clear, hidden and system stay
    // off, and archive stays on.
    const unsigned host = (info.version >> 8) & 0xFF;
    const uLong external = info.external_fa;
    bool readOnly, hidden = false, system = false, folder, archive = true;
    if (host == 0 || host == 7 || host == 11 || host == 14) {
        readOnly = external & 0x01;
        hidden = external & 0x02;
        system = external & 0x04;
        folder = external & 0x10;
        archive = external & 0x20;
    } else {
        folder = external & 0x40000000;
        readOnly = !(external & 0x00800000);
    }
    DWORD attributes = 0;
    // For example, external 0x40800000 from a non-listed host gives DIRECTORY and ARCHIVE, while 0
    // from such a host gives ARCHIVE and READONLY.
    if (folder)
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (archive)
        attributes |= FILE_ATTRIBUTE_ARCHIVE;
    if (hidden)
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (readOnly)
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (system)
        attributes |= FILE_ATTRIBUTE_SYSTEM;
    return attributes;
}

// A name that may be joined to the base folder: relative, without ".." elements or streams.
bool IsSafeName(const wchar_t* name)
{
    // A leading separator or any colon rejects the name. Elements are checked whole: a/../b fails,
    // while a/..b, a/... and an empty name all pass.
    if (IsSeparator(name[0]) || wcschr(name, L':'))
        return false;
    const wchar_t* element = name;
    for (const wchar_t* p = name;; ++p) {
        if (*p == L'\0' || IsSeparator(*p)) {
            if (p - element == 2 && element[0] == L'.' && element[1] == L'.')
                return false;
            if (*p == L'\0')
                return true;
            element = p + 1;
        }
    }
}

// Creates every missing folder of base + the first `length` characters of name.
bool CreateFolders(const std::wstring& base, const wchar_t* name, size_t length)
{
    std::wstring trimmed = base;
    // The base's trailing separator is dropped before the base itself is created. A failure there
    // is not checked here; it shows up when the folders below cannot be created.
    if (!trimmed.empty() && IsSeparator(trimmed.back()))
        trimmed.pop_back();
    if (GetFileAttributesW(trimmed.c_str()) == INVALID_FILE_ATTRIBUTES)
        CreateDirectoryW(trimmed.c_str(), nullptr);
    for (size_t i = 0; i <= length; ++i) {
        // Each prefix ending at a separator, plus the prefix of the full length, is created if
        // missing. For example, base C:\out/, name bin/sub/x.dll and length 8 create C:\out/bin
        // and then C:\out/bin/sub.
        if (i == length || IsSeparator(name[i])) {
            // A leading separator would give an empty prefix, so that prefix is skipped.
            if (i == 0)
                continue;
            const std::wstring folder = base + std::wstring(name, i);
            if (folder.size() >= MAX_PATH)
                return false;
            if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES &&
                !CreateDirectoryW(folder.c_str(), nullptr))
                return false;
        }
    }
    return true;
}

// Inflates the open entry into the file; a result code.
int InflateInto(ZipObject* object, HANDLE file)
{
    for (;;) {
        // Reads up to 16 KB at a time. A read of 0 marks the end, and counts as success only when
        // unzeof confirms the entry's data was used up.
        const int n = unzReadCurrentFile(object->archive, object->buffer, kBufferSize);
        if (n == -106) // minizip: a password is needed
            return ZR_E_PASSWORD;
        if (n < 0)
            return ZR_E_INFLATE;
        if (n == 0)
            return unzeof(object->archive) ? ZR_OK : ZR_E_INFLATE;
        DWORD written = 0;
        if (!WriteFile(file, object->buffer, static_cast<DWORD>(n), &written, nullptr) ||
            written != static_cast<DWORD>(n))
            return ZR_E_WRITE;
    }
}

} // namespace

void ZipCleanName(const char* utf8, wchar_t* name, size_t count)
{
    wchar_t wide[261] = {};
    // At most 260 wide characters are converted, into a buffer that keeps room for the terminator.
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 260);
    std::wstring s = wide;
    // The rules repeat until none applies, because removing one prefix can expose another.
    // C:/../x/../y.txt loses C:, then /, then ../, giving x/../y.txt. The next rule then drops
    // everything through the first up-level step, giving y.txt.
    for (bool changed = true; changed;) {
        changed = false;
        if (s.size() >= 2 && s[1] == L':') {
            s.erase(0, 2);
            changed = true;
        }
        if (!s.empty() && IsSeparator(s[0])) {
            s.erase(0, 1);
            changed = true;
        }
        if (s.size() >= 3 && s[0] == L'.' && s[1] == L'.' && IsSeparator(s[2])) {
            s.erase(0, 3);
            changed = true;
        }
        size_t first = std::wstring::npos;
        for (const wchar_t* up : {L"\\..\\", L"\\../", L"/../", L"/..\\"}) {
            const size_t at = s.find(up);
            if (at < first)
                first = at;
        }
        if (first != std::wstring::npos) {
            s.erase(0, first + 4);
            changed = true;
        }
    }
    // count must be at least 1; longer names are cut to count - 1 characters.
    const size_t n = std::min(s.size(), count - 1);
    wmemcpy(name, s.c_str(), n);
    name[n] = L'\0';
}

ZipHandle* ZipOpenArchive(const wchar_t* path)
{
    ZipObject* object = new (std::nothrow) ZipObject;
    if (!object)
        return nullptr;
    wchar_t current[260] = {};
    // The base starts as the current directory, so extraction without ZipSetBaseFolder goes there.
    GetCurrentDirectoryW(259, current);
    SetFolder(object->base, current);

    zlib_filefunc64_def files;
    // The Windows file functions let minizip open the wide-character path.
    fill_win32_filefunc64W(&files);
    object->archive = path ? unzOpen2_64(path, &files) : nullptr;
    unz_global_info64 global;
    if (!object->archive || unzGetGlobalInfo64(object->archive, &global) != UNZ_OK ||
        global.number_entry > 0x7FFFFFFF) {
        if (object->archive)
            unzClose(object->archive);
        delete object;
        return nullptr;
    }
    object->count = static_cast<int>(global.number_entry);
    ZipHandle* zip = new (std::nothrow) ZipHandle{1, object};
    // If the handle cannot be allocated, the object is freed and the still-null zip is returned.
    if (!zip) {
        unzClose(object->archive);
        delete object;
    }
    return zip;
}

int ZipSetBaseFolder(ZipHandle* zip, const wchar_t* folder)
{
    if (int result = CheckHandle(zip))
        return result;
    // A null folder leaves the base as it was and still succeeds.
    if (folder)
        SetFolder(zip->object->base, folder);
    return ZR_OK;
}

int ZipGetEntry(ZipHandle* zip, int index, ZipEntryRecord* entry)
{
    if (!entry)
        return ZR_E_ARGUMENT;
    // These fields are cleared before any check, so every error leaves them empty.
    entry->index = 0;
    entry->name[0] = L'\0';
    entry->uncompressedSize = 0;
    if (int result = CheckHandle(zip))
        return result;
    ZipObject* object = zip->object;
    if (index < -1 || index >= object->count)
        return ZR_E_ARGUMENT;
    CloseCurrent(object);
    // Checked after CloseCurrent, so a cache hit still closes an open entry.
    if (index != -1 && index == object->cachedIndex) {
        *entry = object->cached;
        return ZR_OK;
    }
    // Index -1 asks for the count: it returns an empty record whose index is the number of
    // entries.
    if (index == -1) {
        *entry = ZipEntryRecord{};
        entry->index = object->count;
        return ZR_OK;
    }

    unz_file_info64 info;
    char name[261] = {};
    // The name is read into 260 bytes of a zeroed 261-byte buffer, so it stays terminated even
    // when cut off.
    if (!GoTo(object, index) || unzGetCurrentFileInfo64(object->archive, &info, name, 260, nullptr,
                                                        0, nullptr, 0) != UNZ_OK)
        return ZR_E_HEADER;
    // The local header holds the extra field the times come from.
    if (unzOpenCurrentFile(object->archive) != UNZ_OK)
        return ZR_E_HEADER;
    std::vector<unsigned char> extra;
    const int extraSize = unzGetLocalExtrafield(object->archive, nullptr, 0);
    // A negative size is an error. A size of zero leaves an empty extra field, which counts as
    // read.
    bool extraRead = extraSize >= 0;
    if (extraSize > 0) {
        extra.resize(static_cast<size_t>(extraSize));
        extraRead = unzGetLocalExtrafield(object->archive, extra.data(),
                                          static_cast<unsigned>(extraSize)) == extraSize;
    }
    unzCloseCurrentFile(object->archive);
    if (!extraRead)
        return ZR_E_EXTRA;

    ZipEntryRecord record = {};
    record.index = index;
    ZipCleanName(name, record.name, 260);
    record.attributes = Attributes(info);
    record.compressedSize = static_cast<long>(info.compressed_size);
    record.uncompressedSize = static_cast<long>(info.uncompressed_size);
    FILETIME local, utc = {};
    // The DOS stamp is local time, with the date in the high half and the time in the low half. If
    // the DOS conversion fails, all three times stay zero.
    if (DosDateTimeToFileTime(static_cast<WORD>(info.dosDate >> 16),
                              static_cast<WORD>(info.dosDate & 0xFFFF), &local))
        LocalFileTimeToFileTime(&local, &utc);
    record.accessTime = record.creationTime = record.modificationTime = utc;
    // Times from a UT block override the DOS time, each only where its flag is set.
    ReadExtendedTimes(extra, &record);

    object->cached = record;
    object->cachedIndex = index;
    // Bit 0 of the general-purpose flags marks encryption. It is stored with the cache so
    // ZipExtractEntry can check the record it reuses.
    object->encrypted = (info.flag & 1) != 0;
    *entry = record;
    return ZR_OK;
}

// name is the path chosen by the caller, relative to the base folder; it is not the entry's own
// name.
int ZipExtractEntry(ZipHandle* zip, int index, const wchar_t* name)
{
    if (int result = CheckHandle(zip))
        return result;
    ZipObject* object = zip->object;
    CloseCurrent(object);
    if (index < 0 || index >= object->count || !name)
        return ZR_E_ARGUMENT;
    ZipEntryRecord entry;
    if (int result = ZipGetEntry(zip, index, &entry))
        return result;
    if (!IsSafeName(name))
        return ZR_E_OPEN;
    const std::wstring base = object->base;
    // A folder entry creates every element of name and writes no file.
    if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY)
        return CreateFolders(base, name, wcslen(name)) ? ZR_OK : ZR_E_OPEN;
    // Encrypted data is never written out as garbage.
    if (object->encrypted)
        return ZR_E_PASSWORD;

    const wchar_t* slash = name;
    // slash ends up just after the last separator, so slash - name is the length of the folder
    // part: 4 for bin/x.dll, 0 for x.dll.
    for (const wchar_t* p = name; *p; ++p) {
        if (IsSeparator(*p))
            slash = p + 1;
    }
    const std::wstring path = base + name;
    // The temporary path is the longer of the two, so it is the one checked against MAX_PATH.
    const std::wstring partial = path + L".kvpart";
    if (partial.size() >= MAX_PATH || !CreateFolders(base, name, static_cast<size_t>(slash - name)))
        return ZR_E_OPEN;
    // The entry's attributes are applied at creation without the directory bit; an empty set
    // becomes FILE_ATTRIBUTE_NORMAL. Share mode 0 keeps other openers out while the file is
    // written.
    const DWORD attributes = entry.attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY);
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              attributes ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ZR_E_OPEN;
    int result = ZR_OK;
    if (!object->buffer)
        object->buffer = new (std::nothrow) char[kBufferSize];
    if (!object->buffer)
        result = ZR_E_WRITE;
    else if (unzOpenCurrentFilePassword(object->archive, object->password) != UNZ_OK)
        result = ZR_E_HEADER;
    else {
        // current marks the open entry for CloseCurrent while its data is read.
        object->current = index;
        result = InflateInto(object, file);
        // The check sum is compared when the entry is closed.
        if (unzCloseCurrentFile(object->archive) != UNZ_OK && result == ZR_OK)
            result = ZR_E_INFLATE;
        object->current = -1;
    }
    if (result == ZR_OK)
        SetFileTime(file, &entry.creationTime, &entry.accessTime, &entry.modificationTime);
    CloseHandle(file);
    if (result == ZR_OK) {
        // A read-only file of an earlier update must not block this one.
        const DWORD old = GetFileAttributesW(path.c_str());
        if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY))
            SetFileAttributesW(path.c_str(), old & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
        // The move replaces the old file in one step. When it fails, the old file stays and the
        // temporary file is removed below.
        if (!MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
            result = ZR_E_OPEN;
    }
    if (result != ZR_OK) {
        // The read-only bit may have come from the entry's attributes, so it is cleared to let the
        // delete succeed.
        SetFileAttributesW(partial.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(partial.c_str());
    }
    return result;
}

int ZipCloseArchive(ZipHandle* zip)
{
    if (int result = CheckHandle(zip))
        return result;
    ZipObject* object = zip->object;
    // After this the handle and its object are freed, so any further use of zip is invalid.
    CloseCurrent(object);
    unzClose(object->archive);
    delete[] object->buffer;
    delete object;
    delete zip;
    return ZR_OK;
}
