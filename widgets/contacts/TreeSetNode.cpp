#include "TreeSetNode.h"

#include <map>
#include <memory>
#include <string>

#include "TreeSetNodeImpl.h"

template class TTreeSetNode<CTreeSetNode, sTreeNodeInfo>;

const CxImage* TreeStatusOverlay(const CString& modulePath, int status)
{
    if (status != 3 && status != 4)
        return nullptr;
    // Every group and tree of the process draws on the host windows' thread.
    static std::map<std::wstring, std::unique_ptr<CxImage>> cache;
    std::wstring path = modulePath.GetString();
    path += status == 3 ? L"skin\\main2\\state\\2.png" : L"skin\\main2\\state\\3.png";
    auto found = cache.find(path);
    if (found == cache.end()) {
        auto picture = std::make_unique<CxImage>();
        ViewLoadPng(picture.get(), path.c_str());
        found = cache.emplace(path, std::move(picture)).first;
    }
    return found->second.get();
}

POINT TreeShakeOffset(int tick)
{
    const int dx = static_cast<int>(std::lround(std::sin(tick * 3.1415927 * 0.5)));
    return POINT{dx, dx * dx};
}

void TreeFormatTime(unsigned int time, wchar_t* text, size_t count)
{
    const __time64_t stamp = time;
    const __time64_t now = _time64(nullptr);
    tm then = {}, today = {};
    if (_localtime64_s(&then, &stamp) != 0 || _localtime64_s(&today, &now) != 0) {
        ViewCopyText(text, L"", count);
        return;
    }
    // A time of day only for a stamp of this very day, not of the same day of another month.
    if (then.tm_year == today.tm_year && then.tm_mon == today.tm_mon &&
        then.tm_mday == today.tm_mday)
        std::swprintf(text, count, L"%02d:%02d", then.tm_hour, then.tm_min);
    else
        std::swprintf(text, count, L"%02d-%02d", then.tm_mon + 1, then.tm_mday);
}

void TreeFillRect(HDC hdc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

CTreeSetNode::CTreeSetNode()
    : m_szTitle{}, m_szOriginalText{}, m_pExpandImage(nullptr), m_pSpecialImage(nullptr),
      m_pHeadBorderImage(nullptr), m_rect{0, 0, 0, 0}, m_textColor(0), m_backColor(0xF2F2F2),
      m_selectColor(0xE8EEFD), m_noteColor(0x808080), m_bExpand(0), m_byStatus(0), m_nFlashCount(0),
      m_nFlashTick(0), m_bSpecial(0), m_nNodeType(0), m_pStateImage(nullptr), m_byRowsPlaced(0),
      m_byRowFlags(0)
{
    LoadResource();
}

CTreeSetNode::~CTreeSetNode()
{
    FreePictures();
}
