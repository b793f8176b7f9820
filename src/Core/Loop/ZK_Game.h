#pragma once

#include "Core/Noncopyable.h"
#include "Core/Point.h"
#include "Core/Loop/FrameClient.h"
#include "Core/Loop/ThinkScheduler.h"
#include "Core/Loop/TimerListener.h"

#include <SDL.h>

#include <climits>
#include <cstdint>
#include <string>

class AssetManager;
class CloseListener;
class Display;
class DrawListener;
struct Timer;

/// The single game object: the display, the keyboard and mouse state, the
/// window caption and the think timer. Its frame loop, run, runs frames for
/// its frame client (the UI system, which whoever builds it hands in) for
/// the life of the program and is never re-entered. It knows nothing of
/// widgets. It is never destroyed.
class ZK_Game : public TimerListener, private zel::Noncopyable {
public:
    static constexpr int kThinkTimerId = 1001;
    static constexpr int kThinkInterval = 33;

    /// Starts SDL (a failure is Fatal and ends the process), installs the
    /// signal handlers of QuitRequest, gives the window the icon
    /// (when one is given; SDL takes it only before the video mode is set),
    /// seeds rand, creates the display (1 = SDL, 2 = OpenGL) and the game
    /// object, which becomes the instance and keeps the icon. The game
    /// object is created whatever display the factory returned, also one
    /// whose video mode could not be set. Widens the log mask to Inform,
    /// Warning, Error and Fatal unless all four are already set.
    /// The display shows the logical plane of width x height in a window of
    /// windowWidth x windowHeight (see Display::create).
    static bool initialize(int width, int height, int bpp, int displayType, std::uint32_t flags,
                           SDL_Surface* icon = nullptr, int windowWidth = 0, int windowHeight = 0);
    /// The game object, null before initialize.
    static ZK_Game* instance();

    /// Publishes itself as the instance, hides the system cursor (the frame
    /// client draws its own) and starts the think timer. There is no frame
    /// client yet.
    explicit ZK_Game(Display* display);
    ~ZK_Game() override;

    /// One frame, without waiting: draw, refreshInput, dispatchEvents, then
    /// every due timer (the think tick among them), then the close listener
    /// when the window system asked to close the window, then the frame
    /// client's frameEnded (for the UI system: the top screen's frame hook
    /// and the pushes and pops asked for, see ScreenStack::frameEnded).
    void update();
    /// The frame loop: tells the frame client it starts (the UI system
    /// applies the screen requests made before it), then runs frames while
    /// the client has work (screens) and no stop is requested
    /// (QuitRequest). Between two frames it waits until a frame has
    /// something to do (waitForWork). The screens left when it returns stay
    /// on the stack. Called again while it runs, it logs an Error and
    /// returns at once: a question is a screen, not a loop of its own.
    void run();
    /// True while run runs.
    bool running() const { return running_; }
    /// Returns at once when a widget or the pointer needs drawing or an SDL
    /// event is queued (also one pushed from code); otherwise blocks until
    /// input arrives, the next timer falls due, a signal arrives or
    /// FrameWait::wake is called. While a key is held it wakes often enough
    /// for the key repeat.
    void waitForWork();
    /// The draw listener's beforeDraw, the frame client's render (which
    /// presents what changed), the draw listener's afterDraw.
    void draw();
    /// Pumps SDL's events and reads the key state and the mouse position,
    /// mapped into the logical plane.
    void refreshInput();
    /// Routes every queued key, pointer motion and button event to the frame
    /// client (refreshInput pumps them from the window system first). A
    /// button release whose press was seen is marked as a click; the
    /// window's close request becomes a QuitRequest close request. The pointer leaving or entering the window
    /// sets pointerInWindow; the window losing the keyboard focus or being
    /// minimized counts in focusLosses; a resized window gets its new size
    /// on the display and the event goes to the frame client, which
    /// repaints; other window events are ignored.
    void dispatchEvents();

    /// Keypad digits become '0'...'9' and keypad Enter Return; every other
    /// code passes unchanged. Only the low 16 bits are looked at.
    static std::uint16_t translateKey(int key);

    bool isKeyDown(int key) const;
    /// 1 while a press of button is seen and not yet released, else 0.
    int mouseButtonState(int button) const;
    void setMouseButtonState(int button, int value);
    zel::Point mousePosition() const;

    /// Stores the caption and icon, then applies them.
    void setCaption(const std::string& caption, SDL_Surface* icon);
    /// Sets the window title (when the caption is not empty) and icon (when
    /// set). Needed again after every change of video mode.
    void applyCaption();

    // TimerListener
    /// The think timer: runs one think tick, then re-arms itself with 33 ms
    /// less the tick's own duration, so a slow tick delays the next one
    /// instead of being caught up. Ticks in which no delegate is due pass
    /// without waking the game: the timer is armed for the next tick with a
    /// delegate due (33 ms per tick, less the duration), and with none due it
    /// waits until one is scheduled. Other timers are ignored.
    void onTimer(Timer* timer) override;

    /// What the frames are run for; null (the default) runs empty frames
    /// and makes run return at once. Not owned: a client that goes away
    /// first sets it back to null.
    void setFrameClient(FrameClient* client) { client_ = client; }
    FrameClient* frameClient() const { return client_; }

    static constexpr int kMouseButtons = 8;

    /// Not owned; never freed.
    Display* display = nullptr;
    /// Set by start-up; null until then.
    AssetManager* assets = nullptr;
    int numKeys = 0;
    /// SDL's own key-state array, one byte per key code.
    Uint8* keys = nullptr;
    int mouseButtons[kMouseButtons] = {};
    /// The pointer in the logical plane.
    int mouseX = 0;
    int mouseY = 0;
    /// The pointer on the window, in device pixels.
    int mouseDeviceX = 0;
    int mouseDeviceY = 0;
    /// Always the largest finite float.
    float mouseZ = 0;
    /// Modifier state of the most recent key event.
    std::uint16_t modifiers = 0;
    /// False while the pointer is outside the window, where no cursor is
    /// drawn.
    bool pointerInWindow = true;
    /// How often the window lost the keyboard focus or was minimized since
    /// the start; a game compares it with the count it saw last.
    std::uint32_t focusLosses = 0;
    /// Optional, not owned.
    DrawListener* drawListener = nullptr;
    /// Asked when the window system wants the window closed; optional, not
    /// owned. Without one the request is dropped.
    CloseListener* closeListener = nullptr;
    /// The pending think timer; null while no delegate is scheduled.
    Timer* thinkTimer = nullptr;
    /// Empty: the caption is left alone.
    std::string caption;
    /// Null: the icon is left alone. Not owned.
    SDL_Surface* icon = nullptr;

private:
    /// Counts the think ticks that pass while none runs and arms the think
    /// timer for a delegate scheduled from outside a tick.
    class Pacer : public ThinkPacer {
    public:
        explicit Pacer(ZK_Game& game) : game_(game) {}
        int currentTick(int counted) const override;
        void scheduledFor(int tick) override;

    private:
        ZK_Game& game_;
    };

    void startThinkTimer(int interval);
    /// Arms the think timer for tick, counted from the last tick that ran.
    void armThinkTimerFor(int tick, int elapsed);
    /// Logs a think tick that took its whole interval or longer, at most once
    /// a minute: a busy machine would otherwise fill the log.
    void reportSlowTick(int elapsed);
    /// A key that repeats while held is down.
    bool anyKeyHeld() const;

    Pacer pacer_{*this};
    /// Not owned; see setFrameClient.
    FrameClient* client_ = nullptr;
    bool running_ = false;
    /// When the last think tick started, and its number.
    std::uint32_t lastTickAt_ = 0;
    int lastTickNumber_ = 0;
    /// The tick the pending think timer runs; kNoTick while none is armed.
    int armedTick_ = 0;
    static constexpr int kNoTick = INT_MAX;
    static constexpr std::uint32_t kSlowTickReportInterval = 60000;
    bool slowTickReported_ = false;
    std::uint32_t lastSlowTickReport_ = 0;
};
