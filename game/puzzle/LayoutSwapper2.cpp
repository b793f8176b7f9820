#include "game/puzzle/LayoutSwapper2.h"

#include "Core/Audio/AlertBeep.h"
#include "Core/Assets/AssetManager.h"
#include "Core/MaintLog.h"
#include "Core/Loop/ZK_Game.h"
#include "Graphics/Display.h"
#include "UI/MouseEvent.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/Sector.h"
#include "game/puzzle/Shuffle.h"
#include "game/puzzle/SwapPiece.h"

#include <cstdlib>

namespace {

const char* const kSelectSound = "snd_Button";
const char* const kDeselectSound = "snd_NotHere";
const char* const kSwapSound = "snd_Swap";
const char* const kNoPictureMessage = "Swap board: no picture to cut";

const RGBAColor kSelection = {255, 0, 0, 127};
const int kLeftButton = 1;
/// The smallest sector side: the cursor's step past a sector's edge.
const int kCursorStep = 25;
const int kMixingPasses = 6;

/// The display fills both corners inclusive; one less in each direction
/// keeps the fill exactly over (x, y, w, h).
void fillExactly(Display& display, int x, int y, int w, int h, const RGBAColor& colour)
{
    if (w <= 0 || h <= 0)
        return;
    display.fillRect(x, y, w - 1, h - 1, colour.r, colour.g, colour.b, colour.a);
}

} // namespace

LayoutSwapper2::LayoutSwapper2(int difficulty, bool rotatable)
    : patterns_(cuttingPatterns(difficulty)), rotatable_(rotatable)
{
}

LayoutSwapper2::~LayoutSwapper2()
{
    for (Sector* sector : sectors_) {
        delete sector->piece();
        delete sector;
    }
}

void LayoutSwapper2::setPicture(Picture* picture)
{
    std::vector<Rect> rects;
    for (int x0 = 0; x0 < Picture::kWidth; x0 += kPatternBlockSize) {
        for (int y0 = 0; y0 < Picture::kHeight; y0 += kPatternBlockSize) {
            const CuttingPattern& pattern =
                patterns_[std::rand() % static_cast<int>(patterns_.size())];
            for (const PatternRect& part : pattern)
                rects.push_back(Rect{x0 + part.x, y0 + part.y, part.w, part.h});
        }
    }
    cut(picture, rects);
    if (!sectors_.empty())
        mix();
}

void LayoutSwapper2::setPictureWithSectors(Picture* picture,
                                           const std::vector<SavedGame::SectorSpot>& spots)
{
    std::vector<Rect> rects;
    for (const SavedGame::SectorSpot& spot : spots)
        rects.push_back(spot.rect);
    cut(picture, rects);
    if (sectors_.size() != spots.size())
        return;
    std::vector<SwapPiece*> byHome;
    for (Sector* sector : sectors_)
        byHome.push_back(sector->piece());
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const std::size_t home = static_cast<std::size_t>(spots[i].pieceHome);
        if (home >= byHome.size())
            continue;
        SwapPiece* piece = byHome[home];
        for (int turn = 0; turn < 4 && piece->rotation() != spots[i].rotation; ++turn)
            piece->rotate();
        sectors_[i]->put(piece);
    }
}

std::vector<SavedGame::SectorSpot> LayoutSwapper2::sectorSpots() const
{
    std::vector<SavedGame::SectorSpot> spots;
    for (const Sector* sector : sectors_)
        spots.push_back(SavedGame::SectorSpot{sector->rect(), sector->piece()->homeIndex(),
                                              sector->piece()->rotation()});
    return spots;
}

void LayoutSwapper2::cut(Picture* picture, const std::vector<Rect>& rects)
{
    setDirty(true);
    Display* display = Display::current;
    if (!picture || !display) {
        maintLog(Error, kNoPictureMessage);
        return;
    }
    int index = 0;
    for (const Rect& area : rects) {
        SDL_Surface* surface = display->createSurface(area.w, area.h);
        picture->copyRegion(surface, area.x, area.y, area.w, area.h);
        sectors_.push_back(new Sector(surface, rotatable_, this, area, index));
        ++index;
        if (surface)
            SDL_FreeSurface(surface);
    }
}

void LayoutSwapper2::mix()
{
    std::vector<SwapPiece*> pieces;
    for (Sector* sector : sectors_)
        pieces.push_back(sector->piece());
    for (int pass = 0; pass < kMixingPasses; ++pass)
        shuffleInPlace(pieces);
    // Only the pointers move: the sectors have not started growing yet.
    for (std::size_t i = 0; i < sectors_.size(); ++i)
        sectors_[i]->put(pieces[i]);
}

void LayoutSwapper2::mousePressed(const MouseEvent& event)
{
    UIThing::mousePressed(event);
    if (event.button == kLeftButton)
        dragFrom_ = sectorAt(event.x, event.y);
}

void LayoutSwapper2::mouseReleased(const MouseEvent& event)
{
    UIThing::mouseReleased(event);
    if (event.button != kLeftButton)
        return;
    Sector* from = dragFrom_;
    Sector* to = sectorAt(event.x, event.y);
    dragFrom_ = nullptr;
    dragEnded_ = from && to && from != to;
    if (!dragEnded_)
        return;
    setDirty(true);
    exchange(from, to);
    countMove();
    selected_ = nullptr;
}

void LayoutSwapper2::mouseClicked(const MouseEvent& event)
{
    setDirty(true);
    hideCursor();
    if (event.button == kLeftButton && dragEnded_) {
        dragEnded_ = false;
        return;
    }
    Sector* sector = sectorAt(event.x, event.y);
    if (!sector)
        return;
    const Rect area = getAbsoluteRect();
    cursorX_ = event.x - area.x;
    cursorY_ = event.y - area.y;
    actOnSector(sector, event.button);
}

void LayoutSwapper2::actAtCursor(int button)
{
    setDirty(true);
    if (Sector* sector = sectorAtBoardPoint(cursorX_, cursorY_))
        actOnSector(sector, button);
}

void LayoutSwapper2::moveCursor(int dx, int dy)
{
    setDirty(true);
    const Sector* current = sectorAtBoardPoint(cursorX_, cursorY_);
    if (!current)
        return;
    // One step leaves the sector: the point goes just past the edge in that
    // direction, keeping the other coordinate.
    const Rect& r = current->rect();
    int x = cursorX_;
    int y = cursorY_;
    if (dx > 0)
        x = r.x + r.w + kCursorStep / 2;
    else if (dx < 0)
        x = r.x - kCursorStep / 2 - 1;
    if (dy > 0)
        y = r.y + r.h + kCursorStep / 2;
    else if (dy < 0)
        y = r.y - kCursorStep / 2 - 1;
    if (sectorAtBoardPoint(x, y)) {
        cursorX_ = x;
        cursorY_ = y;
    }
}

Rect LayoutSwapper2::cursorRect() const
{
    const Sector* sector = sectorAtBoardPoint(cursorX_, cursorY_);
    return sector ? sector->rect() : Rect{};
}

Sector* LayoutSwapper2::sectorAtBoardPoint(int x, int y) const
{
    const Rect area = getAbsoluteRect();
    return sectorAt(area.x + x, area.y + y);
}

void LayoutSwapper2::actOnSector(Sector* sector, int button)
{
    if (button != kLeftButton) {
        sector->piece()->rotate();
        return;
    }
    if (!selected_) {
        selected_ = sector;
        playSound(kSelectSound);
    } else if (selected_ == sector) {
        selected_ = nullptr;
        playSound(kDeselectSound);
    } else {
        exchange(selected_, sector);
        countMove();
        selected_ = nullptr;
    }
}

bool LayoutSwapper2::isSolved()
{
    for (const Sector* sector : sectors_) {
        const SwapPiece* piece = sector->piece();
        if (!sector->isFullWidth() || piece->homeIndex() != sector->index() ||
            piece->rotation() != 0)
            return false;
    }
    return true;
}

void LayoutSwapper2::hint()
{
    if (selected_) {
        hintForSelected();
        return;
    }
    forgetGradedHint();
    if (isHintShown()) {
        zel::alertBeep();
        return;
    }
    setDirty(true);
    std::vector<Sector*> candidates;
    for (Sector* sector : sectors_) {
        const SwapPiece* piece = sector->piece();
        if (sector->isFullWidth() &&
            (piece->homeIndex() != sector->index() || piece->rotation() != 0))
            candidates.push_back(sector);
    }
    if (candidates.empty())
        return;
    shuffleInPlace(candidates);
    Sector* chosen = candidates.front();
    Sector* home = chosen->piece()->homeSector();
    exchange(chosen, home);
    SwapPiece* sentHome = home->piece();
    while (sentHome->rotation() != 0)
        sentHome->rotate();
    showHintHighlight(home->rect());
    setDirty(true);
    countHint();
}

void LayoutSwapper2::hintForSelected()
{
    setDirty(true);
    SwapPiece* piece = selected_->piece();
    Sector* home = piece->homeSector();
    if (takeSecondHint(piece)) {
        if (home != selected_)
            exchange(selected_, home);
        while (piece->rotation() != 0)
            piece->rotate();
        selected_ = nullptr;
        showHintHighlight(home->rect());
        countHalfHint();
    } else if (isHintShown()) {
        zel::alertBeep();
    } else {
        startGradedHint(piece, home->rect());
    }
}

void LayoutSwapper2::draw(Display& display)
{
    const Rect area = getAbsoluteRect();
    for (const Sector* sector : sectors_) {
        const Rect& slot = sector->rect();
        const int x = area.x + slot.x;
        const int y = area.y + slot.y;
        const int dw = sector->drawnWidth();
        const int dh = sector->drawnHeight();
        display.drawScaled(sector->piece()->currentTexture(),
                           Rect{x + slot.w / 2 - dw / 2, y + slot.h / 2 - dh / 2, dw, dh});
        if (showGrid_)
            drawOutline(display, x, y, slot.w, slot.h);
        if (sector == selected_)
            fillExactly(display, x, y, slot.w, slot.h, kSelection);
    }
    drawHintHighlight(display);
    drawCursor(display);
}

void LayoutSwapper2::exchange(Sector* first, Sector* second)
{
    setDirty(true);
    SwapPiece* firstPiece = first->piece();
    SwapPiece* secondPiece = second->piece();
    first->put(secondPiece);
    second->put(firstPiece);
    playSound(kSwapSound);
}

Sector* LayoutSwapper2::sectorAt(int x, int y) const
{
    const Rect area = getAbsoluteRect();
    for (Sector* sector : sectors_) {
        const Rect& slot = sector->rect();
        if (area.x + slot.x <= x && x < area.x + slot.x + slot.w && area.y + slot.y <= y &&
            y < area.y + slot.y + slot.h)
            return sector;
    }
    return nullptr;
}

void LayoutSwapper2::playSound(const std::string& assetName)
{
    ZK_Game* game = ZK_Game::instance();
    if (game && game->assets)
        game->assets->getSoundEffect(assetName).play(0);
}
