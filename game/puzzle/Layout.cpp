#include "game/puzzle/Layout.h"

#include "Core/ThinkScheduler.h"
#include "Graphics/Display.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/Piece.h"
#include "game/puzzle/GameDialog.h"

namespace {

/// Leaves a quarter of the picture showing, so that the guide stays well
/// apart from the placed pieces.
const RGBAColor kGuideVeil = {255, 255, 255, 191};
const RGBAColor kGridLine = {100, 100, 100, 127};
const RGBAColor kHighlight = {255, 0, 0, 127};

/// The display fills both corners inclusive; one less in each direction
/// keeps the fill exactly over (x, y, w, h).
void fillExactly(Display& display, int x, int y, int w, int h, const RGBAColor& colour)
{
    if (w <= 0 || h <= 0)
        return;
    display.fillRect(x, y, w - 1, h - 1, colour.r, colour.g, colour.b, colour.a);
}

} // namespace

Layout::Layout() : highlightTimer_(this, &Layout::clearHintHighlight) {}

Layout::~Layout() = default;

void Layout::draw(Display& display)
{
    const Rect area = getAbsoluteRect();
    if (picture_ && playScreen_ && playScreen_->showGuide()) {
        picture_->draw(display, area.x, area.y);
        fillExactly(display, area.x, area.y, area.w, area.h, kGuideVeil);
    }
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int x = area.x + kCellSize * column;
            const int y = area.y + kCellSize * row;
            if (Piece* piece = cells_[column][row])
                piece->draw(display, x, y);
            if (showGrid_)
                drawOutline(display, x, y, kCellSize, kCellSize);
        }
    }
    drawHintHighlight(display);
}

void Layout::setPicture(Picture* picture)
{
    picture_ = picture;
}

bool Layout::isSolved()
{
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            const Piece* piece = cells_[column][row];
            if (!piece || piece->homeColumn() != column || piece->homeRow() != row ||
                piece->rotation() != 0)
                return false;
        }
    }
    return true;
}

void Layout::hint()
{
    ++hints_;
}

Layout::Cell Layout::cellAt(int x, int y) const
{
    const Rect area = getAbsoluteRect();
    return Cell{(x - area.x) / kCellSize, (y - area.y) / kCellSize};
}

void Layout::countMove()
{
    ++moves_;
    if (playScreen_)
        playScreen_->setMoves(moves_);
}

Piece* Layout::pieceAt(int column, int row) const
{
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return nullptr;
    return cells_[column][row];
}

void Layout::showHintHighlight(const Rect& target)
{
    hintRect_ = target;
    ThinkScheduler::instance().schedule(&highlightTimer_, kHighlightTicks);
}

bool Layout::isHintShown() const
{
    return hintRect_.w != 0 && hintRect_.h != 0;
}

void Layout::drawHintHighlight(Display& display) const
{
    const Rect area = getAbsoluteRect();
    fillExactly(display, area.x + hintRect_.x, area.y + hintRect_.y, hintRect_.w, hintRect_.h,
                kHighlight);
}

void Layout::drawOutline(Display& display, int x, int y, int w, int h) const
{
    display.drawHLine(x, y, w, kGridLine.r, kGridLine.g, kGridLine.b, kGridLine.a);
    display.drawHLine(x, y + h, w, kGridLine.r, kGridLine.g, kGridLine.b, kGridLine.a);
    display.drawVLine(x, y, h, kGridLine.r, kGridLine.g, kGridLine.b, kGridLine.a);
    display.drawVLine(x + w, y, h, kGridLine.r, kGridLine.g, kGridLine.b, kGridLine.a);
}

void Layout::clearHintHighlight()
{
    hintRect_ = Rect{};
    setDirty(true);
}
