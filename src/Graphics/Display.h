#pragma once

#include "Graphics/Rect.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/// One registry entry: the texture shared under a name and how many users
/// hold it.
struct TextureRef {
    int textureId = 0;
    int count = 0;
};

/// Size of a texture as it is drawn, in units of the logical plane.
struct TextureSize {
    int width = 0;
    int height = 0;
};

/// The engine's drawing surface: the window's video mode, the texture
/// table, a stack of clip rectangles and the drawing operations. There is
/// one display at a time; whoever needs it is handed it (a constructor
/// argument, the paint context of draw).
///
/// The texture table is kept here for every implementation: it issues the
/// texture ids (process-wide, never 0; 0 means none), knows the size each
/// live texture is drawn at, and registers textures shared by name with a
/// count of their users. An implementation keeps only the pixels behind
/// each id: it makes them in createTexture, taking the id from addTexture,
/// and drops them in freeTexture, giving the id back with removeTexture.
///
/// The virtual operations are declared in their fixed slot order; new ones
/// go after them.
class Display {
public:
    static constexpr int kSDLDisplayType = 1;
    static constexpr int kOpenGLDisplayType = 2;

    /// Writes the video capabilities at Inform, builds the display of the
    /// given type (1 = SDL, 2 = OpenGL) and makes it current. Null for a
    /// type that has no display; the current display is then left as it
    /// was.
    static Display* create(int width, int height, int bpp, int type, std::uint32_t flags);

    /// The one display; set by create, cleared when that display is destroyed.
    /// Only for program start-up and test fixtures: everything else is
    /// handed its display.
    static Display* current;

    /// Writes "not all textures released" and one "++++ name" line per
    /// name still registered.
    virtual ~Display();

    virtual void clear() = 0;
    virtual void flip() = 0;
    virtual void draw(int textureId, int x, int y) = 0;
    virtual void drawScaled(int textureId, const Rect& rect) = 0;
    /// The surface that drawing goes to.
    virtual SDL_Surface* surface();
    /// Switches between a window and full screen; false when not done.
    virtual bool setWindowed(bool windowed);
    virtual bool isWindowed();
    virtual void setClipRect(int x, int y, int w, int h) = 0;
    virtual void drawVLine(int x, int y, int length, int r, int g, int b, int a) = 0;
    virtual void drawHLine(int x, int y, int length, int r, int g, int b, int a) = 0;
    /// Fills (x, y) to (x + w, y + h), both corners included.
    virtual void fillRect(int x, int y, int w, int h, int r, int g, int b, int a) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a) = 0;
    /// Makes a texture from a copy of surface, which stays the caller's,
    /// under an id from addTexture. 0 on failure.
    virtual int createTexture(SDL_Surface* surface) = 0;
    /// Loads a texture from the named image resource; 0 on failure.
    virtual int loadTextureFile(const std::string& name) = 0;
    /// Drops the pixels of a texture and its id (removeTexture).
    virtual void freeTexture(int textureId) = 0;
    /// Puts the frame drawn so far on the screen, where damage lists the
    /// rectangles that changed since the last present. Counts the frame and
    /// its pixels. This base presents the whole frame with flip.
    virtual void present(const std::vector<Rect>& damage);
    /// True when what was drawn stays in the buffer from one frame to the
    /// next, so that a frame may repaint only what changed. False when
    /// every presented frame must be drawn whole (a swapped GL buffer).
    virtual bool keepsFrame() const;

    /// Makes a texture from pixels drawn at density source pixels per unit
    /// of the logical plane (2 for a picture made at twice the plane's
    /// size): the texture is drawn at the surface's size divided by density,
    /// rounded, and textureSize gives that size. A density of 0 or below
    /// counts as 1. 0 on failure.
    int createTexture(SDL_Surface* surface, double density);
    /// Source pixels per logical unit of a live texture; 1 for an unknown id.
    double textureDensity(int textureId) const;
    /// Device pixels per logical unit: the window shows the 640 x 480
    /// logical plane at this scale. 1 here.
    virtual double scale() const;

    /// The texture registered under name, loaded on first use; each call
    /// counts one more user. A failed load stays registered with id 0.
    int loadTexture(const std::string& name);
    /// The texture registered under name, made from surface when the name
    /// is new (the surface is not looked at otherwise and stays the
    /// caller's). An empty name becomes "Prepared001", "Prepared002", ...
    int prepareTexture(SDL_Surface* surface, const std::string& name, double density = 1.0);
    /// Counts one user less; the last release frees the texture and drops
    /// its name. Ids that are not registered, 0 among them, are ignored.
    void releaseTexture(int textureId);

    /// The size a live texture is drawn at; 0 x 0 for an id this display
    /// does not hold, 0 among them.
    TextureSize textureSize(int textureId) const;
    /// Whether the id names a live texture of this display.
    bool hasTexture(int textureId) const;
    /// Live textures, named or not.
    std::size_t textureCount() const;
    /// The name a live texture is registered under; empty for an unnamed
    /// texture or an unknown id.
    std::string textureName(int textureId) const;
    /// How many users hold the texture registered under name; 0 when the
    /// name is not registered. A failed load stays registered and counts.
    int textureUsers(const std::string& name) const;
    /// Names registered, failed loads among them.
    std::size_t registeredNameCount() const;

    /// Pushes the part of rect that lies within the clip on top of the
    /// stack, and clips to it.
    void pushClipRect(const Rect& rect);
    /// Removes the top of the clip stack, never the whole-screen bottom
    /// entry, and clips to the new top.
    void popClipRect();

    /// A blank 32-bit software surface with the colour masks of
    /// formatSource (of the screen when null), keyed with magenta. Null,
    /// with an Error line, when SDL cannot make it.
    SDL_Surface* createSurface(int width, int height, SDL_Surface* formatSource = nullptr) const;

    SDL_Surface* screen = nullptr;
    int width = 0;
    int height = 0;
    std::uint32_t flags = 0;
    int bpp = 0;
    /// The bottom entry, the whole screen, is pushed at construction.
    std::vector<Rect> clipStack;
    /// The video mode was set.
    bool ready = false;
    int type = 0;
    /// Frames presented and the pixels they put on the screen (a whole
    /// frame counts all of them), since the display was made.
    long long presentedFrames = 0;
    long long presentedPixels = 0;

protected:
    Display() = default;
    /// Counts one presented frame of the given pixels.
    void countPresent(long long pixels);
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// Decodes the named image and makes a texture of it with createTexture;
    /// 0, with an Error line, when the image cannot be loaded. What both
    /// displays' loadTextureFile do.
    int textureFromImageFile(const std::string& name);

    /// Issues the id of a new texture drawn at width x height; the
    /// implementation keeps its pixels under that id.
    int addTexture(int width, int height);
    /// Forgets the id and the size of a texture whose pixels were dropped.
    void removeTexture(int textureId);

private:
    /// One live texture.
    struct TextureRecord {
        TextureSize size;
        double density = 1.0;
        /// Empty while the texture is not registered under a name.
        std::string name;
    };

    /// Registers a new texture under name with one user.
    void registerName(const std::string& name, int textureId);

    std::map<std::string, TextureRef> texturesByName;
    std::map<int, TextureRecord> textures;
};
