#pragma once

#include "Core/Loop/WorkerPool.h"
#include "Core/Loop/Clock.h"
#include "Core/Loop/FrameWait.h"
#include "Core/MaintLog.h"
#include "Core/Loop/QuitRequest.h"
#include "Core/Loop/ZK_Game.h"
#include "Graphics/SDLDisplay.h"
#include "UI/KeyListener.h"
#include "UI/MouseListener.h"
#include "UI/UIContext.h"
#include "UI/Container.h"
#include "UI/UISystem.h"
#include "UI/UIThing.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace testing_support {

/// An SDL display that keeps what the player sees: lastFrame starts black
/// and takes the damaged rectangles of every present (the whole buffer on a
/// flip), so tests can look at the screen as well as at what stays in the
/// buffer, and at what each present put there.
class RecordingDisplay : public SDLDisplay {
public:
    RecordingDisplay(int width, int height, int bpp) : SDLDisplay(width, height, bpp, 0)
    {
        lastFrame = SDL_ConvertSurface(surface(), surface()->format, SDL_SWSURFACE);
        blankScreen();
    }
    ~RecordingDisplay() override
    {
        if (lastFrame)
            SDL_FreeSurface(lastFrame);
        if (wholeFrame)
            SDL_FreeSurface(wholeFrame);
    }

    void flip() override
    {
        SDL_BlitSurface(surface(), nullptr, lastFrame, nullptr);
        ++flips;
        SDLDisplay::flip();
    }

    void present(const std::vector<Rect>& damage) override
    {
        presented = damage;
        presentedArea = 0;
        for (const Rect& r : damage) {
            const Rect device = mapping().toDevice(r);
            SDL_Rect area = {static_cast<Sint16>(device.x), static_cast<Sint16>(device.y),
                             static_cast<Uint16>(device.w), static_cast<Uint16>(device.h)};
            SDL_Rect at = area;
            SDL_BlitSurface(surface(), &area, lastFrame, &at);
            presentedArea += static_cast<long long>(r.w) * r.h;
        }
        if (keepWholeFrames) {
            if (!wholeFrame)
                wholeFrame = SDL_ConvertSurface(surface(), surface()->format, SDL_SWSURFACE);
            SDL_BlitSurface(surface(), nullptr, wholeFrame, nullptr);
        }
        ++flips;
        SDLDisplay::present(damage);
    }

    /// A window of a new size shows a black screen of that size until the
    /// next present; the whole frame kept before is dropped.
    bool resizeWindow(int windowWidth, int windowHeight) override
    {
        const bool resized = SDLDisplay::resizeWindow(windowWidth, windowHeight);
        fitFramesToScreen();
        return resized;
    }

    /// A new video mode shows a black screen of its size until the next
    /// present.
    bool setWindowed(bool windowed) override
    {
        const bool switched = SDLDisplay::setWindowed(windowed);
        fitFramesToScreen();
        return switched;
    }

    /// The player's screen goes black, as before the first frame.
    void blankScreen() { SDL_FillRect(lastFrame, nullptr, 0); }

    /// The frames kept are made anew at the screen's size and black.
    void fitFramesToScreen()
    {
        if (lastFrame->w != surface()->w || lastFrame->h != surface()->h ||
            lastFrame->format->BitsPerPixel != surface()->format->BitsPerPixel) {
            SDL_FreeSurface(lastFrame);
            lastFrame = SDL_ConvertSurface(surface(), surface()->format, SDL_SWSURFACE);
            if (wholeFrame)
                SDL_FreeSurface(wholeFrame);
            wholeFrame = nullptr;
        }
        blankScreen();
    }

    SDL_Surface* lastFrame = nullptr;
    /// Presents and flips.
    int flips = 0;
    /// The rectangles of the last present and the pixels they cover.
    std::vector<Rect> presented;
    long long presentedArea = 0;
    /// While keepWholeFrames is set, wholeFrame takes the whole buffer at
    /// every present: what presenting the whole frame would have shown.
    bool keepWholeFrames = false;
    SDL_Surface* wholeFrame = nullptr;
};

/// The colour at (x, y) of surface as 0xRRGGBB.
inline std::uint32_t colourAt(SDL_Surface* surface, int x, int y)
{
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 pixel = 0;
    switch (surface->format->BytesPerPixel) {
    case 1: pixel = row[x]; break;
    case 2: pixel = reinterpret_cast<const Uint16*>(row)[x]; break;
    case 3: {
        const Uint8* at = row + 3 * x;
        pixel = SDL_BYTEORDER == SDL_LIL_ENDIAN ? at[0] | Uint32(at[1]) << 8 | Uint32(at[2]) << 16
                                                : Uint32(at[0]) << 16 | Uint32(at[1]) << 8 | at[2];
        break;
    }
    case 4: pixel = reinterpret_cast<const Uint32*>(row)[x]; break;
    default: break;
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

/// Records what the widgets it listens to handle, one line per event:
/// "pressed:btn_Ok@115,115" and so on.
class EventTrace : public MouseListener, public KeyListener {
public:
    void listenTo(UIThing& widget)
    {
        widget.addMouseListener(this);
        widget.addKeyListener(this);
    }
    std::string str() const { return out.str(); }
    void clear() { out.str(""); }

    // MouseListener
    void mousePressed(const MouseEvent& e) override { record("pressed", e, true); }
    void mouseReleased(const MouseEvent& e) override { record("released", e, true); }
    void mouseClicked(const MouseEvent& e) override { record("clicked", e, true); }
    void mouseDoubleClicked(const MouseEvent& e) override { record("doubleClicked", e, true); }
    void mouseMoved(const MouseEvent& e) override { record("moved", e, true); }
    void mouseEntered(const MouseEvent& e) override { record("entered", e, false); }
    void mouseExited(const MouseEvent& e) override { record("exited", e, false); }

    // KeyListener
    void keyPressed(const KeyEvent& e) override { recordKey("keyPressed", e); }
    void keyReleased(const KeyEvent& e) override { recordKey("keyReleased", e); }

    std::ostringstream out;

private:
    void record(const char* what, const MouseEvent& e, bool withPosition)
    {
        out << what << ":" << (e.source ? e.source->name : "?");
        if (withPosition)
            out << "@" << e.x << "," << e.y;
        out << "\n";
    }
    void recordKey(const char* what, const KeyEvent& e)
    {
        out << what << ":" << (e.source ? e.source->name : "?") << " key=" << e.key
            << " raw=" << e.rawKey << "\n";
    }
};

/// A leaf that fills its rectangle with one colour when drawn and counts its
/// draws; focus changes go to an optional trace.
class ColourBox : public UIThing {
public:
    ColourBox(const std::string& boxName, Rect area, std::uint32_t rgb = 0xffffff,
              bool focusable = true)
        : colour(rgb), focusable_(focusable)
    {
        name = boxName;
        rect = area;
    }

    void draw(Display& display) override
    {
        ++draws;
        const Rect at = getAbsoluteRect();
        // Through the display, so that a scaled window shows it at device size.
        if (at.w > 0 && at.h > 0)
            display.fillRect(at.x, at.y, at.w - 1, at.h - 1, (colour >> 16) & 0xff, (colour >> 8) & 0xff,
                             colour & 0xff, 255);
    }
    bool canFocus() const override { return focusable_; }
    void gainFocus() override
    {
        if (focusTrace)
            *focusTrace << "gain:" << name << "\n";
        UIThing::gainFocus();
    }
    void loseFocus() override
    {
        if (focusTrace)
            *focusTrace << "lose:" << name << "\n";
        UIThing::loseFocus();
    }

    std::uint32_t colour;
    int draws = 0;
    std::ostream* focusTrace = nullptr;

private:
    bool focusable_;
};

/// A container with a name and a rectangle.
inline void place(Container& container, const std::string& containerName, Rect area)
{
    container.name = containerName;
    container.rect = area;
}

/// The game object on the dummy video driver at 640 x 480 x 32 and its UI
/// system, made once per process and cleared between tests, with a recording
/// display and a clock the test drives. Input goes in as real SDL events through update(). The
/// frame loop does not block between frames (time is the test's), so modal
/// loops run frame after frame as their scripts drive them.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        zel::setMillisecondSource(&GameFixture::fakeClock);
        FrameWait::replace(&GameFixture::noWait);
        // Frames are counted here: what the workers were asked for in one
        // think tick arrives in the next.
        zel::WorkerPool::shared().setSettledDelivery(true);
        if (!ZK_Game::instance()) {
            MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal;
            ASSERT_TRUE(ZK_Game::initialize(640, 480, 32, Display::kSDLDisplayType, 0));
            // The factory's display stays alive beside the recording one.
            factoryDisplay() = ZK_Game::instance()->display;
            recorder() = new RecordingDisplay(640, 480, 32);
            Display::current = recorder();
            ZK_Game::instance()->display = recorder();
            root() = new UISystem(ZK_Game::instance(), recorder());
        }
        game = ZK_Game::instance();
        game->setFrameClient(root());
        display = recorder();
        ASSERT_TRUE(display->ready);
        reset();
    }

    void TearDown() override
    {
        reset();
        zel::setMillisecondSource(nullptr);
        FrameWait::replace(nullptr);
    }

    void reset()
    {
        drainEvents();
        UISystem& ui = *root();
        ui.screens.closeAll();
        ui.children.clear();
        ModalStack none;
        ui.swapModals(none);
        ui.focusHandler.reset();
        ui.keyListeners.clear();
        ui.mouseListeners.clear();
        ui.setCarriedImage(0);
        UIThing::hoveredWidget = nullptr;
        game->drawListener = nullptr;
        game->closeListener = nullptr;
        QuitRequest::clear();
        for (int button = 0; button < ZK_Game::kMouseButtons; ++button)
            game->setMouseButtonState(button, 0);
        SDL_FillRect(display->surface(), nullptr, 0);
        display->blankScreen();
        ui.forgetPresented();
        useAssets(nullptr);
    }

    static void drainEvents()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    }

    /// buttons: the buttons held during the motion, as SDL's button mask.
    static void pushMotion(int x, int y, int xrel = 0, int yrel = 0, Uint8 buttons = 0)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.state = buttons;
        event.motion.x = static_cast<Uint16>(x);
        event.motion.y = static_cast<Uint16>(y);
        event.motion.xrel = static_cast<Sint16>(xrel);
        event.motion.yrel = static_cast<Sint16>(yrel);
        SDL_PushEvent(&event);
    }
    static void pushButton(bool down, int x, int y, int button = SDL_BUTTON_LEFT)
    {
        SDL_Event event = {};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = static_cast<Uint8>(button);
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
        SDL_PushEvent(&event);
    }
    static void pushClick(int x, int y)
    {
        pushButton(true, x, y);
        pushButton(false, x, y);
    }
    static void pushKey(bool down, SDLKey key, SDLMod mod = KMOD_NONE)
    {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }
    /// Puts SDL's pointer at (x, y), as the window system would; SDL queues
    /// the matching motion event.
    static void warpPointer(int x, int y) { SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y)); }

    /// The colour at (x, y) of the buffer that stays between frames.
    std::uint32_t bufferAt(int x, int y) const { return colourAt(display->surface(), x, y); }
    /// The colour at (x, y) of the frame flipped last.
    std::uint32_t frameAt(int x, int y) const { return colourAt(display->lastFrame, x, y); }

    static std::uint32_t now;
    static std::uint32_t fakeClock() { return now; }
    static void noWait(int /*timeoutMs*/) {}

    /// The game object's services, as start-up hands them to the UI.
    UIContext uiContext() const { return UIContext{game->assets, root(), game->display}; }
    /// The root of the widget tree, the game object's frame client.
    static UISystem& ui() { return *root(); }
    /// Makes assets the game object's asset manager and the UI system's, as
    /// start-up does; null takes it away again.
    void useAssets(AssetManager* assets)
    {
        game->assets = assets;
        root()->setContext(UIContext{assets, root(), game->display});
    }

    /// The display the game's factory made, alive beside the recording one:
    /// a second real display, for what must stay on the display it was made on.
    static Display& factoryDisplayOf() { return *factoryDisplay(); }

    ZK_Game* game = nullptr;
    RecordingDisplay* display = nullptr;

private:
    static Display*& factoryDisplay()
    {
        static Display* kept = nullptr;
        return kept;
    }
    static RecordingDisplay*& recorder()
    {
        static RecordingDisplay* kept = nullptr;
        return kept;
    }
    static UISystem*& root()
    {
        static UISystem* kept = nullptr;
        return kept;
    }
};

inline std::uint32_t GameFixture::now = 100000;

} // namespace testing_support
