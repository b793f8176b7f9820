#pragma once

#include "UI/Button.h"

#include <string>

/// An invisible hot area that shows its highlight image, stretched to the
/// button's size, while the pointer is over it. No skins and no text are
/// drawn.
class HighlightButton : public Button {
public:
    HighlightButton() = default;
    /// Releases the prepared highlight texture.
    ~HighlightButton() override;

    /// A highlight button with the section's "Highlight" image.
    static UIThing* createFromSection(IniSection& section, const UIContext& context);

    /// On the first draw the image is loaded and scaled to the button's size
    /// of that moment, once; an image that cannot be loaded is tried again
    /// at the next repaint. Drawn only while this button is hovered.
    void draw(Display& display) override;

    /// The resource name of the highlight image.
    void setHighlight(const std::string& resourceName);

    static constexpr int kNotPrepared = -1;

    /// The prepared texture of the display, kNotPrepared until the first
    /// successful load.
    int highlightTexture = kNotPrepared;
    std::string highlightImage;

private:
    /// Loads, scales and prepares the image; false when it cannot be loaded.
    bool prepareHighlight(Display& display);

    Display* preparedOn = nullptr;
};
