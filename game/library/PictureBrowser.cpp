/*
 * Shows pictures as a paged grid of thumbnails and tells its listeners which one the player chose
 * by click, Enter or Space. items and names are parallel lists, and focusedPicture, hovered and
 * selected are indexes into them that run over the whole list, not over the page. Adding pictures,
 * turning the page or resuming schedules a tick that runs think, which takes cached thumbnails,
 * asks the worker pool for the rest and schedules itself again until the current page is complete.
 * Pausing cancels the requests and stops that cycle.
 */
#include "game/library/PictureBrowser.h"

#include "Core/Assets/TextCatalogue.h"
#include "Core/Files/IniFile.h"
#include "Core/Loop/ThinkScheduler.h"
#include "Graphics/Display.h"
#include "UI/Font.h"
#include "UI/KeyEvent.h"
#include "game/library/BrowserItem.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace {

const char* const kMarginKey = "Margin";
const int kNextTick = 1;
/// Gold for place mode, sky blue for swap mode.
const RGBAColor kPlaceRibbon = {230, 180, 30, 255};
const RGBAColor kSwapRibbon = {60, 140, 230, 255};
const RGBAColor kJigsawRibbon = {70, 190, 90, 255};
/// The band behind "in progress" along a thumbnail's bottom edge.
const RGBAColor kInProgressBand = {20, 20, 20, 190};
const int kBandHeight = 16;
const RGBAColor kFocusFrame = {255, 255, 0, 255};
/// The gold of the frame around the picture under the pointer.
const RGBAColor kHoverColour = {255, 214, 96, 255};
const int kFocusFrameWidth = 2;

} // namespace

const char* const PictureBrowser::kInProgressText = "in progress";

// A margin text without a leading number counts as 0, as atoi reads it.
PictureBrowser::PictureBrowser(IniSection& section, const UIContext& context)
    : margin(std::atoi(section.value(kMarginKey).c_str()))
{
    setContext(context);
    actionEvent.source = this;
    actionEvent.id = id;
    ThinkScheduler::instance().schedule(&thinker, kNextTick);
}

PictureBrowser::~PictureBrowser()
{
    clear();
}


// A control narrower than its two margins has 0 columns rather than a negative count; callers must
// check for 0 before dividing by it.
int PictureBrowser::columns() const
{
    const int inner = rect.w - 2 * margin;
    return inner > 0 ? inner / kCellWidth : 0;
}

int PictureBrowser::rows() const
{
    const int inner = rect.h - 2 * margin;
    return inner > 0 ? inner / kCellHeight : 0;
}

int PictureBrowser::picturesPerPage() const
{
    return columns() * rows();
}

// Rounds up, so a partly filled last page counts: 13 pictures at 12 per page give (13 + 11) / 12 =
// 2. An empty list, or a control too small for one cell, gives 0.
int PictureBrowser::pageCount() const
{
    const int perPage = picturesPerPage();
    return perPage > 0 ? (pictureCount() + perPage - 1) / perPage : 0;
}

int PictureBrowser::pageStart() const
{
    return page * picturesPerPage();
}

// One past the last index on the page, cut to the list's end: with 13 pictures at 12 per page,
// page 1 runs from 12 to 13.
int PictureBrowser::pageEnd() const
{
    return std::min((page + 1) * picturesPerPage(), pictureCount());
}

void PictureBrowser::draw(Display& display)
{
    const int columnCount = columns();
    const int rowCount = rows();
    if (columnCount == 0 || rowCount == 0)
        return;
    const Rect area = getAbsoluteRect();
    // The pitch shares the whole inner width among the columns, so it can exceed kCellWidth: 500
    // pixels over 3 columns give 166 each.
    const int pitchX = (area.w - 2 * margin) / columnCount;
    const int pitchY = (area.h - 2 * margin) / rowCount;
    const int first = pageStart();
    for (int i = first; i < pageEnd(); ++i) {
        const int cell = i - first;
        const BrowserItem& item = *items[i];
        const int texture = item.hasThumbnail() ? item.thumbnail
                            : item.failed       ? BrowserItem::brokenMark()
                                                : BrowserItem::placeholder();
        const int w = display.textureSize(texture).width;
        const int h = display.textureSize(texture).height;
        // Centres the texture in its cell: 128 pixels in a pitch of 166 start 19 in. A texture
        // wider than the pitch starts at the cell's left edge instead of reaching into the cell
        // before.
        const int x = area.x + margin + (cell % columnCount) * pitchX + std::max(0, pitchX - w) / 2;
        const int y = area.y + margin + (cell / columnCount) * pitchY + std::max(0, pitchY - h) / 2;
        display.draw(texture, x, y);
        drawMarks(display, marks ? marks(names[i]) : 0, x, y);
        if (i == focusedPicture && hasFocus())
            drawFocusFrame(display, x, y);
        if (i == hovered && w > 0 && h > 0)
            drawHoverFrame(display, x, y, w, h);
    }
}

// Draws kHoverFrame nested rings outside the picture, from its real size. Each line's start plus
// its length lands on the opposite side: for w = 100 and ring 1, the top line runs from x - 1 over
// 101 to x + 100, the column of the right-hand line.
void PictureBrowser::drawHoverFrame(Display& display, int x, int y, int w, int h) const
{
    for (int ring = 1; ring <= kHoverFrame; ++ring) {
        display.drawHLine(x - ring, y - ring, w - 1 + 2 * ring, kHoverColour.r, kHoverColour.g, kHoverColour.b,
                          kHoverColour.a);
        display.drawHLine(x - ring, y + h - 1 + ring, w - 1 + 2 * ring, kHoverColour.r, kHoverColour.g,
                          kHoverColour.b, kHoverColour.a);
        display.drawVLine(x - ring, y - ring, h - 1 + 2 * ring, kHoverColour.r, kHoverColour.g, kHoverColour.b,
                          kHoverColour.a);
        display.drawVLine(x + w - 1 + ring, y - ring, h - 1 + 2 * ring, kHoverColour.r, kHoverColour.g,
                          kHoverColour.b, kHoverColour.a);
    }
}

// Works inwards from the edge of the fixed thumbnail size, so it does not cover the hover frame,
// which lies outside the picture.
void PictureBrowser::drawFocusFrame(Display& display, int x, int y) const
{
    for (int inset = 0; inset < kFocusFrameWidth; ++inset) {
        const int w = kThumbnailWidth - 2 * inset;
        const int h = kThumbnailHeight - 2 * inset;
        display.drawHLine(x + inset, y + inset, w, kFocusFrame.r, kFocusFrame.g, kFocusFrame.b, kFocusFrame.a);
        display.drawHLine(x + inset, y + inset + h - 1, w, kFocusFrame.r, kFocusFrame.g, kFocusFrame.b,
                          kFocusFrame.a);
        display.drawVLine(x + inset, y + inset, h, kFocusFrame.r, kFocusFrame.g, kFocusFrame.b, kFocusFrame.a);
        display.drawVLine(x + inset + w - 1, y + inset, h, kFocusFrame.r, kFocusFrame.g, kFocusFrame.b,
                          kFocusFrame.a);
    }
}

bool PictureBrowser::takesArrowKeys() const
{
    return true;
}

void PictureBrowser::keyPressed(const KeyEvent& event)
{
    UIThing::keyPressed(event);
    const int count = pictureCount();
    if (count == 0)
        return;
    // The clamp needs a list that is not empty, which the return above ensures; an upper bound of
    // -1 would be below the lower one.
    int next = std::clamp(focusedPicture, 0, count - 1);
    switch (event.key) {
    case SDLK_LEFT: --next; break;
    case SDLK_RIGHT: ++next; break;
    case SDLK_UP: next -= std::max(columns(), 1); break;
    case SDLK_DOWN: next += std::max(columns(), 1); break;
    case SDLK_RETURN:
    case SDLK_SPACE:
        choose(next);
        return;
    default:
        return;
    }
    // A step past either end is ignored, not wrapped or cut short: Down from the last row of the
    // list leaves the focus where it is.
    if (next < 0 || next >= count)
        return;
    focusedPicture = next;
    const int perPage = picturesPerPage();
    // The page follows the focus: at 12 per page, Right from picture 11 gives 12, and 12 / 12
    // turns to page 1. releaseThumbnails also schedules the work for the new page. The check on
    // perPage avoids dividing by zero in a control too small for a cell.
    if (perPage > 0 && next / perPage != page) {
        releaseThumbnails();
        page = next / perPage;
    }
    setDirty(true);
}

// The keyboard goes before the mouse: while the browser has the focus, the caption names the
// focused picture even if the pointer is over another.
int PictureBrowser::pointedPicture() const
{
    if (hasFocus() && focusedPicture >= 0 && focusedPicture < pictureCount())
        return focusedPicture;
    return hovered;
}

void PictureBrowser::drawMarks(Display& display, int pictureMarks, int x, int y) const
{
    const struct Ribbon {
        int mark;
        RGBAColor colour;
    } ribbons[] = {{SolvedInPlaceMode, kPlaceRibbon}, {SolvedInSwapMode, kSwapRibbon},
                   {SolvedInJigsawMode, kJigsawRibbon}};
    int right = x + kThumbnailWidth - 2;
    for (const Ribbon& ribbon : ribbons) {
        // The slot is used up even when its mark is missing, so each mode's ribbon keeps its own
        // place, counted from the right edge.
        right -= kRibbonPitch;
        if (!(pictureMarks & ribbon.mark))
            continue;
        // fillRect fills both corners.
        display.fillRect(right, y, kRibbonWidth - 1, kRibbonHeight - 1, ribbon.colour.r,
                         ribbon.colour.g, ribbon.colour.b, ribbon.colour.a);
    }
    if (!(pictureMarks & InProgress))
        return;
    const int bandY = y + kThumbnailHeight - kBandHeight;
    display.fillRect(x, bandY, kThumbnailWidth - 1, kBandHeight - 1, kInProgressBand.r,
                     kInProgressBand.g, kInProgressBand.b, kInProgressBand.a);
    if (const Font* font = getFont().get())
        font->drawText(&display, messageOf(context().assets, "InProgress", kInProgressText),
                       x + kThumbnailWidth / 2, bandY + kBandHeight / 2, true);
}

void PictureBrowser::mouseMoved(const MouseEvent& event)
{
    UIThing::mouseMoved(event);
    const int now = pictureAt(event.x, event.y);
    // Repaints only when the pointer reaches another picture, not at every movement within one.
    if (now != hovered) {
        hovered = now;
        setDirty(true);
    }
}

void PictureBrowser::mouseExited(const MouseEvent& event)
{
    UIThing::mouseExited(event);
    if (hovered != -1) {
        hovered = -1;
        setDirty(true);
    }
}

int PictureBrowser::pictureAt(int x, int y) const
{
    const int columnCount = columns();
    const int rowCount = rows();
    const Rect area = getAbsoluteRect();
    const bool inside = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
    if (columnCount <= 0 || rowCount <= 0 || !inside)
        return -1;
    // The division can leave a few pixels over at the right edge, which the minimum gives to the
    // last column: at a width of 500 with 3 columns, offset 499 / 166 is 3 and becomes 2. Rows
    // work the same way.
    const int column = std::min((x - area.x) / (area.w / columnCount), columnCount - 1);
    const int row = std::min((y - area.y) / (area.h / rowCount), rowCount - 1);
    // Counts the rows of the earlier pages first: with 4 columns and 3 rows, column 2 of row 1 on
    // page 1 is 2 + 4 * (1 + 3) = 18.
    const int index = column + columnCount * (row + rowCount * page);
    return index < pictureCount() ? index : -1;
}

std::string PictureBrowser::nameAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(names.size()))
        return {};
    return names[index];
}

std::string PictureBrowser::hoveredCaption() const
{
    const int index = pointedPicture();
    return index >= 0 && index < pictureCount() ? items[index]->caption() : std::string();
}

void PictureBrowser::mouseClicked(const MouseEvent& event)
{
    UIThing::mouseClicked(event);
    choose(pictureAt(event.x, event.y));
}

// An index outside the list, such as the -1 of a click beside the pictures, drops the selection
// and notifies nobody.
void PictureBrowser::choose(int index)
{
    if (index < 0 || index >= pictureCount()) {
        selected = -1;
        return;
    }
    // Set before the listeners are called, since they may ask selectedName for the choice.
    selected = index;
    actionEvent.source = this;
    actionEvent.id = id;
    actionListeners.notify(&ActionListener::actionPerformed, actionEvent);
}

// Deletes the items, which the browser owns, and resets the page, focus and hover that referred to
// them.
void PictureBrowser::clear()
{
    for (BrowserItem* item : items)
        delete item;
    items.clear();
    names.clear();
    page = 0;
    focusedPicture = 0;
    hovered = -1;
    setDirty(true);
    scheduleWork();
}

// Both lists must grow together, because an index into one is used for the other.
void PictureBrowser::addPicture(const std::string& pictureName)
{
    items.push_back(new BrowserItem(pictureName, context().display));
    names.push_back(pictureName);
    setDirty(true);
    scheduleWork();
}

// On an empty list pageCount() - 1 is -1, so page 0 already counts as the last.
void PictureBrowser::nextPage()
{
    if (page >= pageCount() - 1)
        return;
    releaseThumbnails();
    ++page;
    focusedPicture = pageStart();
    hovered = -1;
    setDirty(true);
    scheduleWork();
}

void PictureBrowser::previousPage()
{
    if (page <= 0)
        return;
    releaseThumbnails();
    --page;
    focusedPicture = pageStart();
    hovered = -1;
    setDirty(true);
    scheduleWork();
}

void PictureBrowser::releaseThumbnails()
{
    cancelRequests();
    for (BrowserItem* item : items)
        item->releaseThumbnail();
    setDirty(true);
    scheduleWork();
}

std::string PictureBrowser::selectedName() const
{
    return nameAt(selected);
}

void PictureBrowser::addActionListener(ActionListener* listener)
{
    if (listener)
        actionListeners.add(listener);
}

// Only resuming schedules work here, since scheduleWork does nothing while paused.
void PictureBrowser::setPaused(bool pause)
{
    paused = pause;
    if (paused)
        cancelRequests();
    scheduleWork();
}

void PictureBrowser::setWorkerPool(zel::WorkerPool& pool)
{
    // Must come before pool_ changes: cancelRequests collects finished results from the pool that
    // pool_ points to, which has to be the old one. The new pool is kept by address, so it must
    // outlive its use here.
    cancelRequests();
    pool_ = &pool;
    scheduleWork();
}

void PictureBrowser::cancelRequests()
{
    // What has been made is taken first: a picture that failed keeps its
    // mark and is not tried again.
    pool_->deliver();
    for (BrowserItem* item : items)
        item->cancelThumbnail();
}

void PictureBrowser::scheduleWork()
{
    if (!paused)
        ThinkScheduler::instance().schedule(&thinker, kNextTick);
}

// Failed pictures do not count as work; otherwise one broken file would keep think running at
// every tick.
bool PictureBrowser::pageHasWork() const
{
    for (int i = pageStart(); i < pageEnd(); ++i)
        if (!items[i]->hasThumbnail() && !items[i]->failed)
            return true;
    return false;
}

int PictureBrowser::thumbnailsWaited() const
{
    int waited = 0;
    for (int i = pageStart(); i < pageEnd(); ++i)
        if (items[i]->waitsForThumbnail())
            ++waited;
    return waited;
}

void PictureBrowser::think()
{
    // Finished results are collected even while paused; only new requests and further ticks depend
    // on paused.
    bool changed = pool_->deliver() > 0;
    if (!paused) {
        // Thumbnails from the disk cache are small and taken at once; the
        // rest are made by the workers.
        for (int i = pageStart(); i < pageEnd(); ++i) {
            BrowserItem& item = *items[i];
            const bool had = item.hasThumbnail();
            if (item.takeCachedThumbnail())
                changed = changed || !had;
            else
                item.requestThumbnail(*pool_);
        }
        if (pageHasWork())
            ThinkScheduler::instance().schedule(&thinker, kNextTick);
    }
    if (changed)
        setDirty(true);
}
