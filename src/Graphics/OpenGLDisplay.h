#pragma once

#include "Graphics/Display.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

/// The display drawn with OpenGL in an SDL OpenGL window. Textures are
/// uploaded as GL textures cut into power-of-two tiles of at most
/// kMaxTileSide pixels a side. The ids and sizes of its textures are in the
/// display's texture table; the tiles behind them are in a process-wide
/// store, reached with findTexture.
///
/// Pixel coordinates, (0, 0) at the top-left, are mapped onto the plane
/// z = 1 of a 45-degree perspective camera so that the plane fills the
/// window whatever its aspect, one pixel to one window pixel. Boxes and
/// textured quads cover x to x + w - 1 and y to y + h - 1 (the far edges are
/// not included, unlike the 2D display); lines run through pixel centres
/// and leave out their last point. Alpha blending applies to textures only.
///
/// The video mode cannot be switched (setWindowed answers false), and
/// drawScaled draws nothing.
class OpenGLDisplay : public Display {
public:
    static constexpr int kMaxTileSide = 256;

    /// One uploaded piece of a texture.
    struct Tile {
        /// Position and size inside the texture, in display pixels.
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        /// 0 when the tile could not be uploaded.
        GLuint glTexture = 0;
    };

    struct TextureInfo {
        std::vector<Tile> tiles;
        /// The average colour of the source's outermost rows and columns,
        /// kept at upload because GL's pixels are not read back.
        SDL_Color edgeColour = {0, 0, 0, 0};
    };

    /// Opens an OpenGL video mode of windowWidth x windowHeight (the plane's
    /// width x height when 0) and sets up the camera so that the logical
    /// plane of width x height fills the centred part the mapping gives it;
    /// without a mode the display stays not ready and draws nothing
    /// (nothing is logged).
    OpenGLDisplay(int width, int height, int bpp, std::uint32_t flags, int windowWidth = 0,
                  int windowHeight = 0);
    /// Deletes every texture still held.
    ~OpenGLDisplay() override;

    /// Clears the plane to black and the margins to their colour.
    void clear() override;
    /// Sets the new mode and maps the plane onto it; the GL textures stay.
    bool resizeWindow(int windowWidth, int windowHeight) override;
    /// Swaps the buffers.
    void flip() override;
    void draw(int textureId, int x, int y) override;
    /// See Display::drawShifted; the shift is taken in device pixels.
    void drawShifted(int textureId, int x, int y, int deviceDx, int deviceDy) override;
    /// See Display::matchMarginsTo; the edge colour was taken when the
    /// texture was made.
    void matchMarginsTo(int textureId) override;
    /// Draws nothing on this display.
    void drawScaled(int textureId, const Rect& rect) override;
    /// Scissors to the rectangle; negative sizes clip everything away.
    void setClipRect(int x, int y, int w, int h) override;
    void drawVLine(int x, int y, int length, int r, int g, int b, int a) override;
    void drawHLine(int x, int y, int length, int r, int g, int b, int a) override;
    void fillRect(int x, int y, int w, int h, int r, int g, int b, int a) override;
    void drawLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a) override;
    /// Sides up to kMaxTileSide are enlarged (without smoothing) to the
    /// smallest power of two not below four times the side, at most
    /// kMaxTileSide; longer sides keep their size and are cut into
    /// power-of-two tiles. Colour-keyed pixels become transparent. The
    /// texture is drawn at the surface's own size. 0 for a null or empty
    /// surface.
    using Display::createTexture;
    int createTexture(SDL_Surface* surface) override;
    int loadTextureFile(const std::string& name) override;
    void freeTexture(int textureId) override;
    /// Swaps the buffers when anything was damaged; nothing otherwise.
    void present(const std::vector<Rect>& damage) override;
    /// False: the buffer swapped in is not the frame drawn before, so every
    /// presented frame is drawn whole.
    bool keepsFrame() const override;

    /// A texture from width x height pixels of four bytes each, red, green,
    /// blue and alpha, rows from the top; drawn at that size. 0 when the
    /// pixels are null or the size is empty.
    virtual int createTextureFromPixels(const std::uint8_t* pixels, int width, int height);

    /// The tiles behind an id issued by an OpenGL display; null otherwise.
    static const TextureInfo* findTexture(int textureId);

private:
    /// Stores the tiles under a new id of the texture table, drawn at
    /// displayWidth x displayHeight.
    int registerTexture(TextureInfo info, int displayWidth, int displayHeight);
    void setUpCamera();
    /// Where a pixel position lies on the z = 1 plane.
    GLfloat planeX(double px) const;
    GLfloat planeY(double py) const;

    /// Half the visible extent of the z = 1 plane.
    double halfPlaneWidth_ = 1.0;
    double halfPlaneHeight_ = 0.75;
};
