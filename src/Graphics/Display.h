#pragma once

#include "Graphics/PlaneMapping.h"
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

    /// windowWidth for create: the first window is the largest whole
    /// multiple of the plane that fits the screen (firstWindowSize).
    static constexpr int kFitScreen = -1;
    /// A first window takes about this share of the screen per axis,
    /// leaving room for the window frame and panels...
    static constexpr double kFirstWindowShare = 0.85;
    /// ...give or take this many pixels, so that 1280 x 960 is the first
    /// window on a 1920 x 1080 screen.
    static constexpr int kFirstWindowSlack = 64;

    /// Writes the video capabilities at Inform, builds the display of the
    /// given type (1 = SDL, 2 = OpenGL) and makes it current. width x height
    /// is the logical plane every drawing operation takes coordinates in;
    /// the window is windowWidth x windowHeight (clamped to the screen),
    /// the plane's own size when windowWidth is 0, or the first window of
    /// firstWindowSize for kFitScreen. Null for a type that has no display;
    /// the current display is then left as it was.
    static Display* create(int width, int height, int bpp, int type, std::uint32_t flags,
                           int windowWidth = 0, int windowHeight = 0);
    /// The largest whole multiple of the plane within kFirstWindowShare of
    /// a screen of screenWidth x screenHeight, plus kFirstWindowSlack; the plane itself when no
    /// larger multiple fits or the screen size is unknown (0).
    static Rect firstWindowSize(int planeWidth, int planeHeight, int screenWidth, int screenHeight);
    /// A wanted window size clamped to the screen (a screen of 0 x 0 is
    /// unknown and clamps nothing) and to at least 1 x 1.
    static Rect clampedWindowSize(int wantedWidth, int wantedHeight, int screenWidth, int screenHeight);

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

    /// draw, moved on the window by (deviceDx, deviceDy) device pixels,
    /// less than one logical unit: what follows the pointer sits on its
    /// exact device pixel. This base ignores the shift.
    virtual void drawShifted(int textureId, int x, int y, int deviceDx, int deviceDy);

    /// Makes a texture from pixels drawn at density source pixels per unit
    /// of the logical plane (2 for a picture made at twice the plane's
    /// size): the texture is drawn at the surface's size divided by density,
    /// rounded, and textureSize gives that size. A density of 0 or below
    /// counts as 1. 0 on failure.
    int createTexture(SDL_Surface* surface, double density);
    /// Source pixels per logical unit of a live texture; 1 for an unknown id.
    double textureDensity(int textureId) const;
    /// Device pixels per logical unit: the window shows the logical plane
    /// at this scale (see mapping).
    virtual double scale() const;
    /// How the logical plane lies on the window now.
    const PlaneMapping& mapping() const { return mapping_; }
    /// Gives the margins the average colour along the edges of a texture
    /// (the background picture of the screen shown), so that the picture
    /// seems to reach the window's edges. This base, which keeps no pixels
    /// it can read, leaves the colour as it is.
    virtual void matchMarginsTo(int textureId);
    /// Gives the window a new size (the window system resized it), keeping
    /// the textures; the plane is mapped anew and the next frame must be
    /// drawn whole. False when the display cannot resize (full screen, no
    /// window) or the mode could not be set.
    virtual bool resizeWindow(int windowWidth, int windowHeight);
    /// The colour the window shows around the plane, chosen by whoever
    /// shows a screen to match its background. Opaque black at first.
    void setMarginColour(Uint8 red, Uint8 green, Uint8 blue);
    SDL_Color marginColour() const { return marginColour_; }
    /// The icon set on the window before every change of video mode; the
    /// surface stays the caller's and must outlive the display.
    void setWindowIcon(SDL_Surface* icon) { windowIcon_ = icon; }
    /// The size of the window in windowed mode, kept while full screen.
    int windowedWidth() const { return windowedWidth_; }
    int windowedHeight() const { return windowedHeight_; }
    /// The screen's size before the first video mode was set; 0 when SDL
    /// did not say.
    int desktopWidth = 0;
    int desktopHeight = 0;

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
    /// Maps the plane onto a window of deviceWidth x deviceHeight; the
    /// margins are due to be painted.
    void mapOnto(int deviceWidth, int deviceHeight);
    /// Reads the screen's size into desktopWidth and desktopHeight while no
    /// mode of this display is set (SDL gives the current mode after).
    void readDesktopSize();
    /// Sets the window icon, when there is one, before a mode is set.
    void applyWindowIcon() const;
    /// The margins have not been painted in their colour since the plane
    /// was mapped or the colour changed.
    bool marginsPending = true;
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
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
    PlaneMapping mapping_;
    SDL_Color marginColour_ = {0, 0, 0, 0};
    SDL_Surface* windowIcon_ = nullptr;
};
