#include "game/library/PictureBrowser.h"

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
        const auto size = display.textureSizes.find(texture);
        const int w = size == display.textureSizes.end() ? 0 : size->second.width;
        const int h = size == display.textureSizes.end() ? 0 : size->second.height;
        const int x = area.x + margin + (cell % columnCount) * pitchX + std::max(0, pitchX - w) / 2;
        const int y = area.y + margin + (cell / columnCount) * pitchY + std::max(0, pitchY - h) / 2;
        display.draw(texture, x, y);
        if (i == hovered && w > 0 && h > 0)
            for (int ring = 1; ring <= kHoverFrame; ++ring) {
                display.drawHLine(x - ring, y - ring, w - 1 + 2 * ring, 255, 214, 96, 255);
                display.drawHLine(x - ring, y + h - 1 + ring, w - 1 + 2 * ring, 255, 214, 96, 255);
                display.drawVLine(x - ring, y - ring, h - 1 + 2 * ring, 255, 214, 96, 255);
                display.drawVLine(x + w - 1 + ring, y - ring, h - 1 + 2 * ring, 255, 214, 96, 255);
            }
    }
}

int PictureBrowser::indexAt(int x, int y) const
{
    const int columnCount = columns();
    const int rowCount = rows();
    const Rect area = getAbsoluteRect();
    const bool inside = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
    if (columnCount == 0 || rowCount == 0 || !inside)
        return -1;
    const int column = std::min((x - area.x) / (area.w / columnCount), columnCount - 1);
    const int row = std::min((y - area.y) / (area.h / rowCount), rowCount - 1);
    const int index = column + columnCount * (row + rowCount * page);
    return index < pictureCount() ? index : -1;
}

void PictureBrowser::setHovered(int index)
{
    if (index == hovered)
        return;
    hovered = index;
    setDirty(true);
}

void PictureBrowser::mouseMoved(const MouseEvent& event)
{
    UIThing::mouseMoved(event);
    setHovered(indexAt(event.x, event.y));
}

void PictureBrowser::mouseExited(const MouseEvent& event)
{
    UIThing::mouseExited(event);
    setHovered(-1);
}

std::string PictureBrowser::hoveredCaption() const
{
    return hovered >= 0 && hovered < pictureCount() ? items[hovered]->caption() : std::string();
}

void PictureBrowser::mouseClicked(const MouseEvent& event)
{
    UIThing::mouseClicked(event);
    const int index = indexAt(event.x, event.y);
    if (index < 0) {
        selected = -1;
        return;
    }
    selected = index;
    actionEvent.source = this;
    actionEvent.id = id;
    actionListeners.notify(&ActionListener::actionPerformed, actionEvent);
}

void PictureBrowser::clear()
{
    for (BrowserItem* item : items)
        delete item;
    items.clear();
    names.clear();
    page = 0;
    hovered = -1;
    setDirty(true);
}

void PictureBrowser::addPicture(const std::string& pictureName)
{
    items.push_back(new BrowserItem(pictureName));
    names.push_back(pictureName);
    setDirty(true);
}

void PictureBrowser::nextPage()
{
    if (page >= pageCount() - 1)
        return;
    releaseThumbnails();
    ++page;
    hovered = -1;
    setDirty(true);
}

void PictureBrowser::previousPage()
{
    if (page <= 0)
        return;
    releaseThumbnails();
    --page;
    hovered = -1;
    setDirty(true);
}

void PictureBrowser::releaseThumbnails()
{
    for (BrowserItem* item : items)
        item->releaseThumbnail();
    setDirty(true);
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
        actionListeners.add(listener);
}

void PictureBrowser::think()
{
    if (!paused) {
        for (int i = pageStart(); i < pageEnd(); ++i) {
            BrowserItem* item = items[i];
            if (item->hasThumbnail() || item->failed)
                continue;
            item->makeThumbnail();
            setDirty(true);
            break;
        }
    }
    ThinkScheduler::instance().schedule(&thinker, kNextTick);
}
