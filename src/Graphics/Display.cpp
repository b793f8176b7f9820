#include "Graphics/Display.h"

#include "Core/MaintLog.h"
#include "Graphics/OpenGLDisplay.h"
#include "Graphics/SDLDisplay.h"
#include "Graphics/SurfaceUtilities.h"

#include <boost/format.hpp>

Display* Display::current = nullptr;

namespace {

const char* const kUnreleasedMessage = "not all textures released";
const char* const kUnreleasedNameFormat = "++++ %s";
const char* const kPreparedNameFormat = "Prepared%03d";
const char* const kLoadFailedFormat = "Failed to load \"%s\"";

int preparedCounter = 1;

int flag(unsigned int bit)
{
    return bit ? 1 : 0;
}

} // namespace

Display* Display::create(int width, int height, int bpp, int type, std::uint32_t flags)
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

    Display* display = nullptr;
    if (type == kSDLDisplayType)
        display = new SDLDisplay(width, height, bpp, flags);
    else if (type == kOpenGLDisplayType)
        display = new OpenGLDisplay(width, height, bpp, flags);
    if (!display)
        return nullptr;
    display->width = width;
    display->height = height;
    display->flags = flags;
    display->bpp = bpp;
    display->type = type;
    current = display;
    return display;
}

Display::~Display()
{
    if (!texturesByName.empty()) {
        maintLog(Error, "%s", kUnreleasedMessage);
        for (const auto& entry : texturesByName)
            maintLog(Error, kUnreleasedNameFormat, entry.first.c_str());
    }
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
    texturesByName[name] = TextureRef{id, 1};
    if (id != 0)
        namesByTexture[id] = name;
    return id;
}

int Display::prepareTexture(SDL_Surface* surface, const std::string& name)
{
    const std::string key =
        name.empty() ? (boost::format(kPreparedNameFormat) % preparedCounter++).str() : name;
    auto found = texturesByName.find(key);
    if (found != texturesByName.end()) {
        ++found->second.count;
        return found->second.textureId;
    }
    const int id = createTexture(surface);
    texturesByName[key] = TextureRef{id, 1};
    if (id != 0)
        namesByTexture[id] = key;
    return id;
}

void Display::releaseTexture(int textureId)
{
    auto name = namesByTexture.find(textureId);
    if (name == namesByTexture.end())
        return;
    auto entry = texturesByName.find(name->second);
    if (entry == texturesByName.end()) {
        namesByTexture.erase(name);
        return;
    }
    if (--entry->second.count > 0)
        return;
    freeTexture(textureId);
    texturesByName.erase(entry);
    namesByTexture.erase(name);
}

void Display::pushClipRect(const Rect& rect)
{
    clipStack.push_back(rect);
    setClipRect(rect.x, rect.y, rect.w, rect.h);
}

void Display::popClipRect()
{
    if (clipStack.size() <= 1)
        return;
    clipStack.pop_back();
    const Rect& top = clipStack.back();
    setClipRect(top.x, top.y, top.w, top.h);
}

SDL_Surface* Display::createSurface(int width, int height, SDL_Surface* formatSource) const
{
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
    const int id = createTexture(image);
    SDL_FreeSurface(image);
    return id;
}
