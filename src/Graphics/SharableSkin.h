#pragma once

#include "Core/Noncopyable.h"
#include "Graphics/Mask.h"

#include <memory>
#include <string>
#include <vector>

class Display;
class IniFile;

/// The cached data of one skin asset: its frames as display textures,
/// shared with every other user of the same frame image name through the
/// display's registry, and optionally one hit mask per frame. Lives in the
/// skin cache from the first use of the skin until the cache drops it.
///
/// The frames are loaded for the display's scale: from the image's variant
/// of zel::scaleVariantFactor(scale) at that density when the data has it
/// (the game's own skins), otherwise from the image itself at density 1,
/// which the display scales (a player's own skin). Masks are always made at
/// the image's own size, for hit tests on the logical plane.
class SharableSkin : public zel::Noncopyable {
public:
    /// The frames become textures of display; null makes none.
    explicit SharableSkin(Display* display = nullptr) : display(display) {}
    /// Releases the frames; see unload.
    virtual ~SharableSkin();

    /// Decodes one frame image (scaled to the forced size when there is
    /// one), makes it a texture of the skin's display shared under name and
    /// adds its bytes. A frame that cannot be loaded writes "Unable to load
    /// texture <name>" at Error and is left out.
    void loadFrame(const std::string& name);
    /// Loads every frame of frameNames for the display's current scale.
    void loadFrames();
    /// Whether the frames were loaded for the scale the display has now; a
    /// skin without a display always is.
    bool suitsDisplayScale() const;
    /// Releases every frame texture, deletes the masks and counts 0 bytes.
    /// The frame names stay, so the same frames can be loaded again.
    void unload();

    /// pitch x height of every loaded frame as decoded, divided by the
    /// square of the factor it was loaded at: the cost in the skin cache,
    /// which thus budgets the skins' room on the logical plane whatever the
    /// scale.
    unsigned bytes = 0;
    /// The variant factor the display's scale asked for when the frames
    /// were loaded (the frames themselves may be factor 1 when the data has
    /// no variant).
    int requestedFactor = 1;
    /// -1, -1 unless "ForcedSize" gave two positive numbers.
    int forcedWidth = -1;
    int forcedHeight = -1;
    /// One texture per frame that loaded, in frame order.
    std::vector<int> frames;
    /// One mask per frame decoded when useMask is set.
    std::vector<std::unique_ptr<Mask>> masks;
    /// Every frame has been attempted.
    bool loaded = false;
    bool useMask = false;
    /// Resource names of the frame images, in frame order.
    std::vector<std::string> frameNames;
    /// Where the frames are textures; not owned, may be null.
    Display* display = nullptr;
};

/// Makes the skin of the assets section sectionName: "UseMask" (1 turns
/// masks on), "ForcedSize" (w,h), "Frames" (0 counts as 1) and one image
/// resource name per frame under "Frame01", "Frame02", ...; empty frame
/// keys are skipped. Never null: a skin whose frames all fail is empty.
SharableSkin* loadSharableSkin(IniFile& assets, const std::string& sectionName, Display* display);
