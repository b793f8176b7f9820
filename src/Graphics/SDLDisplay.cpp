/*
 * Draws textures, lines and boxes given in logical plane coordinates onto an SDL surface and
 * brings the result to the window. The constructor and setMode obtain the screen; useScreen then
 * chooses the surface to draw on and renews the mapping, so it has to run after each successful
 * mode change. Drawing calls map their coordinates, write to drawSurface and become visible
 * through flip or present. Texture pixels sit in one process-wide table, together with smoothly
 * scaled copies that are reused until the window size changes or newer sizes push them out.
 */
#include "Graphics/SDLDisplay.h"

#include "Core/MaintLog.h"
#include "Graphics/SurfaceUtilities.h"

#include <cstdlib>
#include <SDL_gfxPrimitives.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const char* const kVideoFailedMessage = "Failed to initialize Video";
const char* const kScreenKindFormat = "Screen is %s surface";
const char* const kCreatedMessage = "SDLDisplay created.";
const char* const kTearDownMessage = "Tearing down SDLDisplay";
const char* const kModeLostMessage = "Unable to set video mode. Expect to die soon.";
const char* const kOwnModeMessage = "Full screen at the screen's own %d x %d";
const char* const kTextureFailedMessage = "Could not set color key on surface";
const char* const kFreeUnknownFormat =
    "Trying to free texture but TextureInfo for textureId %d is null";
const char* const kReportFormat = "Texture %8d (%3dx%3d) %s";
// Keeps a zoom factor above zero when one side of the target rectangle is zero or negative.
const double kSmallestZoom = 0.001;

// The map is created on first use and never deleted, so it stays usable while other static objects
// are destroyed. All SDLDisplay objects share it.
std::map<int, TextureInfo>& textureTable()
{
    static auto* table = new std::map<int, TextureInfo>;
    return *table;
}

const char* surfaceKind(const SDL_Surface* surface)
{
    return (surface->flags & SDL_HWSURFACE) ? "HW" : "SW";
}

// Clamps before narrowing: 300 becomes 255, where a bare cast would wrap to 44.
Uint8 component(int value)
{
    return static_cast<Uint8>(std::clamp(value, 0, 255));
}

// SDL positions are 16 bits wide. Clamping keeps a far-off point on its own side: 40000 becomes
// 32767 instead of wrapping to -25536.
Sint16 coordinate(int value)
{
    return static_cast<Sint16>(std::clamp(value, SHRT_MIN, SHRT_MAX));
}

// Sizes are unsigned 16-bit values, so a negative one becomes 0, an empty area, instead of a huge
// one.
Uint16 extent(int value)
{
    return static_cast<Uint16>(std::clamp(value, 0, USHRT_MAX));
}

} // namespace

SDLDisplay::SDLDisplay(int width, int height, int bpp, std::uint32_t flags, int windowWidth, int windowHeight)
{
    this->width = width;
    this->height = height;
    this->bpp = bpp;
    this->flags = flags;
    type = kSDLDisplayType;
    windowedWidth_ = windowWidth > 0 ? windowWidth : width;
    windowedHeight_ = windowHeight > 0 ? windowHeight : height;
    // Has to come before ownSize, which is worked out from the desktop size.
    readDesktopSize();
    // Full screen at the screen's own size, so that the monitor keeps its mode.
    const bool ownSize = (flags & SDL_FULLSCREEN) && desktopWidth > 0 && desktopHeight > 0;
    const int modeWidth = ownSize ? desktopWidth : windowedWidth_;
    const int modeHeight = ownSize ? desktopHeight : windowedHeight_;

    // SDL expects a window icon before the first SDL_SetVideoMode call, hence this order.
    applyWindowIcon();
    screen = SDL_SetVideoMode(modeWidth, modeHeight, bpp, flags);
    if (!screen) {
        maintLog(Error, "%s", kVideoFailedMessage);
        return;
    }
    // Reached only with a screen. After a failure drawSurface stays null, which the drawing
    // methods test before they touch any pixels.
    ready = true;
    maintLog(Inform, kScreenKindFormat, surfaceKind(screen));
    useScreen();
    if (drawSurface) {
        const SDL_PixelFormat* format = drawSurface->format;
        maintLog(Inform, "Rmask %08x", format->Rmask);
        maintLog(Inform, "Gmask %08x", format->Gmask);
        maintLog(Inform, "Bmask %08x", format->Bmask);
        maintLog(Inform, "Amask %08x", format->Amask);
    }
    pushClipRect(Rect{0, 0, width, height});
    maintLog(Inform, "%s", kCreatedMessage);
}

SDLDisplay::~SDLDisplay()
{
    maintLog(Inform, "%s", kTearDownMessage);
    for (auto& entry : textureTable()) {
        SDL_FreeSurface(entry.second.surface);
        for (TextureInfo::Scaled& copy : entry.second.scaled)
            SDL_FreeSurface(copy.surface);
    }
    textureTable().clear();
    // The screen surface belongs to SDL and must not be freed here; only a separate drawing copy
    // is ours.
    if (drawSurface && drawSurface != screen)
        SDL_FreeSurface(drawSurface);
    drawSurface = nullptr;
}

void SDLDisplay::useScreen()
{
    // A hardware screen gets a separate surface of the same size to draw on, which flip copies
    // over. A software screen is drawn on directly, so drawSurface and screen are then the same
    // pointer, and ownership checks elsewhere compare the two.
    if (screen->flags & SDL_HWSURFACE)
        drawSurface = createSurface(screen->w, screen->h, screen);
    else
        drawSurface = screen;
    keyColour = SDL_MapRGB(screen->format, kTransparentRed, kTransparentGreen, kTransparentBlue);
    // Compared before mapOnto, which replaces the device size read here.
    const bool rescaled = mapping().deviceWidth() != screen->w || mapping().deviceHeight() != screen->h;
    mapOnto(screen->w, screen->h);
    if (rescaled) {
        // The copies were made for sizes under the old scale. The textures' own surfaces stay, so
        // ids remain valid and new copies are made on demand.
        for (auto& entry : textureTable()) {
            for (TextureInfo::Scaled& copy : entry.second.scaled)
                SDL_FreeSurface(copy.surface);
            entry.second.scaled.clear();
        }
    }
    // The clip stack holds logical rectangles, while the new surface knows nothing of them. The
    // top one is applied again after mapOnto so that it lands at the new scale: at scale 2 without
    // offsets, {10, 10, 100, 50} clips to {20, 20, 200, 100}.
    if (!clipStack.empty()) {
        const Rect& top = clipStack.back();
        setClipRect(top.x, top.y, top.w, top.h);
    }
}

bool SDLDisplay::setMode(int windowWidth, int windowHeight, std::uint32_t modeFlags)
{
    // This comparison needs the old screen pointer. Once SDL_SetVideoMode has replaced it, an old
    // software screen would look like a separate copy and be freed although SDL owns it.
    if (drawSurface && drawSurface != screen)
        SDL_FreeSurface(drawSurface);
    drawSurface = nullptr;
    applyWindowIcon();
    screen = SDL_SetVideoMode(windowWidth, windowHeight, bpp, modeFlags);
    // Both screen and drawSurface are null from here on, so later drawing and presenting calls
    // return without effect.
    if (!screen) {
        maintLog(Error, "%s", kModeLostMessage);
        ready = false;
        return false;
    }
    ready = true;
    useScreen();
    return true;
}

std::vector<Rect> SDLDisplay::marginRects() const
{
    std::vector<Rect> margins;
    const PlaneMapping& map = mapping();
    const Rect plane = map.planeOnDevice();
    const int right = plane.x + plane.w;
    const int bottom = plane.y + plane.h;
    // The top and bottom strips take the full window width and the side strips only the plane's
    // height, so no two overlap. A 640 x 480 plane on 1920 x 1080 covers {240, 0, 1440, 1080} and
    // leaves {0, 0, 240, 1080} and {1680, 0, 240, 1080}.
    if (plane.y > 0)
        margins.push_back(Rect{0, 0, map.deviceWidth(), plane.y});
    if (bottom < map.deviceHeight())
        margins.push_back(Rect{0, bottom, map.deviceWidth(), map.deviceHeight() - bottom});
    if (plane.x > 0)
        margins.push_back(Rect{0, plane.y, plane.x, plane.h});
    if (right < map.deviceWidth())
        margins.push_back(Rect{right, plane.y, map.deviceWidth() - right, plane.h});
    return margins;
}

void SDLDisplay::paintMargins()
{
    if (!drawSurface)
        return;
    const SDL_Color colour = marginColour();
    const Uint32 pixel = SDL_MapRGBA(drawSurface->format, colour.r, colour.g, colour.b, 255);
    SDL_Rect oldClip;
    SDL_GetClipRect(drawSurface, &oldClip);
    // SDL_FillRect honours the clip, which would cut off margins outside the current clip
    // rectangle. It is lifted for the fills and put back afterwards, so callers keep their clip.
    SDL_SetClipRect(drawSurface, nullptr);
    for (const Rect& margin : marginRects()) {
        SDL_Rect area = {coordinate(margin.x), coordinate(margin.y), extent(margin.w), extent(margin.h)};
        SDL_FillRect(drawSurface, &area, pixel);
    }
    SDL_SetClipRect(drawSurface, &oldClip);
}

void SDLDisplay::clear()
{
    if (!drawSurface)
        return;
    // Without a rectangle, SDL fills just the current clip area. The margins are therefore painted
    // separately, with the clip lifted.
    SDL_FillRect(drawSurface, nullptr, SDL_MapRGBA(drawSurface->format, 0, 0, 0, 255));
    if (!mapping().identity())
        paintMargins();
}

void SDLDisplay::flip()
{
    if (!screen)
        return;
    if (drawSurface && drawSurface != screen)
        SDL_UpperBlit(drawSurface, nullptr, screen, nullptr);
    SDL_Flip(screen);
}

void SDLDisplay::present(const std::vector<Rect>& damage)
{
    if (!screen)
        return;
    // A separate drawing surface has to be copied over first, and with double buffering the back
    // buffer may hold an older frame, so partial updates serve only a plain software screen.
    const bool wholeFrame = drawSurface != screen || (screen->flags & (SDL_HWSURFACE | SDL_DOUBLEBUF));
    const bool margins = marginsPending && !mapping().identity();
    // Painted before either way of presenting, so the fresh margins go out with this frame.
    if (margins)
        paintMargins();
    marginsPending = false;
    if (wholeFrame) {
        flip();
        countPresent(static_cast<long long>(screen->w) * screen->h);
        return;
    }
    // Nothing changed, so nothing is sent or counted. The whole-frame path above flips even with
    // empty damage.
    if (damage.empty() && !margins)
        return;
    std::vector<SDL_Rect> rects;
    // Room for the damage and at most four margins.
    rects.reserve(damage.size() + 4);
    long long pixels = 0;
    const Rect window{0, 0, screen->w, screen->h};
    // SDL_UpdateRects does not clip, so each rectangle is cut to the screen here and dropped when
    // nothing remains. {-5, 10, 20, 20} becomes {0, 10, 15, 20} and adds 300 pixels. Overlapping
    // rectangles are counted once each, not merged.
    auto add = [&](const Rect& device) {
        const int left = std::max(device.x, window.x);
        const int top = std::max(device.y, window.y);
        const int right = std::min(device.x + device.w, window.w);
        const int bottom = std::min(device.y + device.h, window.h);
        if (right <= left || bottom <= top)
            return;
        rects.push_back(SDL_Rect{coordinate(left), coordinate(top), extent(right - left), extent(bottom - top)});
        pixels += static_cast<long long>(right - left) * (bottom - top);
    };
    for (const Rect& r : damage)
        add(mapping().toDevice(r));
    if (margins)
        for (const Rect& margin : marginRects())
            add(margin);
    if (rects.empty())
        return;
    SDL_UpdateRects(screen, static_cast<int>(rects.size()), rects.data());
    countPresent(pixels);
}

// Accepts null pixels, so the result of pixelsAt can be passed straight in. Callers must have
// checked drawSurface.
void SDLDisplay::blitAt(SDL_Surface* pixels, int deviceX, int deviceY)
{
    if (!pixels)
        return;
    // SDL ignores the width and height of a destination and writes the clipped area back into it,
    // so a local rectangle is used.
    SDL_Rect at = {coordinate(deviceX), coordinate(deviceY), 0, 0};
    SDL_UpperBlit(pixels, nullptr, drawSurface, &at);
}

// The returned surface stays owned by the texture, so callers must not free it or keep it beyond
// the next request, which may evict it. Null means an empty size or failed scaling.
SDL_Surface* SDLDisplay::pixelsAt(TextureInfo& texture, int deviceWidth, int deviceHeight)
{
    if (deviceWidth <= 0 || deviceHeight <= 0)
        return nullptr;
    if (texture.surface->w == deviceWidth && texture.surface->h == deviceHeight)
        return texture.surface;
    for (std::size_t i = 0; i < texture.scaled.size(); ++i) {
        if (texture.scaled[i].width == deviceWidth && texture.scaled[i].height == deviceHeight) {
            // Moves the hit to the end and keeps the others in order: with A, B, C, D stored, a
            // request for B leaves A, C, D, B.
            if (i + 1 != texture.scaled.size())
                std::rotate(texture.scaled.begin() + static_cast<long>(i),
                            texture.scaled.begin() + static_cast<long>(i) + 1, texture.scaled.end());
            return texture.scaled.back().surface;
        }
    }
    // Scaling comes before eviction, so a failure leaves the stored copies as they were.
    SDL_Surface* scaled = scaleSmoothly(texture.surface, deviceWidth, deviceHeight);
    if (!scaled)
        return nullptr;
    // The front entry is the one unused for longest, since hits and new copies go to the back.
    if (texture.scaled.size() >= kScaledCopies) {
        SDL_FreeSurface(texture.scaled.front().surface);
        texture.scaled.erase(texture.scaled.begin());
    }
    texture.scaled.push_back(TextureInfo::Scaled{deviceWidth, deviceHeight, scaled});
    return scaled;
}

void SDLDisplay::draw(int textureId, int x, int y)
{
    drawShifted(textureId, x, y, 0, 0);
}

// The shift is in device pixels and is added after mapping, so it is not scaled: at scale 2
// without offsets, x = 10 with deviceDx = 1 lands on column 21.
void SDLDisplay::drawShifted(int textureId, int x, int y, int deviceDx, int deviceDy)
{
    auto found = textureTable().find(textureId);
    if (found == textureTable().end() || !drawSurface)
        return;
    TextureInfo& texture = found->second;
    // Here surface pixels and window pixels match one to one, so neither mapping nor a scaled copy
    // is needed.
    if (mapping().identity() && textureDensity(textureId) == 1.0) {
        blitAt(texture.surface, x + deviceDx, y + deviceDy);
        return;
    }
    const TextureSize size = textureSize(textureId);
    const Rect device = mapping().toDevice(Rect{x, y, size.width, size.height});
    blitAt(pixelsAt(texture, device.w, device.h), device.x + deviceDx, device.y + deviceDy);
}

void SDLDisplay::drawScaled(int textureId, const Rect& rect)
{
    // Only a rectangle with both sides zero stops here. With one zero side, the mapped path gets
    // null from pixelsAt and draws nothing, while the 1:1 path uses the smallest zoom.
    if (rect.w == 0 && rect.h == 0)
        return;
    auto found = textureTable().find(textureId);
    if (found == textureTable().end() || !drawSurface)
        return;
    if (!mapping().identity() || textureDensity(textureId) != 1.0) {
        const Rect device = mapping().toDevice(rect);
        blitAt(pixelsAt(found->second, device.w, device.h), device.x, device.y);
        return;
    }
    const TextureInfo* texture = &found->second;
    const int textureWidth = texture->surface->w;
    const int textureHeight = texture->surface->h;
    if (rect.w == textureWidth && rect.h == textureHeight) {
        draw(textureId, rect.x, rect.y);
        return;
    }
    const double zoomX = std::max(kSmallestZoom, static_cast<double>(rect.w) / textureWidth);
    const double zoomY = std::max(kSmallestZoom, static_cast<double>(rect.h) / textureHeight);
    // Unlike the copies from pixelsAt, this surface is made for a single draw and freed below.
    SDL_Surface* scaled = zoomKeepingKey(texture->surface, zoomX, zoomY, 0);
    if (!scaled)
        return;
    SDL_Rect at = {coordinate(rect.x), coordinate(rect.y), 0, 0};
    SDL_UpperBlit(scaled, nullptr, drawSurface, &at);
    SDL_FreeSurface(scaled);
}

SDL_Surface* SDLDisplay::surface()
{
    return drawSurface;
}

bool SDLDisplay::setWindowed(bool windowed)
{
    // Built from the stored flags, which stay unchanged, so a resizable window is resizable again
    // after a spell in full screen.
    std::uint32_t modeFlags = flags & ~static_cast<std::uint32_t>(SDL_FULLSCREEN);
    // These sizes also serve full screen when the desktop size is unknown.
    int modeWidth = windowedWidth_;
    int modeHeight = windowedHeight_;
    if (!windowed) {
        modeFlags = (modeFlags | SDL_FULLSCREEN) & ~static_cast<std::uint32_t>(SDL_RESIZABLE);
        // The screen's own size, so that the monitor keeps its mode.
        if (desktopWidth > 0 && desktopHeight > 0) {
            modeWidth = desktopWidth;
            modeHeight = desktopHeight;
        }
        maintLog(Inform, kOwnModeMessage, modeWidth, modeHeight);
    }
    // The same window changes its mode: it keeps its icon, caption and
    // key repeat.
    if (!setMode(modeWidth, modeHeight, modeFlags))
        return false;
    // SDL's pointer is not warped back: a warp into a window the window
    // system has not placed yet leaves SDL's idea of the pointer off by the
    // window's frame. It is right again with the pointer's next motion.
    SDL_ShowCursor(0);
    return true;
}

void SDLDisplay::matchMarginsTo(int textureId)
{
    // An unknown id leaves the margin colour as it was.
    const TextureInfo* texture = findTexture(textureId);
    if (!texture)
        return;
    const SDL_Color edge = averageEdgeColour(texture->surface);
    setMarginColour(edge.r, edge.g, edge.b);
}

bool SDLDisplay::resizeWindow(int windowWidth, int windowHeight)
{
    if (!screen || !isWindowed() || windowWidth <= 0 || windowHeight <= 0)
        return false;
    // Stored before the mode is set, so a later return from full screen uses this size even if SDL
    // refuses it now.
    windowedWidth_ = windowWidth;
    windowedHeight_ = windowHeight;
    // Already at this size: skipping the mode change keeps the surface and its contents.
    if (screen->w == windowWidth && screen->h == windowHeight)
        return true;
    return setMode(windowWidth, windowHeight, flags & ~static_cast<std::uint32_t>(SDL_FULLSCREEN));
}

bool SDLDisplay::offersMode(SDL_Rect** modes, int wantedWidth, int wantedHeight)
{
    if (!modes)
        return false;
    if (modes == reinterpret_cast<SDL_Rect**>(-1))
        return true;
    // The list ends with a null pointer.
    for (SDL_Rect** mode = modes; *mode; ++mode)
        if ((*mode)->w == wantedWidth && (*mode)->h == wantedHeight)
            return true;
    return false;
}

// Asks the live screen first, because setWindowed does not update the stored flags. They decide
// only when there is no screen.
bool SDLDisplay::isWindowed()
{
    if (!screen)
        return !(flags & SDL_FULLSCREEN);
    return !(screen->flags & SDL_FULLSCREEN);
}

// Sets the clip on the surface alone and leaves clipStack untouched. A negative size becomes an
// empty clip, which lets nothing through.
void SDLDisplay::setClipRect(int x, int y, int w, int h)
{
    if (!drawSurface)
        return;
    const Rect device = mapping().toDevice(Rect{x, y, w, h});
    SDL_Rect clip = {coordinate(device.x), coordinate(device.y), extent(device.w), extent(device.h)};
    SDL_SetClipRect(drawSurface, &clip);
}

void SDLDisplay::fillLogical(int x1, int y1, int x2, int y2, int r, int g, int b, int a)
{
    // The corners are inclusive, hence + 1 here and - 1 for the box below. Columns 10 to 12 at
    // scale 2 without offsets give a rectangle from 20 with width 6, drawn as 20 to 25.
    const Rect device = mapping().toDevice(
        Rect{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1});
    // Below scale 1 a thin shape can vanish: at 0.4, column 0 starts and ends at 0. Its right
    // corner would otherwise lie left of its left one.
    if (device.w <= 0 || device.h <= 0)
        return;
    boxRGBA(drawSurface, coordinate(device.x), coordinate(device.y), coordinate(device.x + device.w - 1),
            coordinate(device.y + device.h - 1), component(r), component(g), component(b), component(a));
}

// Both ends are inclusive in either branch: y = 5 with length 3 covers rows 5 to 8.
void SDLDisplay::drawVLine(int x, int y, int length, int r, int g, int b, int a)
{
    if (!drawSurface)
        return;
    if (mapping().identity())
        vlineRGBA(drawSurface, coordinate(x), coordinate(y), coordinate(y + length), component(r),
                  component(g), component(b), component(a));
    else
        fillLogical(x, y, x, y + length, r, g, b, a);
}

void SDLDisplay::drawHLine(int x, int y, int length, int r, int g, int b, int a)
{
    if (!drawSurface)
        return;
    if (mapping().identity())
        hlineRGBA(drawSurface, coordinate(x), coordinate(x + length), coordinate(y), component(r),
                  component(g), component(b), component(a));
    else
        fillLogical(x, y, x + length, y, r, g, b, a);
}

// The far corner x + w, y + h is included in both branches, so the shape does not change with the
// scale.
void SDLDisplay::fillRect(int x, int y, int w, int h, int r, int g, int b, int a)
{
    if (!drawSurface)
        return;
    if (mapping().identity())
        boxRGBA(drawSurface, coordinate(x), coordinate(y), coordinate(x + w), coordinate(y + h),
                component(r), component(g), component(b), component(a));
    else
        fillLogical(x, y, x + w, y + h, r, g, b, a);
}

void SDLDisplay::drawLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a)
{
    if (!drawSurface)
        return;
    if (mapping().identity()) {
        lineRGBA(drawSurface, coordinate(x1), coordinate(y1), coordinate(x2), coordinate(y2), component(r),
                 component(g), component(b), component(a));
        return;
    }
    // Straight lines are filled as boxes, so they cover exactly the device pixels of their logical
    // column or row.
    if (x1 == x2 || y1 == y2) {
        fillLogical(x1, y1, x2, y2, r, g, b, a);
        return;
    }
    // A slanted line runs between the centres of its end pixels, as thick
    // as one logical pixel.
    const PlaneMapping& map = mapping();
    // At scale 3 without offsets, column 2 covers 6 to 8 and its centre is (6 + 9 - 1) / 2 = 7.
    auto centreX = [&map](int x) { return (map.deviceX(x) + map.deviceX(x + 1) - 1) / 2; };
    auto centreY = [&map](int y) { return (map.deviceY(y) + map.deviceY(y + 1) - 1) / 2; };
    // At least 1, since a scale below 0.5 rounds to 0.
    const int thickness = std::max(1, static_cast<int>(std::lround(map.scale())));
    thickLineRGBA(drawSurface, coordinate(centreX(x1)), coordinate(centreY(y1)), coordinate(centreX(x2)),
                  coordinate(centreY(y2)), static_cast<Uint8>(std::min(thickness, 255)), component(r),
                  component(g), component(b), component(a));
}

int SDLDisplay::createTexture(SDL_Surface* surface)
{
    SDL_Surface* copy = nullptr;
    if (surface) {
        const bool softwareScreen = screen && !(screen->flags & SDL_HWSURFACE);
        // Converting to the surface's own format makes an independent copy. The caller's surface
        // is not freed here.
        copy = SDL_ConvertSurface(surface, surface->format,
                                  softwareScreen ? SDL_HWSURFACE : SDL_SWSURFACE);
    }
    // A null surface and a failed conversion both end here, and 0 tells the caller that no texture
    // was made.
    if (!copy) {
        maintLog(Error, "%s", kTextureFailedMessage);
        return 0;
    }
    // The display's table issues the id and the pixels are stored under the same one; freeTexture
    // has to clear both.
    const int id = addTexture(copy->w, copy->h);
    textureTable()[id] = TextureInfo{copy, {}};
    return id;
}

int SDLDisplay::loadTextureFile(const std::string& name)
{
    return textureFromImageFile(name);
}

void SDLDisplay::freeTexture(int textureId)
{
    auto found = textureTable().find(textureId);
    // An id already freed also ends here, so a second call logs an error and frees nothing.
    if (found == textureTable().end()) {
        maintLog(Error, kFreeUnknownFormat, textureId);
        return;
    }
    // Erasing the entry does not release SDL surfaces, so they are freed first, while found is
    // still valid.
    SDL_FreeSurface(found->second.surface);
    for (TextureInfo::Scaled& copy : found->second.scaled)
        SDL_FreeSurface(copy.surface);
    textureTable().erase(found);
    removeTexture(textureId);
}

void SDLDisplay::reportTextures()
{
    // The map is ordered, so the lines come out by ascending id.
    for (const auto& entry : textureTable()) {
        const TextureSize size = textureSize(entry.first);
        maintLog(Inform, kReportFormat, entry.first, size.width, size.height,
                 surfaceKind(entry.second.surface));
    }
}

// Map entries do not move when others are added or erased, so the pointer holds until this texture
// is freed or a display is destroyed.
const TextureInfo* SDLDisplay::findTexture(int textureId)
{
    auto found = textureTable().find(textureId);
    return found == textureTable().end() ? nullptr : &found->second;
}
