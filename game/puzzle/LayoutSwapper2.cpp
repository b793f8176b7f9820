#include "game/puzzle/LayoutSwapper2.h"

#include "Core/AlertBeep.h"
#include "Core/AssetManager.h"
#include "Core/MaintLog.h"
#include "Core/ZK_Game.h"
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
    setDirty(true);
    Display* display = Display::current;
    if (!picture || !display) {
        maintLog(Error, kNoPictureMessage);
        return;
    }
    int index = 0;
    for (int x0 = 0; x0 < Picture::kWidth; x0 += kPatternBlockSize) {
        for (int y0 = 0; y0 < Picture::kHeight; y0 += kPatternBlockSize) {
            const CuttingPattern& pattern =
                patterns_[std::rand() % static_cast<int>(patterns_.size())];
            for (const PatternRect& part : pattern) {
                const Rect area{x0 + part.x, y0 + part.y, part.w, part.h};
                SDL_Surface* surface = display->createSurface(area.w, area.h);
                picture->copyRegion(surface, area.x, area.y, area.w, area.h);
                sectors_.push_back(new Sector(surface, rotatable_, this, area, index));
                ++index;
                if (surface)
                    SDL_FreeSurface(surface);
            }
        }
    }
    mix();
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
    if (event.button == kLeftButton && dragEnded_) {
        dragEnded_ = false;
        return;
    }
    Sector* sector = sectorAt(event.x, event.y);
    if (!sector)
        return;
    if (event.button != kLeftButton) {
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
    ++hints_;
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
