/*
 * Maps the board's table pixels to the screen through one scale, fit_ times zoom_, and an origin,
 * and runs the same mapping backwards to find what a press hit. The input handlers call the
 * board's operations and mark the widget dirty; draw then reads the places and the stacking from
 * the board again and makes a piece's texture the first time it comes into view. A left press
 * starts either a drag or a pan, which mouseMoved carries on from the press point and
 * mouseReleased ends. Moves finish through changed, which also puts out a shown home, while
 * zooming and panning leave it lit.
 */
#include "game/puzzle/jigsaw/JigsawTableView.h"

#include "Core/Loop/ThinkScheduler.h"
#include "Core/MaintLog.h"
#include "Graphics/Display.h"
#include "Graphics/SurfaceLock.h"
#include "Graphics/SurfaceUtilities.h"
#include "game/puzzle/Picture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

const char* const JigsawTableView::kTypeName = "JigsawTableView";

namespace {

// The wheel arrives as presses of buttons 4 and 5, so mousePressed handles it and there is no
// separate wheel event.
const int kWheelUp = 4;
const int kWheelDown = 5;
const int kLeftButton = 1;
const int kRightButton = 3;
/// The table's cloth, the frame's well and its rim.
const RGBAColor kTable = {38, 70, 52, 255};
const RGBAColor kWell = {24, 44, 33, 255};
const RGBAColor kRim = {150, 170, 150, 255};
/// The frame around the keyboard's choice and the hinted home.
const RGBAColor kSelection = {255, 220, 60, 255};
const RGBAColor kHintedHome = {255, 255, 255, 255};
/// The guide: the picture laid over the well at this weight of 255.
const int kGuideWeight = 90;
/// The edge shade: light falls from the top left, this many pixels deep.
const int kShadeDepth = 3;
const int kShadeStrength = 70;
const char* const kTextureFailed = "A jigsaw piece's texture could not be made";

// The sum is made in int and clamped before the cast: 230 + 70 gives 255, where a bare cast of 300
// would wrap to 44.
Uint8 shaded(int value, int change)
{
    return static_cast<Uint8>(std::clamp(value + change, 0, 255));
}

} // namespace

JigsawTableView::JigsawTableView(const UIContext& context, JigsawBoard& board, const Picture& picture)
    : board_(board), picture_(picture), blinkDelegate_(this, &JigsawTableView::blink)
{
    setContext(context);
    // Four slots a piece, one for each quarter turn. The vector is sized here once, so the board's
    // piece count must stay the same while the widget lives.
    textures_.assign(static_cast<std::size_t>(board.pieceCount()) * 4, 0);
    // The widget may have no size yet; fitView then settles for a fit of 1, and setRect fits again
    // later.
    fitView();
}

JigsawTableView::~JigsawTableView()
{
    // The scheduler was given the address of a member, so a pending blink has to be taken back
    // before that member goes.
    ThinkScheduler::instance().unschedule(&blinkDelegate_);
    Display& display = picture_.display();
    for (int texture : textures_)
        if (texture != 0)
            display.freeTexture(texture);
    if (guideTexture_ != 0)
        display.freeTexture(guideTexture_);
}

std::string JigsawTableView::getTypeName() const
{
    return kTypeName;
}

// The guide's texture is made by the first draw that needs it and kept when the guide is switched
// off, so switching back costs nothing.
void JigsawTableView::setShowGuide(bool show)
{
    showGuide_ = show;
    setDirty(true);
}

void JigsawTableView::setPlayable(bool playable)
{
    playable_ = playable;
    if (!playable) {
        // The group is let go here because mouseReleased releases only while dragging_ is set, and
        // that is cleared next. Afterwards the wheel still zooms, but other presses and the
        // board's keys do nothing.
        if (board_.heldPiece() >= 0)
            board_.release();
        dragging_ = false;
        panning_ = false;
    }
    setDirty(true);
}

JigsawBoard::Hint JigsawTableView::hint(std::uint32_t nowMs)
{
    const JigsawBoard::Hint given = board_.hint(nowMs);
    showingHome_ = given.kind == JigsawBoard::Hint::ShowHome;
    shownHome_ = given.home;
    homeLit_ = true;
    blinkHalves_ = 0;
    // A hint asked while the last one still blinks starts the count anew, so the pending think is
    // dropped before another is booked. A hint of another kind just puts the old frame out.
    ThinkScheduler::instance().unschedule(&blinkDelegate_);
    if (showingHome_)
        ThinkScheduler::instance().schedule(&blinkDelegate_, kBlinkTicks);
    setDirty(true);
    return given;
}

void JigsawTableView::blink()
{
    if (!showingHome_)
        return;
    homeLit_ = !homeLit_;
    ++blinkHalves_;
    // With six halves the frame, lit at first, goes off, on, off, on, off, on, one change every 8
    // ticks, and stops after 48. Setting homeLit_ at the end keeps it lit for an odd count too.
    if (blinkHalves_ < kBlinkHalves)
        ThinkScheduler::instance().schedule(&blinkDelegate_, kBlinkTicks);
    else
        homeLit_ = true;
    setDirty(true);
}

void JigsawTableView::gatherEdges()
{
    board_.gatherEdges();
    changed();
}

// The common end of a move. Choosing another group with Tab counts as one, so it ends a shown home
// as well.
void JigsawTableView::changed()
{
    showingHome_ = false;
    ThinkScheduler::instance().unschedule(&blinkDelegate_);
    setDirty(true);
}

void JigsawTableView::setRect(const Rect& newRect)
{
    // fitView reads rect, so the base takes the new one first. Each call also puts the zoom back
    // to 1.
    UIThing::setRect(newRect);
    fitView();
}

void JigsawTableView::fitView()
{
    const JigsawBoard::Table& table = board_.table();
    // A fit of 1 keeps viewScale above zero, as tablePoint divides by it.
    if (table.width <= 0 || table.height <= 0 || rect.w <= 0 || rect.h <= 0) {
        fit_ = 1.0;
        return;
    }
    // The smaller ratio lets the whole table show: 1600 x 1200 in a widget of 800 x 500 gives 0.5
    // and about 0.417, so 0.417 is taken and clampOrigin centres the spare width.
    fit_ = std::min(static_cast<double>(rect.w) / table.width, static_cast<double>(rect.h) / table.height);
    zoom_ = 1.0;
    clampOrigin();
}

// Keeps the table from being pulled away from the widget's edges. A table shown 1000 wide in a
// widget of 800 may have its origin from -200 to 0; one that is narrower is centred instead, which
// also keeps the lower bound given to std::clamp below the upper one.
void JigsawTableView::clampOrigin()
{
    const JigsawBoard::Table& table = board_.table();
    const double shownWidth = table.width * viewScale();
    const double shownHeight = table.height * viewScale();
    if (shownWidth <= rect.w)
        originX_ = (rect.w - shownWidth) / 2;
    else
        originX_ = std::clamp(originX_, rect.w - shownWidth, 0.0);
    if (shownHeight <= rect.h)
        originY_ = (rect.h - shownHeight) / 2;
    else
        originY_ = std::clamp(originY_, rect.h - shownHeight, 0.0);
}

void JigsawTableView::tablePoint(int screenX, int screenY, double& x, double& y) const
{
    const Rect at = getAbsoluteRect();
    x = (screenX - at.x - originX_) / viewScale();
    y = (screenY - at.y - originY_) / viewScale();
}

void JigsawTableView::screenPoint(double x, double y, int& screenX, int& screenY) const
{
    const Rect at = getAbsoluteRect();
    screenX = at.x + static_cast<int>(std::lround(originX_ + x * viewScale()));
    screenY = at.y + static_cast<int>(std::lround(originY_ + y * viewScale()));
}

void JigsawTableView::zoomAbout(double zoom, int screenX, int screenY)
{
    double x = 0;
    double y = 0;
    // The table point is read under the old scale, before zoom_ changes, and the origin is then
    // solved so that it lands on the same screen point. At a fit of 1, going from zoom 1 to 2
    // about table x 100 with the origin at 0 gives 100 - 200 = -100. Near the table's border
    // clampOrigin may still shift it.
    tablePoint(screenX, screenY, x, y);
    zoom_ = std::clamp(zoom, 1.0, kMostZoom);
    const Rect at = getAbsoluteRect();
    originX_ = screenX - at.x - x * viewScale();
    originY_ = screenY - at.y - y * viewScale();
    clampOrigin();
    setDirty(true);
}

int JigsawTableView::pieceTexture(int piece, int turn) const
{
    if (piece < 0 || piece >= board_.pieceCount() || turn < 0 || turn > 3)
        return 0;
    return textures_[static_cast<std::size_t>(piece * 4 + turn)];
}

int JigsawTableView::makePieceTexture(int piece, int turn)
{
    // The reference is filled only on success, so after a failure the slot stays 0 and the next
    // draw tries again. The indices are not checked here: piece must be on the board and turn 0 to
    // 3.
    int& texture = textures_[static_cast<std::size_t>(piece * 4 + turn)];
    if (texture != 0)
        return texture;
    Display& display = picture_.display();
    const PieceMask& mask = board_.cut().mask(piece);
    SDL_Surface* upright = display.createSurface(mask.box.width, mask.box.height);
    if (!upright) {
        maintLog(Error, "%s", kTextureFailed);
        return 0;
    }
    picture_.copyRegion(upright, mask.box.x, mask.box.y, mask.box.width, mask.box.height);
    {
        // The lock lasts for this block only, so the surface is unlocked before it is rotated,
        // made into a texture or freed.
        SurfaceLock lock(upright);
        const Uint32 key = SDL_MapRGB(upright->format, kTransparentRed, kTransparentGreen, kTransparentBlue);
        for (int v = 0; v < mask.box.height; ++v)
            for (int u = 0; u < mask.box.width; ++u) {
                const int x = mask.box.x + u;
                const int y = mask.box.y + v;
                if (!mask.contains(x, y)) {
                    // The copied box is rectangular; what lies outside the piece's outline takes
                    // the key colour and becomes transparent through setTransparentKey below.
                    writePixel(upright, u, v, key);
                    continue;
                }
                // Lit where the outline lies above or left, shaded where it
                // lies below or right, fading with the depth inside.
                int change = 0;
                // Stops at the first depth that meets the outline, so the nearest edge decides. At
                // equal depth the light is tested first, so a pixel near both a left and a right
                // edge is lit.
                for (int depth = 1; depth <= kShadeDepth && change == 0; ++depth) {
                    // Gives 70, 46 and 23 for depths 1, 2 and 3.
                    const int weight = kShadeStrength * (kShadeDepth + 1 - depth) / kShadeDepth;
                    if (!mask.contains(x - depth, y) || !mask.contains(x, y - depth))
                        change = weight;
                    else if (!mask.contains(x + depth, y) || !mask.contains(x, y + depth))
                        change = -weight;
                }
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(readPixel(upright, u, v), upright->format, &r, &g, &b);
                Uint32 value = SDL_MapRGB(upright->format, shaded(r, change), shaded(g, change), shaded(b, change));
                // A picture pixel that happens to equal the key would show as a hole in the piece,
                // so it is written with one less red.
                if (value == key)
                    value = SDL_MapRGB(upright->format, kTransparentRed - 1, kTransparentGreen, kTransparentBlue);
                writePixel(upright, u, v, value);
            }
    }
    SDL_Surface* turned = upright;
    // Each quarter makes a new surface and frees the one before it. A failed rotation leaves null,
    // which ends the loop with nothing left to free.
    for (int quarter = 0; quarter < turn && turned; ++quarter) {
        SDL_Surface* next = rotateSurface90(turned);
        SDL_FreeSurface(turned);
        turned = next;
    }
    if (!turned) {
        maintLog(Error, "%s", kTextureFailed);
        return 0;
    }
    setTransparentKey(turned);
    // The density is picture pixels per logical unit at zoom 1: with a fit of 0.5, a piece 100
    // pixels wide covers 50 units, hence 2.
    texture = display.createTexture(turned, 1.0 / fit_);
    SDL_FreeSurface(turned);
    return texture;
}

void JigsawTableView::makeGuideTexture()
{
    Display& display = picture_.display();
    const JigsawCut& cut = board_.cut();
    SDL_Surface* guide = display.createSurface(cut.width(), cut.height());
    if (!guide)
        return;
    picture_.copyRegion(guide, 0, 0, cut.width(), cut.height());
    {
        SurfaceLock lock(guide);
        for (int y = 0; y < guide->h; ++y)
            for (int x = 0; x < guide->w; ++x) {
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(readPixel(guide, x, y), guide->format, &r, &g, &b);
                auto mix = [](int well, int picture) {
                    // The difference may be negative, so this stays in int: over the well's red of
                    // 24, a picture value of 255 gives 24 + 81 = 105 and a value of 0 gives 24 - 8
                    // = 16.
                    return static_cast<Uint8>(well + (picture - well) * kGuideWeight / 255);
                };
                writePixel(guide, x, y, SDL_MapRGB(guide->format, mix(kWell.r, r), mix(kWell.g, g), mix(kWell.b, b)));
            }
    }
    // Without a colour key no mixed pixel can drop out of the guide, whatever its colour.
    SDL_SetColorKey(guide, 0, 0);
    guideTexture_ = display.createTexture(guide, 1.0 / fit_);
    SDL_FreeSurface(guide);
}

Rect JigsawTableView::screenBox(int piece) const
{
    const PixelBox box = board_.boxOnTable(piece);
    int left = 0, top = 0, right = 0, bottom = 0;
    screenPoint(box.x, box.y, left, top);
    // Both corners are rounded and the size is their difference, so boxes that touch on the table
    // touch on the screen. At a scale of 0.4 and an origin of 0, x 1 to 4 becomes 0 to 2; rounding
    // the width of 1.2 by itself would leave a gap.
    screenPoint(box.x + box.width, box.y + box.height, right, bottom);
    return Rect{left, top, right - left, bottom - top};
}

Rect JigsawTableView::groupFrame(int piece) const
{
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    for (int member : board_.groupOf(piece)) {
        const Rect box = screenBox(member);
        left = std::min(left, box.x);
        top = std::min(top, box.y);
        right = std::max(right, box.x + box.w);
        bottom = std::max(bottom, box.y + box.h);
    }
    // Leaves one unit free between the group and its frame: for a group covering 10 to 29, right
    // is 30, and the lines fall on 8 and 8 + 23 = 31.
    return Rect{left - 2, top - 2, right - left + 3, bottom - top + 3};
}

void JigsawTableView::draw(Display& display)
{
    const Rect at = getAbsoluteRect();
    display.pushClipRect(at);
    display.fillRect(at.x, at.y, at.w - 1, at.h - 1, kTable.r, kTable.g, kTable.b, kTable.a);
    const JigsawBoard::Table& table = board_.table();
    const JigsawCut& cut = board_.cut();
    int frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
    screenPoint(table.frameX, table.frameY, frameLeft, frameTop);
    screenPoint(table.frameX + cut.width(), table.frameY + cut.height(), frameRight, frameBottom);
    const Rect frame{frameLeft, frameTop, frameRight - frameLeft, frameBottom - frameTop};
    if (showGuide_) {
        if (guideTexture_ == 0)
            makeGuideTexture();
        display.drawScaled(guideTexture_, frame);
    } else {
        display.fillRect(frame.x, frame.y, frame.w - 1, frame.h - 1, kWell.r, kWell.g, kWell.b, kWell.a);
    }
    // The rim lies just outside the well, so it hides none of the picture's place: a frame at x
    // 100, 200 wide, has its sides at 99 and 300.
    display.fillRect(frame.x - 1, frame.y - 1, frame.w + 1, 0, kRim.r, kRim.g, kRim.b, kRim.a);
    display.fillRect(frame.x - 1, frame.y + frame.h, frame.w + 1, 0, kRim.r, kRim.g, kRim.b, kRim.a);
    display.fillRect(frame.x - 1, frame.y - 1, 0, frame.h + 1, kRim.r, kRim.g, kRim.b, kRim.a);
    display.fillRect(frame.x + frame.w, frame.y - 1, 0, frame.h + 1, kRim.r, kRim.g, kRim.b, kRim.a);

    for (int piece : board_.stacking()) {
        const Rect box = screenBox(piece);
        // Pieces out of sight are skipped before their texture is made, so a zoomed view makes
        // only the ones it shows.
        if (box.x > at.x + at.w || box.y > at.y + at.h || box.x + box.w < at.x || box.y + box.h < at.y)
            continue;
        const int texture = makePieceTexture(piece, board_.place(piece).turn);
        if (texture != 0)
            display.drawScaled(texture, box);
    }

    auto outline = [&display](const Rect& box, const RGBAColor& colour) {
        for (int ring = 0; ring < 2; ++ring) {
            const int x = box.x - ring;
            const int y = box.y - ring;
            const int w = box.w + 2 * ring;
            const int h = box.h + 2 * ring;
            display.drawHLine(x, y, w, colour.r, colour.g, colour.b, colour.a);
            display.drawHLine(x, y + h, w, colour.r, colour.g, colour.b, colour.a);
            display.drawVLine(x, y, h, colour.r, colour.g, colour.b, colour.a);
            display.drawVLine(x + w, y, h, colour.r, colour.g, colour.b, colour.a);
        }
    };
    // Both frames are drawn after the pieces, so no piece covers them.
    if (homeLit()) {
        int left = 0, top = 0, right = 0, bottom = 0;
        screenPoint(shownHome_.x, shownHome_.y, left, top);
        screenPoint(shownHome_.x + shownHome_.width, shownHome_.y + shownHome_.height, right, bottom);
        outline(Rect{left, top, right - left, bottom - top}, kHintedHome);
    }
    const int selected = board_.selectedPiece();
    if (keyboardFrame_ && selected >= 0 && !board_.isFixed(selected))
        outline(groupFrame(selected), kSelection);
    display.popClipRect();
}

void JigsawTableView::turnPiece(int piece)
{
    // A turn the board refuses is no move, so a shown home stays. A piece of -1, for none, is let
    // through to here by the callers.
    if (piece >= 0 && board_.turn(piece))
        changed();
}

void JigsawTableView::mousePressed(const MouseEvent& event)
{
    UIThing::mousePressed(event);
    // Comes before the playable_ test, so a finished table can still be looked at closely. Seven
    // notches up from 1 reach the limit, as 1.25 to the sixth is about 3.8.
    if (event.button == kWheelUp || event.button == kWheelDown) {
        zoomAbout(event.button == kWheelUp ? zoom_ * kZoomStep : zoom_ / kZoomStep, event.x, event.y);
        return;
    }
    if (!playable_)
        return;
    double x = 0;
    double y = 0;
    tablePoint(event.x, event.y, x, y);
    // Floor rather than a cast: a point at -0.5, just left of the table, must become -1 and not
    // column 0.
    const int piece = board_.pieceAt(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    if (event.button == kRightButton) {
        // While a group is in hand the right button turns that group, even if the pointer is over
        // another piece.
        turnPiece(board_.heldPiece() >= 0 ? board_.heldPiece() : piece);
        return;
    }
    // A second left press during a drag must not move the press point, since the drag is measured
    // from it.
    if (event.button != kLeftButton || dragging_)
        return;
    pressX_ = event.x;
    pressY_ = event.y;
    // If the board will not give the piece, the press pans the table just as one on the empty
    // table does.
    if (piece >= 0 && board_.grab(piece)) {
        dragging_ = true;
        draggedX_ = 0;
        draggedY_ = 0;
        changed();
    } else {
        panning_ = true;
        panFromX_ = originX_;
        panFromY_ = originY_;
    }
    capturePointer();
}

void JigsawTableView::mouseMoved(const MouseEvent& event)
{
    UIThing::mouseMoved(event);
    if (keyboardFrame_) {
        keyboardFrame_ = false;
        setDirty(true);
    }
    if (dragging_) {
        // The whole way from the press in table pixels, so that no rounding
        // is lost over many small motions.
        const int wantedX = static_cast<int>(std::lround((event.x - pressX_) / viewScale()));
        const int wantedY = static_cast<int>(std::lround((event.y - pressY_) / viewScale()));
        if (wantedX != draggedX_ || wantedY != draggedY_) {
            // The board is given only what is new since the last motion. At a scale of 0.8, four
            // motions of one unit add up to 5 table pixels, where rounding each by itself would
            // give 4.
            board_.drag(wantedX - draggedX_, wantedY - draggedY_);
            draggedX_ = wantedX;
            draggedY_ = wantedY;
            setDirty(true);
        }
    } else if (panning_) {
        // Measured from the press, not from the last motion, so after pulling past the limit the
        // table moves again only once the pointer has come back that far.
        originX_ = panFromX_ + (event.x - pressX_);
        originY_ = panFromY_ + (event.y - pressY_);
        clampOrigin();
        setDirty(true);
    }
}

void JigsawTableView::mouseReleased(const MouseEvent& event)
{
    UIThing::mouseReleased(event);
    if (event.button != kLeftButton)
        return;
    if (dragging_) {
        dragging_ = false;
        // The group may have been let go during the drag, for instance by the play screen's keep,
        // so the board is asked first.
        if (board_.heldPiece() >= 0)
            board_.release();
        changed();
    }
    panning_ = false;
}

void JigsawTableView::keyPressed(const KeyEvent& event)
{
    if (!playable_) {
        UIThing::keyPressed(event);
        return;
    }
    const int steps = 1;
    const bool boardKey = event.key == SDLK_TAB || event.key == SDLK_LEFT || event.key == SDLK_RIGHT ||
                          event.key == SDLK_UP || event.key == SDLK_DOWN || event.key == SDLK_RETURN ||
                          event.key == SDLK_SPACE || event.key == SDLK_r;
    if (boardKey)
        keyboardFrame_ = true;
    switch (event.key) {
    case SDLK_TAB:
        board_.selectNext((event.modifiers & KMOD_SHIFT) != 0);
        changed();
        break;
    case SDLK_LEFT:
    case SDLK_RIGHT:
    case SDLK_UP:
    case SDLK_DOWN:
        // With nothing chosen yet, an arrow chooses a group and steps it in the same press.
        if (board_.selectedPiece() < 0)
            board_.selectNext(false);
        board_.stepSelected(event.key == SDLK_LEFT ? -steps : event.key == SDLK_RIGHT ? steps : 0,
                            event.key == SDLK_UP ? -steps : event.key == SDLK_DOWN ? steps : 0);
        changed();
        break;
    case SDLK_RETURN:
    case SDLK_SPACE:
        board_.dropSelected();
        changed();
        break;
    case SDLK_r:
        turnPiece(board_.heldPiece() >= 0 ? board_.heldPiece() : board_.selectedPiece());
        break;
    default:
        break;
    }
    // The base gets every key, the ones used above included.
    UIThing::keyPressed(event);
}

// Stays true when the table is no longer playable; keyPressed then hands the keys straight to the
// base.
bool JigsawTableView::takesArrowKeys() const
{
    return true;
}

bool JigsawTableView::takesTabKey() const
{
    return true;
}
