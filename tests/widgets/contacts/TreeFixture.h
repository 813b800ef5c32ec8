#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CxImage.h"
#include "DibCanvas.h"
#include "PngFixture.h"
#include "TreeNodeInfo.h"

// What the tests of the grouped trees share: records made the way the main user interface
// makes them, a look at a group's title, and pictures.
namespace treetest {

// A record allocated with the global operator new, as the caller hands it over. Its avatar
// pointer holds a value the group must overwrite, never use.
template <class R>
R* MakeRecord(int id, int status, const wchar_t* name = L"", const wchar_t* path = L"",
              const wchar_t* note = L"")
{
    R* r = new R{};
    r->nId = id;
    r->byStatus = static_cast<BYTE>(status);
    r->szCode[0] = static_cast<char>('a' + id % 26);
    r->byFlags = 0xFF;
    lstrcpynW(r->szName, name, 260);
    lstrcpynW(r->szHeadPath, path, 260);
    lstrcpynW(r->szNote, note, 260);
    r->pHeadImage = reinterpret_cast<CxImage*>(static_cast<INT_PTR>(-16));
    return r;
}

// The ids of a group's records in display order.
template <class G> std::vector<int> Ids(G& group)
{
    std::vector<int> ids;
    group.GetAllChildNode(ids);
    return ids;
}

// The title a group draws (original text and counts), read through a member pointer.
template <class G> struct TitleOf : G {
    static std::wstring Get(G& group) { return group.*(&TitleOf::m_szTitle); }
};

// The skin picture of the program folder, as the test program's build installs it.
inline std::wstring SkinPicture(const wchar_t* name)
{
    return kvtest::ProgramDir() + L"skin\\main2\\" + name;
}

// A one-colour PNG of side x side in the test's scratch folder.
inline std::wstring SolidPicture(const wchar_t* folder, const wchar_t* name, int side,
                                 kvtest::Rgba colour)
{
    const std::wstring path = kvtest::ScratchDir(folder) + name;
    kvtest::WritePng(path, side, side, [colour](int, int) { return colour; });
    return path;
}

inline bool IsRed(uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) > 200 && ((rgb >> 8) & 0xFF) < 60 && (rgb & 0xFF) < 60;
}

inline bool IsGrey(uint32_t rgb)
{
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return std::abs(r - g) <= 2 && std::abs(g - b) <= 2;
}

} // namespace treetest
