/*
 * Draws textures, lines and boxes with OpenGL on one plane in front of a perspective camera. A
 * picture passes through prepareSurface or arrives as raw pixels; cutIntoTiles and uploadTile turn
 * it into GL textures, and registerTexture files them under an id that drawShifted and freeTexture
 * look up. The tile table and the name of the last bound texture are shared by the whole process
 * and must be kept in step. A video mode comes first, then mapOnto, then setUpCamera, because the
 * viewport is computed from the mapping.
 */
#include "Graphics/OpenGLDisplay.h"

#include "Core/MaintLog.h"
#include "Graphics/SurfaceLock.h"
#include "Graphics/SurfaceUtilities.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <new>

namespace {

const char* const kGLErrorFormat = "GLError: %02x - %s(%d)";
const char* const kSourceName = "OpenGLDisplay";
const char* const kOutOfMemoryMessage = "Out of memory\n";
const char* const kConvertFailedMessage = "Could not convert surface for an OpenGL texture";

const double kFieldOfView = 45.0;
const double kNearPlane = 0.1;
const double kFarPlane = 100.0;
const GLfloat kCameraDistance = 2.81f;
const GLfloat kPlaneZ = 1.0f;
const double kPi = 3.14159265358979323846;

/// The GL texture bound last by any display; spares redundant binds.
GLuint lastBoundTexture = 0;

std::map<int, OpenGLDisplay::TextureInfo>& textureTable()
{
    static auto* table = new std::map<int, OpenGLDisplay::TextureInfo>;
    return *table;
}

void checkGLError(int line)
{
    // glGetError reports and clears a recorded error, which may come from any GL call since the
    // last check, so the logged line is where it was noticed, not necessarily where it arose.
    const GLenum code = glGetError();
    if (code != GL_NO_ERROR)
        maintLog(Error, kGLErrorFormat, code, kSourceName, line);
}

void bindTexture(GLuint name)
{
    // Skipping is right only while binds go through here and deletions reset lastBoundTexture; a
    // stale name would suppress a bind that is needed.
    if (name == lastBoundTexture)
        return;
    glBindTexture(GL_TEXTURE_2D, name);
    lastBoundTexture = name;
}

GLubyte component(int value)
{
    return static_cast<GLubyte>(std::clamp(value, 0, 255));
}

/// The smallest power of two not below side, but at most kMaxTileSide.
int enlargedSide(int side)
{
    int power = 1;
    while (power < side && power < OpenGLDisplay::kMaxTileSide)
        power *= 2;
    return power;
}

/// The largest power of two not above remaining nor kMaxTileSide.
int tileSide(int remaining)
{
    int power = 1;
    while (power * 2 <= remaining && power * 2 <= OpenGLDisplay::kMaxTileSide)
        power *= 2;
    return power;
}

/// Uploads the w x h pixels at (x, y) of a source whose pixelAt (x, y, rgba)
/// writes four bytes, red, green, blue and alpha. GL takes rows from the
/// bottom, so rows go in reverse. 0 when the pixels cannot be copied.
template <class PixelSource>
GLuint uploadTile(const PixelSource& pixelAt, int x, int y, int w, int h)
{
    std::unique_ptr<GLubyte[]> pixels(new (std::nothrow)
                                          GLubyte[static_cast<std::size_t>(w) * h * 4]);
    // A failed allocation costs only this tile: the 0 is stored in it and drawShifted skips it.
    if (!pixels) {
        std::fputs(kOutOfMemoryMessage, stderr);
        return 0;
    }
    GLubyte* out = pixels.get();
    // Writing the last row first puts the bottom row at texture coordinate t = 0, which
    // drawShifted relies on when it pairs t = 0 with the lower edge of the quad.
    for (int row = h - 1; row >= 0; --row)
        for (int column = 0; column < w; ++column, out += 4)
            pixelAt(x + column, y + row, out);

    GLuint name = 0;
    glGenTextures(1, &name);
    bindTexture(name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // GL's default minifying filter needs mipmaps, and only level 0 is uploaded, so without this
    // line the texture would be incomplete and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
    checkGLError(__LINE__);
    return name;
}

/// Cuts a texture of textureWidth x textureHeight pixels into tiles: column
/// widths greedily from the left and row heights from the top, each the
/// largest power of two that fits. Tile positions and sizes are scaled back
/// to the display size.
template <class PixelSource>
OpenGLDisplay::TextureInfo cutIntoTiles(const PixelSource& pixelAt, int textureWidth,
                                        int textureHeight, int displayWidth, int displayHeight)
{
    auto toDisplay = [](int at, int displaySide, int textureSide) {
        return static_cast<int>(static_cast<long long>(at) * displaySide / textureSide);
    };
    OpenGLDisplay::TextureInfo info;
    // A 300 x 40 texture gives columns of 256, 32, 8 and 4 pixels and rows of 32 and 8, eight
    // tiles in all.
    for (int y = 0, h = 0; y < textureHeight; y += h) {
        h = tileSide(textureHeight - y);
        for (int x = 0, w = 0; x < textureWidth; x += w) {
            w = tileSide(textureWidth - x);
            OpenGLDisplay::Tile tile;
            tile.x = toDisplay(x, displayWidth, textureWidth);
            tile.y = toDisplay(y, displayHeight, textureHeight);
            // The size is the difference of two scaled edges, not a scaled size, so rounding opens
            // no gap between neighbours. A 50-pixel side enlarged to 256 gives one tile ending at
            // 256 * 50 / 256 = 50.
            tile.w = toDisplay(x + w, displayWidth, textureWidth) - tile.x;
            tile.h = toDisplay(y + h, displayHeight, textureHeight) - tile.y;
            tile.glTexture = uploadTile(pixelAt, x, y, w, h);
            info.tiles.push_back(tile);
        }
    }
    return info;
}

/// Surface ready for cutting: enlarged and converted to 32 bits with
/// alpha, colour-keyed pixels made transparent. Null on failure.
SDL_Surface* prepareSurface(SDL_Surface* surface)
{
    const int w = surface->w;
    const int h = surface->h;
    const int maxSide = OpenGLDisplay::kMaxTileSide;
    // A side of 50 asks for 200 and becomes 256, a side of 20 asks for 80 and becomes 128. Sides
    // up to 256 thus end as a single tile, while 300 is kept and split later.
    const int targetWidth = w <= maxSide ? enlargedSide(4 * w) : w;
    const int targetHeight = h <= maxSide ? enlargedSide(4 * h) : h;

    SDL_Surface* converted = nullptr;
    if (targetWidth == w && targetHeight == h) {
        converted = SDL_DisplayFormatAlpha(surface);
    } else {
        SDL_Surface* scaled = zoomKeepingKey(surface, static_cast<double>(targetWidth) / w,
                                             static_cast<double>(targetHeight) / h, 0);
        if (!scaled)
            return nullptr;
        converted = SDL_DisplayFormatAlpha(scaled);
        SDL_FreeSurface(scaled);
    }
    // Also passes on the null of a failed conversion. A size off the target must not go through:
    // 255 pixels instead of 256 would be cut into eight tiles, from 128 down to 1.
    if (!converted || (converted->w == targetWidth && converted->h == targetHeight))
        return converted;

    SDL_Surface* exact = createBlankSurface(targetWidth, targetHeight, converted->format);
    if (exact) {
        // The copy keeps per-pixel alpha; the blank surface is transparent.
        SDL_SetAlpha(converted, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
        composeBlit(converted, nullptr, exact, 0, 0);
    }
    SDL_FreeSurface(converted);
    return exact;
}

/// The average colour of the outermost rows and columns of width x height
/// RGBA pixels, rows from the top.
SDL_Color edgeColourOf(const std::uint8_t* pixels, int width, int height)
{
    long long sum[3] = {0, 0, 0};
    long long count = 0;
    for (int y = 0; y < height; ++y) {
        const bool edgeRow = y == 0 || y == height - 1;
        // Inner rows jump from the first pixel to the last, so 4 x 3 pixels give 4 + 2 + 4 = 10
        // samples and no corner counts twice. For a width of 1 the last-column test keeps the step
        // at 1; a step of width - 1 = 0 would never end.
        for (int x = 0; x < width; x += edgeRow || x == width - 1 ? 1 : width - 1) {
            const std::uint8_t* at = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
            for (int c = 0; c < 3; ++c)
                sum[c] += at[c];
            ++count;
        }
    }
    return SDL_Color{static_cast<Uint8>(sum[0] / count), static_cast<Uint8>(sum[1] / count),
                     static_cast<Uint8>(sum[2] / count), 0};
}

} // namespace

OpenGLDisplay::OpenGLDisplay(int width, int height, int bpp, std::uint32_t flags, int windowWidth,
                             int windowHeight)
{
    this->width = width;
    this->height = height;
    this->bpp = bpp;
    this->flags = flags;
    type = kOpenGLDisplayType;
    // A new GL context knows none of the earlier names, and a cached one could equal a name it
    // hands out, whose first bind would then be skipped.
    lastBoundTexture = 0;
    windowedWidth_ = windowWidth > 0 ? windowWidth : width;
    windowedHeight_ = windowHeight > 0 ? windowHeight : height;
    readDesktopSize();
    // Full screen at the screen's own size, so that the monitor keeps its mode.
    const bool ownSize = (flags & SDL_FULLSCREEN) && desktopWidth > 0 && desktopHeight > 0;
    const int modeWidth = ownSize ? desktopWidth : windowedWidth_;
    const int modeHeight = ownSize ? desktopHeight : windowedHeight_;

    applyWindowIcon();
    screen = SDL_SetVideoMode(modeWidth, modeHeight, bpp, flags | SDL_OPENGL);
    if (!screen)
        return;
    ready = true;
    mapOnto(screen->w, screen->h);
    setUpCamera();
    pushClipRect(Rect{0, 0, width, height});
}

void OpenGLDisplay::setUpCamera()
{
    const Rect plane = mapping().planeOnDevice();
    // GL counts y from the bottom of the window: with a device height of 768 and a plane 600 high
    // at y = 84, the viewport starts at 768 - 84 - 600 = 84.
    glViewport(plane.x, mapping().deviceHeight() - plane.y - plane.h, plane.w, plane.h);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glDepthFunc(GL_LESS);
    glShadeModel(GL_SMOOTH);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = static_cast<double>(width) / height;
    gluPerspective(kFieldOfView, aspect, kNearPlane, kFarPlane);

    // GL_REPLACE takes the texture's own colour and alpha, so a glColor4ub left over from a line
    // or box does not tint pictures.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Set here too, so that textures blend from the first frame on.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glMatrixMode(GL_MODELVIEW);
    // Resetting first matters because resizeWindow runs this method again, and the translations
    // would otherwise add up.
    glLoadIdentity();
    glEnable(GL_SCISSOR_TEST);
    checkGLError(__LINE__);
    glTranslatef(0.0f, 0.0f, -kCameraDistance);

    // The plane at z = 1 lies 2.81 - 1 = 1.81 from the eye, and 1.81 times the tangent of 22.5
    // degrees gives a half height of about 0.75.
    halfPlaneHeight_ = (kCameraDistance - kPlaneZ) * std::tan(kFieldOfView / 2 * kPi / 180);
    halfPlaneWidth_ = halfPlaneHeight_ * aspect;
}

OpenGLDisplay::~OpenGLDisplay()
{
    for (auto& entry : textureTable())
        for (const Tile& tile : entry.second.tiles)
            if (tile.glTexture)
                glDeleteTextures(1, &tile.glTexture);
    textureTable().clear();
    lastBoundTexture = 0;
}

GLfloat OpenGLDisplay::planeX(double px) const
{
    return static_cast<GLfloat>((2 * px / width - 1) * halfPlaneWidth_);
}

GLfloat OpenGLDisplay::planeY(double py) const
{
    return static_cast<GLfloat>((1 - 2 * py / height) * halfPlaneHeight_);
}

void OpenGLDisplay::clear()
{
    if (!ready)
        return;
    if (!mapping().identity()) {
        const SDL_Color margin = marginColour();
        // glClear obeys the scissor box but not the viewport, so the box is opened to the whole
        // device for the margins and then narrowed to the plane, which keeps the black clear off
        // them.
        glScissor(0, 0, mapping().deviceWidth(), mapping().deviceHeight());
        glClearColor(margin.r / 255.0f, margin.g / 255.0f, margin.b / 255.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        setClipRect(0, 0, width, height);
        marginsPending = false;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!clipStack.empty()) {
        const Rect& top = clipStack.back();
        setClipRect(top.x, top.y, top.w, top.h);
    }
}

bool OpenGLDisplay::resizeWindow(int windowWidth, int windowHeight)
{
    if (!ready || windowWidth <= 0 || windowHeight <= 0 || (screen->flags & SDL_FULLSCREEN))
        return false;
    windowedWidth_ = windowWidth;
    windowedHeight_ = windowHeight;
    applyWindowIcon();
    SDL_Surface* resized = SDL_SetVideoMode(windowWidth, windowHeight, bpp, flags | SDL_OPENGL);
    if (!resized)
        return false;
    screen = resized;
    // The camera reads the mapping and the scissor box is in device pixels, so both are redone for
    // the new size, after the mapping.
    mapOnto(screen->w, screen->h);
    setUpCamera();
    if (!clipStack.empty()) {
        const Rect& top = clipStack.back();
        setClipRect(top.x, top.y, top.w, top.h);
    }
    return true;
}

void OpenGLDisplay::flip()
{
    if (!ready)
        return;
    SDL_GL_SwapBuffers();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void OpenGLDisplay::present(const std::vector<Rect>& damage)
{
    if (!ready || damage.empty())
        return;
    // The damage only decides whether to swap; a swap shows the whole buffer, so the full plane is
    // counted whatever the rectangles cover.
    flip();
    countPresent(static_cast<long long>(width) * height);
}

bool OpenGLDisplay::keepsFrame() const
{
    return false;
}

void OpenGLDisplay::draw(int textureId, int x, int y)
{
    drawShifted(textureId, x, y, 0, 0);
}

void OpenGLDisplay::drawShifted(int textureId, int x, int y, int deviceDx, int deviceDy)
{
    const TextureInfo* texture = findTexture(textureId);
    if (!texture || !ready)
        return;
    // The plane's coordinates are fractional here: a device pixel is one
    // scale-th of a logical unit.
    const double originX = x + deviceDx / mapping().scale();
    const double originY = y + deviceDy / mapping().scale();
    for (const Tile& tile : texture->tiles) {
        if (!tile.glTexture)
            continue;
        const GLfloat left = planeX(originX + tile.x);
        const GLfloat right = planeX(originX + tile.x + tile.w);
        const GLfloat top = planeY(originY + tile.y);
        const GLfloat bottom = planeY(originY + tile.y + tile.h);
        bindTexture(tile.glTexture);
        // Switched on for this tile alone, since lines and boxes would otherwise be textured and
        // blended too. GL allows neither these calls nor a bind between glBegin and glEnd.
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(left, bottom, kPlaneZ);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f(right, bottom, kPlaneZ);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3f(right, top, kPlaneZ);
        glTexCoord2f(0.0f, 1.0f);
        glVertex3f(left, top, kPlaneZ);
        glEnd();
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
    }
}

void OpenGLDisplay::drawScaled(int, const Rect&)
{
}

void OpenGLDisplay::matchMarginsTo(int textureId)
{
    const TextureInfo* texture = findTexture(textureId);
    if (!texture)
        return;
    setMarginColour(texture->edgeColour.r, texture->edgeColour.g, texture->edgeColour.b);
}

void OpenGLDisplay::setClipRect(int x, int y, int w, int h)
{
    if (!ready)
        return;
    const Rect device = mapping().toDevice(Rect{x, y, w, h});
    // glScissor answers a negative size with an error and keeps the old box, hence the floor of 0;
    // y is turned over as in setUpCamera.
    glScissor(device.x, mapping().deviceHeight() - device.y - device.h, std::max(device.w, 0),
              std::max(device.h, 0));
}

void OpenGLDisplay::drawVLine(int x, int y, int length, int r, int g, int b, int a)
{
    drawLine(x, y, x, y + length, r, g, b, a);
}

void OpenGLDisplay::drawHLine(int x, int y, int length, int r, int g, int b, int a)
{
    drawLine(x, y, x + length, y, r, g, b, a);
}

void OpenGLDisplay::drawLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a)
{
    if (!ready)
        return;
    // Through pixel centres, so that a line at x lights column x.
    const double centre = 0.5;
    glBegin(GL_LINES);
    glColor4ub(component(r), component(g), component(b), component(a));
    glVertex3f(planeX(x1 + centre), planeY(y1 + centre), kPlaneZ);
    glColor4ub(component(r), component(g), component(b), component(a));
    glVertex3f(planeX(x2 + centre), planeY(y2 + centre), kPlaneZ);
    glEnd();
}

void OpenGLDisplay::fillRect(int x, int y, int w, int h, int r, int g, int b, int a)
{
    if (!ready)
        return;
    const GLubyte red = component(r);
    const GLubyte green = component(g);
    const GLubyte blue = component(b);
    const GLubyte alpha = component(a);
    glBegin(GL_QUADS);
    glColor4ub(red, green, blue, alpha);
    // Corners lie on pixel edges, without the half-pixel shift of drawLine: a pixel fills when its
    // centre is inside, so x = 10 and w = 5 fill columns 10 to 14 at scale 1.
    glVertex3f(planeX(x), planeY(y), kPlaneZ);
    glColor4ub(red, green, blue, alpha);
    glVertex3f(planeX(x + w), planeY(y), kPlaneZ);
    glColor4ub(red, green, blue, alpha);
    glVertex3f(planeX(x + w), planeY(y + h), kPlaneZ);
    glColor4ub(red, green, blue, alpha);
    glVertex3f(planeX(x), planeY(y + h), kPlaneZ);
    glEnd();
}

int OpenGLDisplay::createTexture(SDL_Surface* surface)
{
    if (!surface || !ready || surface->w <= 0 || surface->h <= 0)
        return 0;
    SDL_Surface* prepared = prepareSurface(surface);
    if (!prepared) {
        maintLog(Error, "%s", kConvertFailedMessage);
        return 0;
    }
    TextureInfo info;
    {
        SurfaceLock lock(prepared);
        auto pixelAt = [prepared](int x, int y, GLubyte* rgba) {
            SDL_GetRGBA(readPixel(prepared, x, y), prepared->format, &rgba[0], &rgba[1], &rgba[2],
                        &rgba[3]);
        };
        // The surface's own size goes in as the display size, so tiles of an enlarged copy still
        // come out in the units drawShifted uses. The enclosing block releases the lock before
        // prepared is freed.
        info = cutIntoTiles(pixelAt, prepared->w, prepared->h, surface->w, surface->h);
    }
    SDL_FreeSurface(prepared);
    info.edgeColour = averageEdgeColour(surface);
    return registerTexture(std::move(info), surface->w, surface->h);
}

int OpenGLDisplay::createTextureFromPixels(const std::uint8_t* pixels, int width, int height)
{
    if (!pixels || !ready || width <= 0 || height <= 0)
        return 0;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    auto pixelAt = [pixels, rowBytes](int x, int y, GLubyte* rgba) {
        std::memcpy(rgba, pixels + y * rowBytes + static_cast<std::size_t>(x) * 4, 4);
    };
    // Nothing is enlarged here, so both sizes agree. The caller's pixels are read only during this
    // method and may be released afterwards.
    TextureInfo info = cutIntoTiles(pixelAt, width, height, width, height);
    info.edgeColour = edgeColourOf(pixels, width, height);
    return registerTexture(std::move(info), width, height);
}

int OpenGLDisplay::registerTexture(TextureInfo info, int displayWidth, int displayHeight)
{
    const int id = addTexture(displayWidth, displayHeight);
    // The same id keys the display's size entry and the tiles, so both must be made and removed
    // together, as freeTexture does.
    textureTable()[id] = std::move(info);
    checkGLError(__LINE__);
    return id;
}

int OpenGLDisplay::loadTextureFile(const std::string& name)
{
    return textureFromImageFile(name);
}

void OpenGLDisplay::freeTexture(int textureId)
{
    auto found = textureTable().find(textureId);
    if (found == textureTable().end())
        return;
    for (const Tile& tile : found->second.tiles) {
        if (!tile.glTexture)
            continue;
        // GL may hand a deleted name out again, and bindTexture would then take the new texture
        // for the one already bound.
        if (tile.glTexture == lastBoundTexture)
            lastBoundTexture = 0;
        glDeleteTextures(1, &tile.glTexture);
    }
    textureTable().erase(found);
    removeTexture(textureId);
}

const OpenGLDisplay::TextureInfo* OpenGLDisplay::findTexture(int textureId)
{
    auto found = textureTable().find(textureId);
    // The pointer leads into the map: adding other textures leaves it valid, while freeing this
    // one or destroying a display does not.
    return found == textureTable().end() ? nullptr : &found->second;
}
