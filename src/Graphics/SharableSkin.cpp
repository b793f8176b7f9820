/*
 * Reads a skin's settings from an ini section, decodes its frame images and hands them to the
 * display as textures. loadSharableSkin fills in the mask switch, forced size and frame names
 * before it calls loadFrames, which fixes the variant factor and runs loadFrame on each name.
 * unload gives the textures back but keeps names and settings, so loadFrames can follow it.
 * loadFrames clears nothing itself: a second run without unload would append the same frames and
 * bytes again.
 */
#include "Graphics/SharableSkin.h"

#include "Core/Files/IniFile.h"
#include "Core/Files/ResourceManager.h"
#include "Core/MaintLog.h"
#include "Core/StringTokenizer.h"
#include "Graphics/Display.h"
#include "Graphics/ScaleVariants.h"
#include "Graphics/SurfaceUtilities.h"

#include <boost/format.hpp>

#include <cstdlib>
#include <cstring>
#include <map>

namespace {

const char* const kUnableToLoadTexture = "Unable to load texture ";
const char* const kUseMaskKey = "UseMask";
const char* const kForcedSizeKey = "ForcedSize";
const char* const kFramesKey = "Frames";
const char* const kFrameKeyFormat = "Frame%02d";
const char* const kSizeSeparator = ",";

void reportFailure(const std::string& name)
{
    maintLog(Error, kUnableToLoadTexture + name);
}

// The non-empty values of the keys "Frame01" ... up to count, by frame
// number. Found among the keys the section has, so that a huge "Frames"
// costs nothing and no empty keys are added to the document.
std::map<int, std::string> frameKeys(const IniSection& section, int count)
{
    std::map<int, std::string> frames;
    // The length of the format's fixed part, 5 for "Frame%02d", so the prefix is spelled in one
    // place only.
    const std::size_t prefixLength = std::strchr(kFrameKeyFormat, '%') - kFrameKeyFormat;
    IniNameLess less;
    for (const auto& [key, value] : section.values()) {
        // Ten digits are enough for any positive int; longer keys are skipped before any
        // conversion.
        if (value.empty() || key.size() <= prefixLength || key.size() > prefixLength + 10)
            continue;
        const std::string digits = key.substr(prefixLength);
        if (digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long number = std::strtol(digits.c_str(), nullptr, 10);
        if (number < 1 || number > count)
            continue;
        // Writing the number back rejects other spellings: "Frame1" parses as 1, but the canonical
        // key is "Frame01", so it does not count.
        const std::string canonical =
            (boost::format(kFrameKeyFormat) % static_cast<int>(number)).str();
        if (!less(key, canonical) && !less(canonical, key))
            frames[static_cast<int>(number)] = value;
    }
    return frames;
}

} // namespace

SharableSkin::~SharableSkin()
{
    unload();
}

void SharableSkin::loadFrame(const std::string& name)
{
    const bool forced = forcedWidth > 0 && forcedHeight > 0;
    auto load = [&](const std::string& file, int factor) {
        return forced ? loadSurfaceScaled(file, forcedWidth * factor, forcedHeight * factor) : loadSurface(file);
    };
    int factor = requestedFactor;
    const std::string variant = zel::scaleVariantName(name, factor);
    SDL_Surface* surface = factor > 1 && ResourceManager::exists(variant) ? load(variant, factor) : nullptr;
    // No variant, or one that does not decode, falls back to the plain image, and factor must drop
    // to 1 with it because the texture and the byte count below use it.
    if (!surface) {
        factor = 1;
        surface = load(name, 1);
    }
    if (!surface) {
        reportFailure(name);
        return;
    }
    const int id = display ? display->prepareTexture(surface, factor > 1 ? variant : name, factor) : 0;
    if (useMask) {
        // At a higher factor the plain image is decoded a second time just for the mask; at factor
        // 1 own is surface itself and must not be freed here.
        SDL_Surface* own = factor > 1 ? load(name, 1) : surface;
        masks.push_back(std::make_unique<Mask>(own ? own : surface));
        if (own && own != surface)
            SDL_FreeSurface(own);
    }
    // A 32-bit 200x100 variant at factor 2 counts 800 * 100 / 4 = 20000, the same as its 100x50
    // plain image.
    bytes += static_cast<unsigned>(surface->pitch) * static_cast<unsigned>(surface->h) /
             static_cast<unsigned>(factor * factor);
    SDL_FreeSurface(surface);
    if (id != 0)
        frames.push_back(id);
    else
        reportFailure(name);
}

void SharableSkin::loadFrames()
{
    // Keeps the factor asked for, not the one found; otherwise a skin without variants would never
    // suit a scaled display and would be reloaded on every use.
    requestedFactor = display ? zel::scaleVariantFactor(display->scale()) : 1;
    for (const std::string& name : frameNames)
        loadFrame(name);
    loaded = true;
}

bool SharableSkin::suitsDisplayScale() const
{
    return !display || requestedFactor == zel::scaleVariantFactor(display->scale());
}

void SharableSkin::unload()
{
    if (display)
        for (int id : frames)
            display->releaseTexture(id);
    frames.clear();
    masks.clear();
    loaded = false;
    bytes = 0;
}

SharableSkin* loadSharableSkin(IniFile& assets, const std::string& sectionName, Display* display)
{
    auto* skin = new SharableSkin(display);
    IniSection& section = assets.section(sectionName);
    skin->useMask = std::atoi(section.value(kUseMaskKey).c_str()) == 1;

    StringTokenizer size(section.value(kForcedSizeKey), kSizeSeparator);
    const int forcedWidth = std::atoi(size.nextToken().c_str());
    const int forcedHeight = std::atoi(size.nextToken().c_str());
    if (forcedWidth > 0 && forcedHeight > 0) {
        skin->forcedWidth = forcedWidth;
        skin->forcedHeight = forcedHeight;
    }

    // Missing or non-numeric text reads as 0 and so means one frame; a negative count matches no
    // key and leaves the skin empty.
    int count = std::atoi(section.value(kFramesKey).c_str());
    if (count == 0)
        count = 1;
    // The map yields ascending numbers and gaps close up: with only "Frame01" and "Frame03" set,
    // the second becomes index 1.
    for (const auto& frame : frameKeys(section, count))
        skin->frameNames.push_back(frame.second);

    skin->loadFrames();
    return skin;
}
