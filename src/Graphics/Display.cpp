/*
 * Holds what the displays share: creation, texture bookkeeping, clipping and plain fallbacks for
 * optional features. Two maps work together: textures leads from an id to size, density and name,
 * texturesByName from a name to its id and use count. loadTexture and prepareTexture raise that
 * count; releaseTexture lowers it and frees the texture at zero. Clips form a stack whose entries
 * are already intersected, and mapOnto or a new margin colour sets marginsPending.
 */
#include "Graphics/Display.h"

#include "Core/MaintLog.h"
#include "Graphics/OpenGLDisplay.h"
#include "Graphics/SDLDisplay.h"
#include "Graphics/SurfaceUtilities.h"

#include <boost/format.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

Display* Display::current = nullptr;

namespace {

const char* const kUnreleasedMessage = "not all textures released";
const char* const kUnreleasedNameFormat = "++++ %s";
const char* const kPreparedNameFormat = "Prepared%03d";
const char* const kLoadFailedFormat = "Failed to load \"%s\"";

// Shared by all displays and never reset, so a generated name does not repeat when a new display
// is created.
int preparedCounter = 1;

/// Texture ids of every display of the process, so that an id never names
/// a texture of an earlier display.
int nextTextureId = 1;

int flag(unsigned int bit)
{
    return bit ? 1 : 0;
}

} // namespace

Rect Display::firstWindowSize(int planeWidth, int planeHeight, int screenWidth, int screenHeight)
{
    // Returned as it stands, which also keeps a zero out of the divisions below.
    if (planeWidth <= 0 || planeHeight <= 0)
        return Rect{0, 0, planeWidth, planeHeight};
    auto room = [](int screen) { return screen > 0 ? screen * kFirstWindowShare + kFirstWindowSlack : 0.0; };
    const int byWidth = static_cast<int>(std::floor(room(screenWidth) / planeWidth));
    const int byHeight = static_cast<int>(std::floor(room(screenHeight) / planeHeight));
    // Whole multiples only, limited by the tighter axis: room for 3.4 plane widths and 2.7 heights
    // gives 2. An unknown screen size has room 0, and the floor of 1 then yields the plane's own
    // size.
    const int multiple = std::max(1, std::min(byWidth, byHeight));
    return Rect{0, 0, planeWidth * multiple, planeHeight * multiple};
}

Rect Display::clampedWindowSize(int wantedWidth, int wantedHeight, int screenWidth, int screenHeight)
{
    int w = std::max(1, wantedWidth);
    int h = std::max(1, wantedHeight);
    // Both screen sides must be known before either one limits the window; otherwise only the
    // minimum of 1 applies.
    if (screenWidth > 0 && screenHeight > 0) {
        w = std::min(w, screenWidth);
        h = std::min(h, screenHeight);
    }
    return Rect{0, 0, w, h};
}

Display* Display::create(int width, int height, int bpp, int type, std::uint32_t flags, int windowWidth,
                         int windowHeight)
{
    SDL_VideoInfo none = {};
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info)
        info = &none;
    maintLog(Inform, "HW Available: %d", flag(info->hw_available));
    maintLog(Inform, "Accelerated HW->HW Blits: %d", flag(info->blit_hw));
    maintLog(Inform, "Accelerated HW->HW Colorkey Blits: %d", flag(info->blit_hw_CC));
    maintLog(Inform, "Accelerated HW->HW ALPHA Blits: %d", flag(info->blit_hw_A));
    maintLog(Inform, "Accelerated SW->HW Blits: %d", flag(info->blit_sw));
    maintLog(Inform, "Accelerated SW->HW Colorkey Blits: %d", flag(info->blit_sw_CC));
    maintLog(Inform, "Accelerated SW->HW ALPHA Blits: %d", flag(info->blit_sw_A));
    maintLog(Inform, "Accelerated Fills :%d", flag(info->blit_fill));

    const int screenWidth = std::max(0, info->current_w);
    const int screenHeight = std::max(0, info->current_h);
    // The plane's own size remains the window size unless the caller asks for a fitted window or
    // gives two positive sides.
    Rect window{0, 0, width, height};
    if (windowWidth == kFitScreen)
        window = firstWindowSize(width, height, screenWidth, screenHeight);
    else if (windowWidth > 0 && windowHeight > 0)
        window = clampedWindowSize(windowWidth, windowHeight, screenWidth, screenHeight);

    Display* display = nullptr;
    if (type == kSDLDisplayType)
        display = new SDLDisplay(width, height, bpp, flags, window.w, window.h);
    else if (type == kOpenGLDisplayType)
        display = new OpenGLDisplay(width, height, bpp, flags, window.w, window.h);
    if (!display)
        return nullptr;
    // These fields are set only after the backend's constructor has returned, so that constructor
    // must work from its arguments.
    display->width = width;
    display->height = height;
    display->flags = flags;
    display->bpp = bpp;
    display->type = type;
    // Replaces the pointer without deleting a display that was current before.
    current = display;
    return display;
}

Display::~Display()
{
    // Only named textures are reported; each name left here still has a count above zero.
    if (!texturesByName.empty()) {
        maintLog(Error, "%s", kUnreleasedMessage);
        for (const auto& entry : texturesByName)
            maintLog(Error, kUnreleasedNameFormat, entry.first.c_str());
    }
    // A newer display may have become current meanwhile, and its pointer must survive this
    // destructor.
    if (current == this)
        current = nullptr;
}

SDL_Surface* Display::surface()
{
    return screen;
}

bool Display::setWindowed(bool)
{
    return false;
}

bool Display::isWindowed()
{
    return false;
}

void Display::present(const std::vector<Rect>&)
{
    // The fallback ignores the rectangles and shows the whole plane, so the full area is what gets
    // counted.
    flip();
    countPresent(static_cast<long long>(width) * height);
}

bool Display::keepsFrame() const
{
    return true;
}

void Display::countPresent(long long pixels)
{
    ++presentedFrames;
    presentedPixels += pixels;
}

int Display::loadTexture(const std::string& name)
{
    auto found = texturesByName.find(name);
    if (found != texturesByName.end()) {
        ++found->second.count;
        return found->second.textureId;
    }
    const int id = loadTextureFile(name);
    registerName(name, id);
    return id;
}

int Display::prepareTexture(SDL_Surface* surface, const std::string& name, double density)
{
    // An empty name gets a generated one, such as Prepared001 while the counter is 1, so that
    // releaseTexture can find the texture later.
    const std::string key =
        name.empty() ? (boost::format(kPreparedNameFormat) % preparedCounter++).str() : name;
    auto found = texturesByName.find(key);
    if (found != texturesByName.end()) {
        // A name already registered wins: the surface and density passed with it are not looked
        // at.
        ++found->second.count;
        return found->second.textureId;
    }
    const int id = createTexture(surface, density);
    registerName(key, id);
    return id;
}

int Display::createTexture(SDL_Surface* surface, double density)
{
    const int id = createTexture(surface);
    auto texture = textures.find(id);
    if (texture == textures.end() || density <= 0 || density == 1.0)
        return id;
    TextureRecord& record = texture->second;
    record.density = density;
    // The record then holds the size in plane units rather than pixels: 200 pixels at density 2
    // become 100. The minimum of 1 keeps a tiny texture from rounding to nothing.
    record.size.width = std::max(1, static_cast<int>(std::lround(record.size.width / density)));
    record.size.height = std::max(1, static_cast<int>(std::lround(record.size.height / density)));
    return id;
}

double Display::textureDensity(int textureId) const
{
    auto found = textures.find(textureId);
    return found == textures.end() ? 1.0 : found->second.density;
}

double Display::scale() const
{
    return mapping_.scale();
}

void Display::drawShifted(int textureId, int x, int y, int, int)
{
    draw(textureId, x, y);
}

void Display::matchMarginsTo(int)
{
}

bool Display::resizeWindow(int, int)
{
    return false;
}

void Display::setMarginColour(Uint8 red, Uint8 green, Uint8 blue)
{
    // An unchanged colour returns early, so repeated calls do not ask for the margins again.
    if (marginColour_.r == red && marginColour_.g == green && marginColour_.b == blue)
        return;
    marginColour_ = SDL_Color{red, green, blue, 0};
    marginsPending = true;
}

void Display::mapOnto(int deviceWidth, int deviceHeight)
{
    mapping_ = PlaneMapping::fit(width, height, deviceWidth, deviceHeight);
    marginsPending = true;
}

void Display::readDesktopSize()
{
    // SDL reports the desktop size here only until the first video mode is set, and the mode's
    // size afterwards, so call this before then. Unknown sizes, which SDL gives as -1, become 0.
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    desktopWidth = info ? std::max(0, info->current_w) : 0;
    desktopHeight = info ? std::max(0, info->current_h) : 0;
}

void Display::applyWindowIcon() const
{
    // SDL wants the icon set before the first video mode. With a null mask the surface's colour
    // key decides which pixels are transparent.
    if (windowIcon_)
        SDL_WM_SetIcon(windowIcon_, nullptr);
}

void Display::registerName(const std::string& name, int textureId)
{
    // The first user counts as 1. The name is also stored in the texture's record, because
    // releaseTexture starts from an id and needs the way back to the count.
    texturesByName[name] = TextureRef{textureId, 1};
    auto texture = textures.find(textureId);
    if (texture != textures.end())
        texture->second.name = name;
}

void Display::releaseTexture(int textureId)
{
    auto texture = textures.find(textureId);
    // Textures without a name have no count, so releasing them here does nothing.
    if (texture == textures.end() || texture->second.name.empty())
        return;
    auto entry = texturesByName.find(texture->second.name);
    // The name may since have been registered for another id, whose count must not be touched.
    if (entry == texturesByName.end() || entry->second.textureId != textureId)
        return;
    if (--entry->second.count > 0)
        return;
    // The name goes first, so it no longer leads to this id while the texture is being freed. From
    // freeTexture on, the iterator found above may be stale, so the last erase goes by id.
    texturesByName.erase(entry);
    freeTexture(textureId);
    // An implementation that kept no pixels under the id still drops it.
    textures.erase(textureId);
}

int Display::addTexture(int width, int height)
{
    const int id = nextTextureId;
    // Wraps from INT_MAX to 1, so 0 is never handed out and can mean failure, as in
    // textureFromImageFile.
    nextTextureId = nextTextureId == INT_MAX ? 1 : nextTextureId + 1;
    textures[id] = TextureRecord{TextureSize{width, height}, 1.0, std::string()};
    return id;
}

void Display::removeTexture(int textureId)
{
    textures.erase(textureId);
}

TextureSize Display::textureSize(int textureId) const
{
    auto found = textures.find(textureId);
    return found == textures.end() ? TextureSize{} : found->second.size;
}

bool Display::hasTexture(int textureId) const
{
    return textures.count(textureId) != 0;
}

std::size_t Display::textureCount() const
{
    return textures.size();
}

std::string Display::textureName(int textureId) const
{
    auto found = textures.find(textureId);
    return found == textures.end() ? std::string() : found->second.name;
}

int Display::textureUsers(const std::string& name) const
{
    auto found = texturesByName.find(name);
    return found == texturesByName.end() ? 0 : found->second.count;
}

std::size_t Display::registeredNameCount() const
{
    return texturesByName.size();
}

void Display::pushClipRect(const Rect& rect)
{
    // A clip inside another never reaches past the outer one.
    Rect clip = rect;
    if (!clipStack.empty()) {
        const Rect& outer = clipStack.back();
        const int left = std::max(clip.x, outer.x);
        const int top = std::max(clip.y, outer.y);
        const int right = std::min(clip.x + clip.w, outer.x + outer.w);
        const int bottom = std::min(clip.y + clip.h, outer.y + outer.h);
        // Clips that do not meet get a zero size instead of a negative one. Inside (0, 0, 100,
        // 100), pushing (80, 50, 40, 20) gives (80, 50, 20, 20).
        clip = Rect{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
    }
    clipStack.push_back(clip);
    setClipRect(clip.x, clip.y, clip.w, clip.h);
}

void Display::popClipRect()
{
    // The bottom entry stays, so there is a clip to return to after unbalanced pops.
    if (clipStack.size() <= 1)
        return;
    clipStack.pop_back();
    // Entries were intersected when pushed, so the one below can be set again without recomputing.
    const Rect& top = clipStack.back();
    setClipRect(top.x, top.y, top.w, top.h);
}

SDL_Surface* Display::createSurface(int width, int height, SDL_Surface* formatSource) const
{
    // With neither a source nor a screen, a null format is passed on.
    SDL_Surface* source = formatSource ? formatSource : screen;
    return createBlankSurface(width, height, source ? source->format : nullptr);
}

int Display::textureFromImageFile(const std::string& name)
{
    SDL_Surface* image = loadSurface(name);
    if (!image) {
        maintLog(Error, kLoadFailedFormat, name.c_str());
        return 0;
    }
    // The image is freed right after this call, so createTexture must not keep the surface. No
    // name is registered, so releaseTexture will not free this texture.
    const int id = createTexture(image);
    SDL_FreeSurface(image);
    return id;
}
