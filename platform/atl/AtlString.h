#pragma once

#include <windows.h>

#include <cwchar>
#include <new>

// The wide string class of the user-interface templates, as far as the client uses it: folder
// paths handed by value between the widget library and its callers. Header-only, so the library
// and every caller compile the same definition; the characters live in one block from the
// global operator new, which all modules share. The object is one pointer, as callers expect.
class CString {
public:
    CString() : m_pchData(nullptr) {}
    CString(const wchar_t* text) : m_pchData(nullptr) { Assign(text); }
    CString(const CString& other) : m_pchData(nullptr) { Assign(other.m_pchData); }
    CString& operator=(const CString& other)
    {
        if (this != &other)
            Assign(other.m_pchData);
        return *this;
    }
    CString& operator=(const wchar_t* text)
    {
        Assign(text);
        return *this;
    }
    ~CString() { delete[] m_pchData; }

    int GetLength() const { return m_pchData ? static_cast<int>(std::wcslen(m_pchData)) : 0; }
    bool IsEmpty() const { return GetLength() == 0; }
    void Empty()
    {
        delete[] m_pchData;
        m_pchData = nullptr;
    }
    const wchar_t* GetString() const { return m_pchData ? m_pchData : L""; }
    operator const wchar_t*() const { return GetString(); }

    CString& operator+=(const wchar_t* text)
    {
        if (!text || !text[0])
            return *this;
        const size_t had = static_cast<size_t>(GetLength());
        const size_t more = std::wcslen(text);
        wchar_t* joined = new (std::nothrow) wchar_t[had + more + 1];
        if (!joined)
            return *this; // out of memory: the string keeps its text
        std::wmemcpy(joined, GetString(), had);
        std::wmemcpy(joined + had, text, more + 1);
        delete[] m_pchData;
        m_pchData = joined;
        return *this;
    }
    friend CString operator+(const CString& left, const wchar_t* right)
    {
        CString joined(left);
        joined += right;
        return joined;
    }
    bool operator==(const wchar_t* text) const
    {
        return std::wcscmp(GetString(), text ? text : L"") == 0;
    }

private:
    // Copies text (NULL or empty: the empty string); out of memory leaves the string empty.
    void Assign(const wchar_t* text)
    {
        wchar_t* copy = nullptr;
        if (text && text[0]) {
            const size_t n = std::wcslen(text);
            copy = new (std::nothrow) wchar_t[n + 1];
            if (copy)
                std::wmemcpy(copy, text, n + 1);
        }
        delete[] m_pchData;
        m_pchData = copy;
    }

    wchar_t* m_pchData;
};

static_assert(sizeof(CString) == sizeof(void*), "CString layout");

// The ATL wide string. In a Unicode build the user-interface templates' string is this same
// class, so one definition serves both names (the rich edit window's dropped-file list holds
// these).
using CStringW = CString;
