#pragma once

#include "Graphics/Display.h"

#include <cstdint>
#include <map>

/// The pixels the SDL display keeps for each texture it made.
struct TextureInfo {
    /// The texture's own copy of the image, drawn at its own size.
    SDL_Surface* surface = nullptr;
};

/// The 2D display on SDL surfaces. The ids and sizes of its textures are in
/// the display's texture table; the surfaces behind them are in a
/// process-wide store, so any code can reach the surface behind an id with
/// findTexture.
class SDLDisplay : public Display {
public:
    /// Sets the video mode; on failure writes an Error line and stays not
    /// ready, drawing nothing.
    SDLDisplay(int width, int height, int bpp, std::uint32_t flags);
    /// Frees every texture still held.
    ~SDLDisplay() override;

    void clear() override;
    void flip() override;
    void draw(int textureId, int x, int y) override;
    /// A 0 x 0 rectangle draws nothing; the texture's own size draws it as
    /// is; any other size draws a copy scaled without smoothing.
    void drawScaled(int textureId, const Rect& rect) override;
    SDL_Surface* surface() override;
    /// Re-opens the video mode in a window or full screen; the stored flags
    /// stay as they were and textures remain valid. Callers re-apply the
    /// window caption, which SDL forgets. Full screen first looks for a
    /// screen mode of the display's own size, letting the window system
    /// switch modes; only where there is none is the picture centred on the
    /// larger screen SDL gives.
    bool setWindowed(bool windowed) override;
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
    /// Sets drawSurface and keyColour for the current screen.
    void useScreen();
};
