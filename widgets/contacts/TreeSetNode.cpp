#include "TreeSetNode.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <memory>
#include <string>

#include "TreeSetNodeImpl.h"

template class TTreeSetNode<CTreeSetNode, sTreeNodeInfo>;

CSideTable<TreeSetNodeExtra>& TreeSetNodeExtras()
{
    static auto* table = new CSideTable<TreeSetNodeExtra>;
    return *table;
}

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

HRGN TreeAvatarShape(int x, int y, int s, bool shortRow)
{
    return shortRow ? CreateEllipticRgn(x - 1, y - 1, x + s, y + s)
                    : CreateEllipticRgn(x, y, x + s - 1, y + s - 1);
}

// The drawn copies of one picture, each remembering the ring and shape it was made for.
struct TreeAvatarCopies {
    CxImage look[2]; // colour, grey
    int side[2] = {0, 0};
    bool shortRow[2] = {false, false};
};

namespace {

// Rows whose copies are kept per group: far more than a window shows, and a bound on the memory
// of a tree of thousands scrolled through.
const size_t kMaxAvatarCopies = 512;

// Draws picture scaled to (s - 1) x (s - 1) into a transparent surface through the circle, as a
// row once drew it straight into the paint, and keeps the result with straight alpha. The
// drawn pixels hold premultiplied alpha with no colour above it, and rounding each colour to
// the nearest straight value makes the premultiplying at draw time give them back exactly.
bool MakeAvatarCopy(const CxImage* picture, int s, bool shortRow, CxImage* copy)
{
    const int side = s - 1;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = side;
    info.bmiHeader.biHeight = -side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP surface = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = surface ? CreateCompatibleDC(nullptr) : nullptr;
    bool made = false;
    if (dc && bits) {
        HGDIOBJ old = SelectObject(dc, surface);
        memset(bits, 0, size_t(side) * size_t(side) * 4);
        HRGN shape = TreeAvatarShape(0, 0, s, shortRow);
        SelectClipRgn(dc, shape);
        DeleteObject(shape);
        ViewDrawPicture(picture, dc, 0, 0, side, side, true);
        GdiFlush();
        BYTE* p = static_cast<BYTE*>(bits);
        for (size_t n = size_t(side) * size_t(side); n--; p += 4) {
            const unsigned a = p[3];
            if (a == 0) {
                p[0] = p[1] = p[2] = 0;
            } else if (a < 255) {
                for (int c = 0; c < 3; ++c)
                    p[c] = BYTE(std::min(255u, (p[c] * 255u + a / 2) / a));
            }
        }
        made = copy->CreateFromBGRA(side, side, static_cast<const BYTE*>(bits));
        SelectObject(dc, old);
    }
    if (dc)
        DeleteDC(dc);
    if (surface)
        DeleteObject(surface);
    return made;
}

} // namespace

const CxImage* TreeAvatarCopy(TreeAvatarCache& cache, const CxImage* picture, int s, bool shortRow,
                              bool grey)
{
    if (!picture || !picture->IsValid() || s < 2)
        return nullptr;
    auto found = cache.find(picture);
    if (found == cache.end()) {
        if (cache.size() >= kMaxAvatarCopies)
            TreeFreeAvatarCopies(cache, nullptr);
        auto* copies = new (std::nothrow) TreeAvatarCopies;
        if (!copies)
            return nullptr;
        try {
            found = cache.emplace(picture, copies).first;
        } catch (const std::bad_alloc&) {
            delete copies;
            return nullptr;
        }
    }
    TreeAvatarCopies& copies = *found->second;
    const int k = grey ? 1 : 0;
    CxImage& look = copies.look[k];
    if (!look.IsValid() || copies.side[k] != s || copies.shortRow[k] != shortRow) {
        CxImage greyed;
        if (grey && !picture->GrayScale(&greyed))
            return nullptr;
        if (!MakeAvatarCopy(grey ? &greyed : picture, s, shortRow, &look))
            return nullptr;
        copies.side[k] = s;
        copies.shortRow[k] = shortRow;
    }
    return &look;
}

void TreeFreeAvatarCopies(TreeAvatarCache& cache, const CxImage* picture)
{
    if (!picture) {
        for (auto& copies : cache)
            delete copies.second;
        cache.clear();
        return;
    }
    auto found = cache.find(picture);
    if (found != cache.end()) {
        delete found->second;
        cache.erase(found);
    }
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
      m_nFlashTick(0), m_bSpecial(0), m_nNodeType(0), m_pStateImage(nullptr)
{
    LoadResource();
}

CTreeSetNode::~CTreeSetNode()
{
    FreePictures();
}

TREE_SET_NODE_SHARED_OPERATIONS(CTreeSetNode, sTreeNodeInfo)

int CTreeSetNode::InTreeNodeRect(POINT& pt)
{
    return TTreeSetNode::InTreeNodeRect(pt);
}

int CTreeSetNode::SetChildNodeStatus(POINT pt, BYTE flag)
{
    return TTreeSetNode::SetChildNodeStatus(pt, flag);
}
