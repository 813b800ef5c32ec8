/*
 * Keeps one ViewExtra per view address in a process-wide side table; the setters make entries
 * lazily and ViewExtraRemove drops them, freeing the grey copy through ~ViewExtra.
 */
#include "ViewExtra.h"

#include "CxImage.h"
#include "SideTable.h"
#include "ViewPaint.h"

namespace {

CSideTable<ViewExtra>& Extras()
{
    // Never deleted, so views destroyed at program exit still reach a live table.
    static auto* table = new CSideTable<ViewExtra>;
    return *table;
}

} // namespace

ViewExtra::~ViewExtra()
{
    delete grey;
}

ViewExtra& ViewExtraOf(const void* view)
{
    return Extras().Get(view);
}

int ViewExtraPieces(const void* view)
{
    const ViewExtra* extra = Extras().Find(view);
    return extra ? extra->pieces : 0;
}

void ViewExtraSetPieces(const void* view, int count)
{
    // Zero only clears an existing entry, so views without pieces never get one.
    if (count != 0)
        Extras().Get(view).pieces = count;
    else if (ViewExtra* extra = Extras().Find(view))
        extra->pieces = 0;
}

const CxImage* ViewExtraGrey(const void* view, const CxImage* picture)
{
    if (!picture)
        return nullptr;
    return ViewGreyCopy(picture, &Extras().Get(view).grey);
}

void ViewExtraDropGrey(const void* view)
{
    if (ViewExtra* extra = Extras().Find(view)) {
        delete extra->grey;
        extra->grey = nullptr;
    }
}

void ViewExtraRemove(const void* view)
{
    Extras().Remove(view);
}
