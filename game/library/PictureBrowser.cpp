#include "game/library/PictureBrowser.h"

#include "Core/Clock.h"
#include "Core/IniFile.h"
#include "Core/ThinkScheduler.h"
#include "Graphics/Display.h"
#include "game/library/BrowserItem.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char* const kMarginKey = "Margin";
const int kNextTick = 1;

} // namespace

PictureBrowser::PictureBrowser(IniSection& section)
    : margin(std::atoi(section.value(kMarginKey).c_str()))
{
    actionEvent.source = this;
    actionEvent.id = id;
    ThinkScheduler::instance().schedule(&thinker, kNextTick);
}

PictureBrowser::~PictureBrowser()
{
    clear();
}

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

int PictureBrowser::pageCount() const
{
    const int perPage = picturesPerPage();
    return perPage > 0 ? (pictureCount() + perPage - 1) / perPage : 0;
}

int PictureBrowser::pageStart() const
{
    return page * picturesPerPage();
}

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
    const int pitchX = (area.w - 2 * margin) / columnCount;
    const int pitchY = (area.h - 2 * margin) / rowCount;
    const int first = pageStart();
    for (int i = first; i < pageEnd(); ++i) {
        const int cell = i - first;
        const BrowserItem& item = *items[i];
        const int texture = item.hasThumbnail() ? item.thumbnail
                            : item.failed       ? BrowserItem::brokenMark()
                                                : BrowserItem::placeholder();
        display.draw(texture, area.x + margin + (cell % columnCount) * pitchX,
                     area.y + margin + (cell / columnCount) * pitchY);
    }
}

void PictureBrowser::mouseClicked(const MouseEvent& event)
{
    UIThing::mouseClicked(event);
    const int columnCount = columns();
    const int rowCount = rows();
    const Rect area = getAbsoluteRect();
    int index = -1;
    const bool inside = event.x >= area.x && event.x < area.x + area.w && event.y >= area.y &&
                        event.y < area.y + area.h;
    if (columnCount > 0 && rowCount > 0 && inside) {
        const int column = std::min((event.x - area.x) / (area.w / columnCount), columnCount - 1);
        const int row = std::min((event.y - area.y) / (area.h / rowCount), rowCount - 1);
        index = column + columnCount * (row + rowCount * page);
    }
    if (index < 0 || index >= pictureCount()) {
        selected = -1;
        return;
    }
    selected = index;
    actionEvent.source = this;
    actionEvent.id = id;
    const std::set<ActionListener*> listeners = actionListeners;
    for (ActionListener* listener : listeners)
        listener->actionPerformed(actionEvent);
}

void PictureBrowser::clear()
{
    for (BrowserItem* item : items)
        delete item;
    items.clear();
    names.clear();
    page = 0;
    setDirty(true);
    scheduleWork();
}

void PictureBrowser::addPicture(const std::string& pictureName)
{
    items.push_back(new BrowserItem(pictureName));
    names.push_back(pictureName);
    setDirty(true);
    scheduleWork();
}

void PictureBrowser::nextPage()
{
    if (page >= pageCount() - 1)
        return;
    releaseThumbnails();
    ++page;
    setDirty(true);
    scheduleWork();
}

void PictureBrowser::previousPage()
{
    if (page <= 0)
        return;
    releaseThumbnails();
    --page;
    setDirty(true);
    scheduleWork();
}

void PictureBrowser::releaseThumbnails()
{
    for (BrowserItem* item : items)
        item->releaseThumbnail();
    setDirty(true);
    scheduleWork();
}

std::string PictureBrowser::selectedName() const
{
    if (selected < 0 || selected >= static_cast<int>(names.size()))
        return {};
    return names[selected];
}

void PictureBrowser::addActionListener(ActionListener* listener)
{
    if (listener)
        actionListeners.insert(listener);
}

void PictureBrowser::setPaused(bool pause)
{
    paused = pause;
    scheduleWork();
}

void PictureBrowser::scheduleWork()
{
    if (!paused)
        ThinkScheduler::instance().schedule(&thinker, kNextTick);
}

bool PictureBrowser::pageHasWork() const
{
    for (int i = pageStart(); i < pageEnd(); ++i)
        if (!items[i]->hasThumbnail() && !items[i]->failed)
            return true;
    return false;
}

void PictureBrowser::think()
{
    if (paused)
        return;
    const std::uint32_t start = zel::milliseconds();
    for (int i = pageStart(); i < pageEnd(); ++i) {
        BrowserItem* item = items[i];
        if (item->hasThumbnail() || item->failed)
            continue;
        item->makeThumbnail();
        setDirty(true);
        if (zel::milliseconds() - start >= static_cast<std::uint32_t>(kThumbnailBudgetMs))
            break;
    }
    if (pageHasWork())
        ThinkScheduler::instance().schedule(&thinker, kNextTick);
}
