/*
 * Lets the player slide a window of the board's aspect over a photo. The window is held in photo
 * pixels (window_) and turned into logical units only for drawing and for input. Mouse and
 * keyboard both end in moveTo(), which replaces window_ and asks for a repaint; draw() reads it
 * back through windowArea(). Without a texture nothing is drawn or moved, but crop() still
 * answers.
 */
#include "game/library/CropWindow.h"

#include "Core/MaintLog.h"
#include "Graphics/Display.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kTypeName = "CropWindow";
const char* const kNoPhotoMessage = "The photo %s cannot be shown to choose its part";
const int kLeftButton = 1;
const int kLargestDensity = 4;
/// The window's edge: light on the photo, one pixel wide.
const int kEdge[] = {255, 255, 255};

} // namespace

bool CropWindow::offeredFor(int photoWidth, int photoHeight, int width, int height)
{
    if (photoWidth < 1 || photoHeight < 1 || width < 1 || height < 1)
        return false;
    // photo / target aspect below 4/5 or above 5/4.
    const long long photo = static_cast<long long>(photoWidth) * height;
    const long long target = static_cast<long long>(width) * photoHeight;
    // Multiplying crosswise avoids division, and long long keeps the products from overflowing.
    // For a square 600 x 600 board, a 4000 x 3000 photo gives 9600000 > 9000000 and is offered; a
    // 3000 x 2400 one gives 7200000 on both sides and is not, as exactly 5/4 does not count.
    return photo * 5 < target * 4 || photo * 4 > target * 5;
}

CropWindow::CropWindow(const UIContext& context, const Rect& area, const std::string& photo, int photoWidth,
                       int photoHeight, int width, int height, const FitCrop& crop)
    : photo_(photo), targetWidth_(width), targetHeight_(height)
{
    setContext(context);
    rect = area;
    // A centred crop is turned into its real rectangle, because drawing and moving need
    // coordinates.
    window_ = crop.centred() ? centredCrop(photoWidth, photoHeight, width, height) : crop;
    // The whole photo, as large as fits.
    const double fit = std::min(static_cast<double>(area.w) / photoWidth, static_cast<double>(area.h) / photoHeight);
    // A 4000 x 3000 photo in a 400 x 400 area is shown at 400 x 300. A very narrow photo could
    // round to 0, and photoPerUnit() divides by this width, hence at least 1.
    shownWidth_ = std::max(1, static_cast<int>(photoWidth * fit + 0.5));
    shownHeight_ = std::max(1, static_cast<int>(photoHeight * fit + 0.5));
    Display* display = context.display;
    if (!display)
        return;
    // A scale of 1.5 gives 2 texture pixels per logical unit; the upper limit bounds the texture's
    // size on very dense displays.
    const int density = std::clamp(static_cast<int>(std::ceil(display->scale())), 1, kLargestDensity);
    SDL_Surface* surface = loadFittedSurface(photo, shownWidth_ * density, shownHeight_ * density);
    if (!surface) {
        maintLog(Error, kNoPhotoMessage, photo.c_str());
        return;
    }
    texture_ = display->prepareTexture(surface, "", density);
    SDL_FreeSurface(surface);
}

CropWindow::~CropWindow()
{
    if (texture_ != 0 && context().display)
        context().display->releaseTexture(texture_);
}

FitCrop CropWindow::crop() const
{
    // The middle is reported as FitCrop(), so a window dragged back there counts as no choice at
    // all.
    return window_ == centredCrop(window_.photoWidth, window_.photoHeight, targetWidth_, targetHeight_) ? FitCrop()
                                                                                                       : window_;
}

double CropWindow::photoPerUnit() const
{
    // One factor serves both axes, since the photo is fitted without distortion: 4000 pixels shown
    // 400 wide make 10.
    return static_cast<double>(window_.photoWidth) / shownWidth_;
}

Rect CropWindow::photoArea() const
{
    const Rect at = getAbsoluteRect();
    return Rect{at.x + (at.w - shownWidth_) / 2, at.y + (at.h - shownHeight_) / 2, shownWidth_, shownHeight_};
}

Rect CropWindow::windowArea() const
{
    const Rect photo = photoArea();
    const double scale = photoPerUnit();
    // Rounds the edges rather than the size. At 10 pixels per unit, x 500 and w 3000 give left 50
    // and right 350. The limits on right and bottom keep rounding from passing the photo's edge.
    const int left = static_cast<int>(window_.x / scale + 0.5);
    const int top = static_cast<int>(window_.y / scale + 0.5);
    const int right = std::min(photo.w, static_cast<int>((window_.x + window_.w) / scale + 0.5));
    const int bottom = std::min(photo.h, static_cast<int>((window_.y + window_.h) / scale + 0.5));
    return Rect{photo.x + left, photo.y + top, right - left, bottom - top};
}

void CropWindow::moveTo(int x, int y)
{
    // Nothing here limits x and y: callers pass corners that may lie outside the photo and leave
    // it to cropAt() to bring them in.
    const FitCrop moved = cropAt(window_.photoWidth, window_.photoHeight, targetWidth_, targetHeight_, x, y);
    if (moved == window_)
        return;
    window_ = moved;
    setDirty(true);
}

std::string CropWindow::getTypeName() const
{
    return kTypeName;
}

void CropWindow::draw(Display& display)
{
    if (texture_ == 0)
        return;
    const Rect photo = photoArea();
    display.draw(texture_, photo.x, photo.y);
    const Rect kept = windowArea();
    // The bands above and below span the photo's full width, those at the sides only the window's
    // height. They do not overlap, so no spot is dimmed twice; a band of no size is skipped.
    const Rect dimmed[] = {
        {photo.x, photo.y, photo.w, kept.y - photo.y},
        {photo.x, kept.y + kept.h, photo.w, photo.y + photo.h - kept.y - kept.h},
        {photo.x, kept.y, kept.x - photo.x, kept.h},
        {kept.x + kept.w, kept.y, photo.x + photo.w - kept.x - kept.w, kept.h},
    };
    for (const Rect& part : dimmed)
        if (part.w > 0 && part.h > 0)
            display.fillRect(part.x, part.y, part.w, part.h, 0, 0, 0, kDimAlpha);
    if (kept.w > 2 && kept.h > 2) {
        display.drawHLine(kept.x, kept.y, kept.w, kEdge[0], kEdge[1], kEdge[2], 255);
        display.drawHLine(kept.x, kept.y + kept.h - 1, kept.w, kEdge[0], kEdge[1], kEdge[2], 255);
        display.drawVLine(kept.x, kept.y, kept.h, kEdge[0], kEdge[1], kEdge[2], 255);
        display.drawVLine(kept.x + kept.w - 1, kept.y, kept.h, kEdge[0], kEdge[1], kEdge[2], 255);
    }
}

bool CropWindow::takesArrowKeys() const
{
    return true;
}

void CropWindow::mousePressed(const MouseEvent& event)
{
    UIThing::mousePressed(event);
    if (!enabled || event.button != kLeftButton || texture_ == 0)
        return;
    const Rect kept = windowArea();
    if (event.x < kept.x || event.x >= kept.x + kept.w || event.y < kept.y || event.y >= kept.y + kept.h) {
        // A press beside the window brings the window's middle there.
        holdX_ = kept.w / 2;
        holdY_ = kept.h / 2;
        const Rect photo = photoArea();
        const double scale = photoPerUnit();
        // At 10 pixels per unit, a press 350 units into the photo with a window 300 wide gives
        // (350 - 150) * 10 = 2000 as the new x.
        moveTo(static_cast<int>((event.x - holdX_ - photo.x) * scale + 0.5),
               static_cast<int>((event.y - holdY_ - photo.y) * scale + 0.5));
    } else {
        holdX_ = event.x - kept.x;
        holdY_ = event.y - kept.y;
    }
    dragging_ = true;
    capturePointer();
}

void CropWindow::mouseReleased(const MouseEvent& event)
{
    dragging_ = false;
    UIThing::mouseReleased(event);
}

void CropWindow::mouseMoved(const MouseEvent& event)
{
    UIThing::mouseMoved(event);
    if (!dragging_ || !enabled)
        return;
    // The button is up although no release arrived here, so the drag ends instead of the window
    // following a free pointer.
    if (!(event.buttons & SDL_BUTTON(kLeftButton))) {
        dragging_ = false;
        return;
    }
    const Rect photo = photoArea();
    const double scale = photoPerUnit();
    moveTo(static_cast<int>((event.x - holdX_ - photo.x) * scale + 0.5),
           static_cast<int>((event.y - holdY_ - photo.y) * scale + 0.5));
}

void CropWindow::keyPressed(const KeyEvent& event)
{
    if (enabled && texture_ != 0) {
        // At 10 photo pixels per unit a press moves 80 pixels. A small photo shown much enlarged
        // could round to 0, so the step is at least 1.
        const int step = std::max(1, static_cast<int>(kKeyStep * photoPerUnit() + 0.5));
        const struct {
            int key, dx, dy;
        } moves[] = {{SDLK_LEFT, -1, 0}, {SDLK_RIGHT, 1, 0}, {SDLK_UP, 0, -1}, {SDLK_DOWN, 0, 1}};
        for (const auto& move : moves)
            if (event.key == move.key)
                moveTo(window_.x + move.dx * step, window_.y + move.dy * step);
    }
    UIThing::keyPressed(event);
}
