#include "Graphics/SDLDisplay.h"

#include "Core/MaintLog.h"
#include "Graphics/SurfaceUtilities.h"

#include <cstdlib>
#include <SDL_gfxPrimitives.h>

#include <algorithm>
#include <climits>

namespace {

const char* const kVideoFailedMessage = "Failed to initialize Video";
const char* const kScreenKindFormat = "Screen is %s surface";
const char* const kCreatedMessage = "SDLDisplay created.";
const char* const kTearDownMessage = "Tearing down SDLDisplay";
const char* const kModeLostMessage = "Unable to set video mode. Expect to die soon.";
const char* const kOwnModeMessage = "Full screen at %d x %d";
const char* const kNoOwnModeMessage = "No full-screen mode of %d x %d; the picture is centred";
/// Lets SDL's X11 driver list and switch the screen's modes; the player's
/// own setting of it is left alone.
const char* const kModeSwitchVariable = "SDL_VIDEO_X11_XRANDR";
const char* const kTextureFailedMessage = "Could not set color key on surface";
const char* const kFreeUnknownFormat =
    "Trying to free texture but TextureInfo for textureId %d is null";
const char* const kReportFormat = "Texture %8d (%3dx%3d) %s";
const double kSmallestZoom = 0.001;

std::map<int, TextureInfo>& textureTable()
{
    static auto* table = new std::map<int, TextureInfo>;
    return *table;
}

const char* surfaceKind(const SDL_Surface* surface)
{
    return (surface->flags & SDL_HWSURFACE) ? "HW" : "SW";
}

Uint8 component(int value)
{
    return static_cast<Uint8>(std::clamp(value, 0, 255));
}

Sint16 coordinate(int value)
{
    return static_cast<Sint16>(std::clamp(value, SHRT_MIN, SHRT_MAX));
}

Uint16 extent(int value)
{
    return static_cast<Uint16>(std::clamp(value, 0, USHRT_MAX));
}

} // namespace

SDLDisplay::SDLDisplay(int width, int height, int bpp, std::uint32_t flags)
{
    this->width = width;
    this->height = height;
    this->bpp = bpp;
    this->flags = flags;
    type = kSDLDisplayType;

    screen = SDL_SetVideoMode(width, height, bpp, flags);
    if (!screen) {
        maintLog(Error, "%s", kVideoFailedMessage);
        return;
    }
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
    for (auto& entry : textureTable())
        SDL_FreeSurface(entry.second.surface);
    textureTable().clear();
    if (drawSurface && drawSurface != screen)
        SDL_FreeSurface(drawSurface);
    drawSurface = nullptr;
}

void SDLDisplay::useScreen()
{
    if (screen->flags & SDL_HWSURFACE)
        drawSurface = createSurface(width, height, screen);
    else
        drawSurface = screen;
    keyColour = SDL_MapRGB(screen->format, kTransparentRed, kTransparentGreen, kTransparentBlue);
}

void SDLDisplay::clear()
{
    if (drawSurface)
        SDL_FillRect(drawSurface, nullptr, SDL_MapRGBA(drawSurface->format, 0, 0, 0, 255));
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
    const bool wholeFrame = drawSurface != screen || (screen->flags & (SDL_HWSURFACE | SDL_DOUBLEBUF));
    if (wholeFrame) {
        flip();
        countPresent(static_cast<long long>(width) * height);
        return;
    }
    if (damage.empty())
        return;
    std::vector<SDL_Rect> rects;
    rects.reserve(damage.size());
    long long pixels = 0;
    for (const Rect& r : damage) {
        rects.push_back(SDL_Rect{coordinate(r.x), coordinate(r.y), extent(r.w), extent(r.h)});
        pixels += static_cast<long long>(r.w) * r.h;
    }
    SDL_UpdateRects(screen, static_cast<int>(rects.size()), rects.data());
    countPresent(pixels);
}

void SDLDisplay::draw(int textureId, int x, int y)
{
    const TextureInfo* texture = findTexture(textureId);
    if (!texture || !drawSurface)
        return;
    SDL_Rect at = {coordinate(x), coordinate(y), 0, 0};
    SDL_UpperBlit(texture->surface, nullptr, drawSurface, &at);
}

void SDLDisplay::drawScaled(int textureId, const Rect& rect)
{
    if (rect.w == 0 && rect.h == 0)
        return;
    const TextureInfo* texture = findTexture(textureId);
    if (!texture || !drawSurface)
        return;
    const int textureWidth = texture->surface->w;
    const int textureHeight = texture->surface->h;
    if (rect.w == textureWidth && rect.h == textureHeight) {
        draw(textureId, rect.x, rect.y);
        return;
    }
    const double zoomX = std::max(kSmallestZoom, static_cast<double>(rect.w) / textureWidth);
    const double zoomY = std::max(kSmallestZoom, static_cast<double>(rect.h) / textureHeight);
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
    if (drawSurface && drawSurface != screen)
        SDL_FreeSurface(drawSurface);
    drawSurface = nullptr;
    std::uint32_t modeFlags = flags & ~static_cast<std::uint32_t>(SDL_FULLSCREEN);
    if (!windowed)
        modeFlags |= SDL_FULLSCREEN;
    const bool ownSwitchSetting = !windowed && !std::getenv(kModeSwitchVariable);
    if (ownSwitchSetting)
        setenv(kModeSwitchVariable, "1", 1);
    // Starting video again puts SDL's pointer at (0, 0); a pointer in the
    // window is put back where the player left it once the new mode is set.
    int pointerX = 0;
    int pointerY = 0;
    SDL_GetMouseState(&pointerX, &pointerY);
    const bool pointerInWindow = (SDL_GetAppState() & SDL_APPMOUSEFOCUS) != 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!windowed) {
        if (offersMode(SDL_ListModes(nullptr, modeFlags), width, height)) {
            maintLog(Inform, kOwnModeMessage, width, height);
        } else {
            maintLog(Inform, kNoOwnModeMessage, width, height);
            if (ownSwitchSetting) {
                // Without a mode to switch to, the desktop's mode stays.
                unsetenv(kModeSwitchVariable);
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                SDL_InitSubSystem(SDL_INIT_VIDEO);
            }
        }
    }
    if (ownSwitchSetting)
        unsetenv(kModeSwitchVariable);
    screen = SDL_SetVideoMode(width, height, bpp, modeFlags);
    if (!screen) {
        maintLog(Error, "%s", kModeLostMessage);
        ready = false;
        return false;
    }
    ready = true;
    useScreen();
    if (!clipStack.empty()) {
        const Rect& top = clipStack.back();
        setClipRect(top.x, top.y, top.w, top.h);
    }
    SDL_ShowCursor(0);
    if (pointerInWindow)
        SDL_WarpMouse(static_cast<Uint16>(std::clamp(pointerX, 0, width - 1)),
                      static_cast<Uint16>(std::clamp(pointerY, 0, height - 1)));
    return true;
}

bool SDLDisplay::offersMode(SDL_Rect** modes, int wantedWidth, int wantedHeight)
{
    if (!modes)
        return false;
    if (modes == reinterpret_cast<SDL_Rect**>(-1))
        return true;
    for (SDL_Rect** mode = modes; *mode; ++mode)
        if ((*mode)->w == wantedWidth && (*mode)->h == wantedHeight)
            return true;
    return false;
}

bool SDLDisplay::isWindowed()
{
    if (!screen)
        return !(flags & SDL_FULLSCREEN);
    return !(screen->flags & SDL_FULLSCREEN);
}

void SDLDisplay::setClipRect(int x, int y, int w, int h)
{
    if (!drawSurface)
        return;
    SDL_Rect clip = {coordinate(x), coordinate(y), extent(w), extent(h)};
    SDL_SetClipRect(drawSurface, &clip);
}

void SDLDisplay::drawVLine(int x, int y, int length, int r, int g, int b, int a)
{
    if (drawSurface)
        vlineRGBA(drawSurface, coordinate(x), coordinate(y), coordinate(y + length), component(r),
                  component(g), component(b), component(a));
}

void SDLDisplay::drawHLine(int x, int y, int length, int r, int g, int b, int a)
{
    if (drawSurface)
        hlineRGBA(drawSurface, coordinate(x), coordinate(x + length), coordinate(y), component(r),
                  component(g), component(b), component(a));
}

void SDLDisplay::fillRect(int x, int y, int w, int h, int r, int g, int b, int a)
{
    if (drawSurface)
        boxRGBA(drawSurface, coordinate(x), coordinate(y), coordinate(x + w), coordinate(y + h),
                component(r), component(g), component(b), component(a));
}

void SDLDisplay::drawLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a)
{
    if (drawSurface)
        lineRGBA(drawSurface, coordinate(x1), coordinate(y1), coordinate(x2), coordinate(y2),
                 component(r), component(g), component(b), component(a));
}

int SDLDisplay::createTexture(SDL_Surface* surface)
{
    SDL_Surface* copy = nullptr;
    if (surface) {
        const bool softwareScreen = screen && !(screen->flags & SDL_HWSURFACE);
        copy = SDL_ConvertSurface(surface, surface->format,
                                  softwareScreen ? SDL_HWSURFACE : SDL_SWSURFACE);
    }
    if (!copy) {
        maintLog(Error, "%s", kTextureFailedMessage);
        return 0;
    }
    const int id = addTexture(copy->w, copy->h);
    textureTable()[id] = TextureInfo{copy};
    return id;
}

int SDLDisplay::loadTextureFile(const std::string& name)
{
    return textureFromImageFile(name);
}

void SDLDisplay::freeTexture(int textureId)
{
    auto found = textureTable().find(textureId);
    if (found == textureTable().end()) {
        maintLog(Error, kFreeUnknownFormat, textureId);
        return;
    }
    SDL_FreeSurface(found->second.surface);
    textureTable().erase(found);
    removeTexture(textureId);
}

void SDLDisplay::reportTextures()
{
    for (const auto& entry : textureTable()) {
        const TextureSize size = textureSize(entry.first);
        maintLog(Inform, kReportFormat, entry.first, size.width, size.height,
                 surfaceKind(entry.second.surface));
    }
}

const TextureInfo* SDLDisplay::findTexture(int textureId)
{
    auto found = textureTable().find(textureId);
    return found == textureTable().end() ? nullptr : &found->second;
}
