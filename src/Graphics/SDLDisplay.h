#pragma once

#include "Graphics/Display.h"

#include <cstdint>
#include <map>
#include <vector>

/// The pixels the SDL display keeps for each texture it made.
struct TextureInfo {
    /// One copy of the texture's pixels scaled smoothly to a device size.
    struct Scaled {
        int width = 0;
        int height = 0;
        SDL_Surface* surface = nullptr;
    };
    /// The texture's own copy of the image.
    SDL_Surface* surface = nullptr;
    /// The device sizes it was drawn at lately, the latest last; a repaint
    /// at a steady scale finds its pixels here and scales nothing.
    std::vector<Scaled> scaled;
};

/// The 2D display on SDL surfaces. The ids and sizes of its textures are in
/// the display's texture table; the surfaces behind them are in a
/// process-wide store, so any code can reach the surface behind an id with
/// findTexture.
class SDLDisplay : public Display {
public:
    /// Scaled copies kept per texture.
    static constexpr std::size_t kScaledCopies = 4;

    /// Sets the video mode of a window of windowWidth x windowHeight (the
    /// plane's width x height when 0) showing the logical plane of width x
    /// height; on failure writes an Error line and stays not ready, drawing
    /// nothing.
    SDLDisplay(int width, int height, int bpp, std::uint32_t flags, int windowWidth = 0,
               int windowHeight = 0);
    /// Frees every texture still held.
    ~SDLDisplay() override;

    void clear() override;
    void flip() override;
    void draw(int textureId, int x, int y) override;
    void drawShifted(int textureId, int x, int y, int deviceDx, int deviceDy) override;
    /// A 0 x 0 rectangle draws nothing. On a 1:1 plane a texture of
    /// density 1 is drawn as is at its own size and scaled without
    /// smoothing to any other; otherwise the rectangle is mapped onto the
    /// window and the pixels scaled smoothly to it (kept for the next draw).
    void drawScaled(int textureId, const Rect& rect) override;
    SDL_Surface* surface() override;
    /// Sets the video mode of a window (of the last windowed size) or of
    /// full screen at the screen's own size, leaving the monitor's mode as
    /// it is; the stored flags stay as they were, textures remain valid and
    /// the plane is mapped onto the new size. The icon is set again before
    /// the mode.
    bool setWindowed(bool windowed) override;
    bool resizeWindow(int windowWidth, int windowHeight) override;
    void matchMarginsTo(int textureId) override;
    /// Whether a list of screen modes as SDL_ListModes gives it holds one of
    /// width x height: null holds none, (SDL_Rect**) -1 every size.
    static bool offersMode(SDL_Rect** modes, int width, int height);
    bool isWindowed() override;
    void setClipRect(int x, int y, int w, int h) override;
    void drawVLine(int x, int y, int length, int r, int g, int b, int a) override;
    void drawHLine(int x, int y, int length, int r, int g, int b, int a) override;
    void fillRect(int x, int y, int w, int h, int r, int g, int b, int a) override;
    void drawLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a) override;
    using Display::createTexture;
    int createTexture(SDL_Surface* surface) override;
    int loadTextureFile(const std::string& name) override;
    void freeTexture(int textureId) override;
    /// Only the damaged rectangles on a software window surface, which the
    /// screen itself is drawn in; a whole flip on a hardware or
    /// double-buffered screen.
    void present(const std::vector<Rect>& damage) override;

    /// Writes one Inform line per live texture: id, size and HW or SW.
    virtual void reportTextures();

    /// The texture behind an id issued by an SDL display; null otherwise.
    static const TextureInfo* findTexture(int textureId);

    /// Where all drawing goes: the screen when it is a software surface,
    /// else a system-memory copy that flip moves to the screen.
    SDL_Surface* drawSurface = nullptr;
    /// Magenta in the screen's pixel format.
    std::uint32_t keyColour = 0;

private:
    /// Sets drawSurface, keyColour and the mapping for the current screen,
    /// and drops the scaled copies of the old scale.
    void useScreen();
    /// Sets the video mode; false, with an Error line, when SDL cannot.
    bool setMode(int windowWidth, int windowHeight, std::uint32_t modeFlags);
    /// The pixels of texture at deviceWidth x deviceHeight: its own when
    /// they have that size, else a smoothly scaled copy kept with it.
    SDL_Surface* pixelsAt(TextureInfo& texture, int deviceWidth, int deviceHeight);
    /// Blits pixels at a device position.
    void blitAt(SDL_Surface* pixels, int deviceX, int deviceY);
    /// Fills device rows and columns of a rectangle given by its
    /// inclusive logical corners.
    void fillLogical(int x1, int y1, int x2, int y2, int r, int g, int b, int a);
    /// Paints the parts of the window outside the plane in the margin colour.
    void paintMargins();
    /// The window's parts outside the plane.
    std::vector<Rect> marginRects() const;
};
