/*
 * Shows the swap board and turns clicks, drags, keys and hints into operations of the SwapBoard.
 * cut makes one sector and one piece for each rectangle; the pieces are then mixed, or laid as a
 * saved game had them. An exchange sets pieces growing, and a timer steps them through growStep,
 * one tick at a time, until none grows. The board is not solved while a sector is still widening,
 * so the end after an exchange is told from growStep, while a turn is tested at once.
 */
#include "game/puzzle/LayoutSwapper2.h"

#include "Core/Audio/AlertBeep.h"
#include "Core/Assets/AssetManager.h"
#include "Core/MaintLog.h"
#include "Graphics/Display.h"
#include "UI/MouseEvent.h"
#include "game/puzzle/Picture.h"
#include "Core/Loop/ThinkScheduler.h"
#include "game/puzzle/Sector.h"
#include "game/puzzle/SwapPiece.h"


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
    // A width of 25 is passed as 24, which fills x to x + 24, that is 25 pixels.
    display.fillRect(x, y, w - 1, h - 1, colour.r, colour.g, colour.b, colour.a);
}

} // namespace

LayoutSwapper2::LayoutSwapper2(const UIContext& context, int difficulty, bool rotatable)
    : patterns_(cuttingPatterns(difficulty)), growthTimer_(this, &LayoutSwapper2::growStep),
      rotatable_(rotatable)
{
    setContext(context);
}

LayoutSwapper2::~LayoutSwapper2() = default;

void LayoutSwapper2::setPicture(Picture* picture)
{
    cut(picture, SwapBoard::cutRects(patterns_));
    // Without a picture cut adds no sectors, and there is nothing to mix.
    if (!rules_.sectors().empty())
        rules_.mix(kMixingPasses);
}

void LayoutSwapper2::setPictureWithSectors(Picture* picture,
                                           const std::vector<SavedGame::SectorSpot>& spots)
{
    std::vector<Rect> rects;
    // The rectangles keep the order of spots, so sector i is the one that spots[i] describes when
    // lay runs.
    for (const SavedGame::SectorSpot& spot : spots)
        rects.push_back(spot.rect);
    cut(picture, rects);
    rules_.lay(spots);
}

void LayoutSwapper2::cut(Picture* picture, const std::vector<Rect>& rects)
{
    setDirty(true);
    if (!picture) {
        maintLog(Error, kNoPictureMessage);
        return;
    }
    Display& display = picture->display();
    for (const Rect& area : rects) {
        const int density = picture->density();
        // Areas are in board units and surfaces in pixels: a 50 x 25 area at density 2 needs a 100
        // x 50 surface.
        SDL_Surface* surface = display.createSurface(area.w * density, area.h * density);
        picture->copyRegion(surface, area.x, area.y, area.w, area.h);
        // The factory borrows surface, which is freed right below, so it has to run inside
        // addSector and the piece must not hold on to the surface.
        rules_.addSector(area, [this, &display, surface, density](Sector& home) {
            return std::make_unique<SwapPiece>(&display, &home, surface, rotatable_, density);
        });
        if (surface)
            SDL_FreeSurface(surface);
    }
    keepGrowing();
}

void LayoutSwapper2::keepGrowing()
{
    // Each step schedules the next, so the timer stops by itself once nothing grows; whatever
    // starts growth has to call this again.
    if (rules_.isGrowing())
        ThinkScheduler::instance().schedule(&growthTimer_, 1);
}

void LayoutSwapper2::growStep()
{
    if (rules_.grow())
        setDirty(true);
    keepGrowing();
    // The step that completes the last sector is the first moment at which an exchange can leave
    // the board solved.
    noteIfSolved();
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
    // Set anew by each left release, so a press and release on one sector, or outside the sectors,
    // leaves the following click to act normally.
    dragEnded_ = from && to && from != to;
    if (!dragEnded_)
        return;
    setDirty(true);
    exchange(from, to);
    countMove();
    // A sector selected before the drag would otherwise be exchanged with the next one clicked.
    rules_.deselect();
}

void LayoutSwapper2::mouseClicked(const MouseEvent& event)
{
    setDirty(true);
    hideCursor();
    // The click that follows a drag is swallowed once; it would otherwise select the sector just
    // dropped on.
    if (event.button == kLeftButton && dragEnded_) {
        dragEnded_ = false;
        return;
    }
    Sector* sector = sectorAt(event.x, event.y);
    if (!sector)
        return;
    const Rect area = getAbsoluteRect();
    // Kept relative to the board, so the keys go on from the clicked sector: with the board at
    // (120, 80), a click at (300, 200) gives (180, 120).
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
    // Half a step is 12, less than the smallest side, so the point lands inside the neighbour.
    // From a sector at x 100 and 50 wide, right gives 162 and left gives 87, both 12 pixels past
    // the neighbour's nearest pixel column.
    if (dx > 0)
        x = r.x + r.w + kCursorStep / 2;
    else if (dx < 0)
        x = r.x - kCursorStep / 2 - 1;
    if (dy > 0)
        y = r.y + r.h + kCursorStep / 2;
    else if (dy < 0)
        y = r.y - kCursorStep / 2 - 1;
    // At the board's edge no sector lies there, and the cursor stays put.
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
    // Every button but the left one turns the piece.
    const auto action = button == kLeftButton ? SwapBoard::Action::Use : SwapBoard::Action::Turn;
    switch (rules_.actOnSector(sector, action)) {
    case SwapBoard::Outcome::Selected: playSound(kSelectSound); break;
    case SwapBoard::Outcome::Deselected: playSound(kDeselectSound); break;
    case SwapBoard::Outcome::Refused: refuse(sector->rect()); break;
    case SwapBoard::Outcome::Exchanged:
        playSound(kSwapSound);
        keepGrowing();
        countMove();
        break;
    default: break;
    }
    // Catches a turn that finishes the board; after an exchange the pieces are still growing, and
    // growStep tells the end.
    noteIfSolved();
}

bool LayoutSwapper2::isSolved()
{
    return rules_.isSolved();
}

void LayoutSwapper2::hint()
{
    if (rules_.selected()) {
        hintForSelected();
        return;
    }
    forgetGradedHint();
    if (isHintShown()) {
        zel::alertBeep();
        return;
    }
    setDirty(true);
    // Null means nothing to mend, and the hint is then not counted.
    Sector* home = rules_.mendOne();
    if (!home)
        return;
    playSound(kSwapSound);
    keepGrowing();
    showHintHighlight(home->rect());
    setDirty(true);
    countHint();
}

void LayoutSwapper2::hintForSelected()
{
    setDirty(true);
    SwapPiece* piece = rules_.selected()->piece();
    // A piece knows its home as an index into sectors(), so their order has to stay as it was cut.
    const Rect& homeRect = rules_.sectors()[static_cast<std::size_t>(piece->homeIndex())]->rect();
    if (takeSecondHint(piece)) {
        bool exchanged = false;
        rules_.sendSelectedHome(exchanged);
        // Without an exchange no growth is started here, so the solved test below cannot be left
        // to growStep.
        if (exchanged) {
            playSound(kSwapSound);
            keepGrowing();
        }
        showHintHighlight(homeRect);
        countHalfHint();
        noteIfSolved();
    } else if (isHintShown()) {
        zel::alertBeep();
    } else {
        startGradedHint(piece, homeRect);
    }
}

void LayoutSwapper2::draw(Display& display)
{
    const Rect area = getAbsoluteRect();
    for (const Sector* sector : rules_.sectors()) {
        const Rect& slot = sector->rect();
        const int x = area.x + slot.x;
        const int y = area.y + slot.y;
        const int dw = sector->drawnWidth();
        const int dh = sector->drawnHeight();
        // Centres the piece while it grows: in a slot 50 wide at x 200, a drawn width of 20 starts
        // at 200 + 25 - 10 = 215.
        display.drawScaled(sector->piece()->currentTexture(),
                           Rect{x + slot.w / 2 - dw / 2, y + slot.h / 2 - dh / 2, dw, dh});
        if (showGrid_)
            drawOutline(display, x, y, slot.w, slot.h);
        // Filled after the piece and the outline, so the translucent red tints both.
        if (sector == rules_.selected())
            fillExactly(display, x, y, slot.w, slot.h, kSelection);
    }
    drawHintHighlight(display);
    drawCursor(display);
    drawMarks(display);
}

// Serves the drag; a click's exchange is made inside the rules by actOnSector, which plays the
// sound and restarts the growth itself.
void LayoutSwapper2::exchange(Sector* first, Sector* second)
{
    setDirty(true);
    rules_.exchange(first, second);
    playSound(kSwapSound);
    keepGrowing();
}

Sector* LayoutSwapper2::sectorAt(int x, int y) const
{
    const Rect area = getAbsoluteRect();
    return rules_.sectorAt(x - area.x, y - area.y);
}

void LayoutSwapper2::playSound(const std::string& assetName) const
{
    // Without an asset manager the board stays silent.
    if (AssetManager* assets = context().assets)
        assets->getSoundEffect(assetName).play(0);
}
