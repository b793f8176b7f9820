/*
 * Draws an image over the button's area while the button is the hovered widget. The image is
 * turned into a display texture by the first draw that succeeds, and later draws reuse it until
 * the destructor gives it back.
 */
#include "UI/HighlightButton.h"

#include "Core/Files/IniFile.h"
#include "Graphics/Display.h"
#include "Graphics/SurfaceUtilities.h"

#include <SDL_rotozoom.h>

namespace {

const char* const kHighlightKey = "Highlight";
/// The display names the texture itself.
const char* const kAnyTextureName = "";

} // namespace

HighlightButton::~HighlightButton()
{
    // The texture number belongs to the display that prepared it, so it is released there.
    if (highlightTexture != kNotPrepared && preparedOn)
        preparedOn->releaseTexture(highlightTexture);
}

UIThing* HighlightButton::createFromSection(IniSection& section, const UIContext& context)
{
    HighlightButton* button = new HighlightButton;
    button->setContext(context);
    button->setHighlight(section.value(kHighlightKey));
    return button;
}

void HighlightButton::setHighlight(const std::string& resourceName)
{
    highlightImage = resourceName;
}

bool HighlightButton::prepareHighlight(Display& display)
{
    SDL_Surface* image = loadSurface(highlightImage);
    if (!image)
        return false;
    // The cast keeps the fraction: a button 30 wide over an image 40 wide gives 0.75, where
    // integer division would give 0.
    const double zoomX = static_cast<double>(rect.w) / image->w;
    const double zoomY = static_cast<double>(rect.h) / image->h;
    SDL_Surface* scaled = zoomWithinLimits(image, zoomX, zoomY, SMOOTHING_ON);
    SDL_FreeSurface(image);
    if (!scaled)
        return false;
    highlightTexture = display.prepareTexture(scaled, kAnyTextureName);
    preparedOn = &display;
    SDL_FreeSurface(scaled);
    return true;
}

void HighlightButton::draw(Display& display)
{
    // Preparation comes before the hover test, so the image is loaded by the first draw even when
    // the pointer is elsewhere.
    if (highlightTexture == kNotPrepared && !prepareHighlight(display))
        return;
    if (hoveredWidget != this)
        return;
    const Rect absolute = getAbsoluteRect();
    display.draw(highlightTexture, absolute.x, absolute.y);
}
