/*
 * Drives the program's frames and its think ticks. Each update draws, reads input, passes events
 * to the frame client and polls the timers; run repeats it and sleeps in waitForWork while nothing
 * is pending. The think timer is a one-shot timer, armed anew for the next tick that has a
 * delegate due. lastTickAt_, lastTickNumber_ and armedTick_ describe that schedule, and the pacer
 * reads them to turn clock time into tick numbers between ticks.
 */
#include "Core/Loop/ZK_Game.h"

#include "Core/Loop/Clock.h"
#include "Core/Loop/CloseListener.h"
#include "Core/Loop/DrawListener.h"
#include "Core/Loop/FrameWait.h"
#include "Core/FunctionTrace.h"
#include "Core/MaintLog.h"
#include "Core/Loop/QuitRequest.h"
#include "Core/Loop/ThinkScheduler.h"
#include "Core/Loop/Timer.h"
#include "Graphics/Display.h"
#include "Graphics/WindowExit.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <ctime>

namespace {

const char* const kInitializeTrace = "ZK_Game::initialize";
const char* const kConstructorTrace = "ZK_Game::ZK_Game";
const char* const kModeFormat = "Width: %d, Height: %d, Bpp: %d, Type: %s, Flags: 0x%08x";
const char* const kSDLTypeName = "SDL";
const char* const kOpenGLTypeName = "OPENGL";
const char* const kSDLInitFailed = "SDL not inited: SDL_GetError() returns: ";
const char* const kThinkTimerName = "ThinkTimer";
const char* const kSlowTickFormat = "Think tick took %d ms";
const char* const kLoopReenteredMessage = "The frame loop was asked to run inside itself";

const int kStartUpMask = Inform | Warning | Error | Fatal;
const int kKeyRepeatDelay = 250;
const int kKeyRepeatInterval = 30;

const int kTranslatedReturn = 13;
/// The longest wait while a key is held: SDL makes the key repeat while it
/// pumps events.
const int kKeyHeldWaitMs = 5;

ZK_Game* gameInstance = nullptr;

// Guards the index into mouseButtons, since button numbers arrive from SDL events and from
// callers.
bool isButton(int button)
{
    return button >= 0 && button < ZK_Game::kMouseButtons;
}

} // namespace

bool ZK_Game::initialize(int width, int height, int bpp, int displayType, std::uint32_t flags, SDL_Surface* icon,
                         int windowWidth, int windowHeight)
{
    FunctionTrace trace(kInitializeTrace);

    MaintLog& log = gameLog();
    if ((log.mask & kStartUpMask) != kStartUpMask)
        log.mask = kStartUpMask;

    maintLog(Inform, kModeFormat, width, height, bpp,
             displayType == Display::kSDLDisplayType ? kSDLTypeName : kOpenGLTypeName,
             static_cast<unsigned>(flags));

    if (displayType == Display::kSDLDisplayType || displayType == Display::kOpenGLDisplayType) {
        // No SDL timer is used: the engine's own timers are polled by the
        // frame loop, so SDL's timer thread is not started.
        if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0)
            maintLog(Fatal, std::string(kSDLInitFailed) + SDL_GetError());
        std::atexit(SDL_Quit);
        zel::hideWindowWholeAtExit();
        QuitRequest::installSignalHandlers();
        if (icon)
            SDL_WM_SetIcon(icon, nullptr);
    }

    std::srand(static_cast<unsigned>(std::time(nullptr)));

    Display* display = Display::create(width, height, bpp, displayType, flags, windowWidth, windowHeight);
    if (display)
        display->setWindowIcon(icon);
    SDL_EnableKeyRepeat(kKeyRepeatDelay, kKeyRepeatInterval);
    // Key presses carry the character they type, for text entry.
    SDL_EnableUNICODE(1);
    // The constructor publishes the object through gameInstance, so the local pointer is needed
    // only to set the icon.
    ZK_Game* game = new ZK_Game(display);
    game->icon = icon;
    return true;
}

ZK_Game* ZK_Game::instance()
{
    return gameInstance;
}

ZK_Game::ZK_Game(Display* gameDisplay) : display(gameDisplay), mouseZ(FLT_MAX)
{
    FunctionTrace trace(kConstructorTrace);
    assets = nullptr;
    gameInstance = this;

    keys = SDL_GetKeyState(&numKeys);
    for (int& state : mouseButtons)
        state = 0;

    SDL_ShowCursor(0);
    ThinkScheduler& scheduler = ThinkScheduler::instance();
    lastTickAt_ = zel::milliseconds();
    lastTickNumber_ = scheduler.tickCount();
    // The first tick is armed whether or not a delegate waits. Delegates scheduled before the
    // pacer was set were announced to nobody; this tick runs those due in it and arms the timer
    // for the rest.
    armedTick_ = lastTickNumber_ + 1;
    startThinkTimer(kThinkInterval);
    scheduler.setPacer(&pacer_);
}

ZK_Game::~ZK_Game()
{
    // The scheduler outlives this object, and pacer_ is a member of it.
    ThinkScheduler::instance().setPacer(nullptr);
    // The queue still holds the record with this object as listener; the flag makes runTimers free
    // it without calling back.
    if (thinkTimer)
        thinkTimer->cancelled = true;
    if (gameInstance == this)
        gameInstance = nullptr;
}

void ZK_Game::startThinkTimer(int interval)
{
    thinkTimer = createTimer(kThinkTimerName, kThinkTimerId, interval, this, 0, false);
}

// Drawing comes first, so what input, timers and listeners change in this frame shows in the next
// one. refreshInput must precede dispatchEvents, which takes events from SDL's queue without
// pumping.
void ZK_Game::update()
{
    draw();
    refreshInput();
    dispatchEvents();
    runTimers();
    // The request is taken before the listener is checked, so without a listener it is used up
    // rather than kept for later.
    if (QuitRequest::takeCloseRequest() && closeListener)
        closeListener->closeRequested();
    if (client_)
        client_->frameEnded();
}

void ZK_Game::run()
{
    if (running_) {
        maintLog(Error, kLoopReenteredMessage);
        return;
    }
    running_ = true;
    if (client_)
        client_->loopStarting();
    while (client_ && client_->hasWork() && !QuitRequest::stopRequested()) {
        update();
        // The update may have removed the client, ended its work or brought a stop request;
        // checking again keeps the loop from sleeping with nothing left to do.
        if (!client_ || !client_->hasWork() || QuitRequest::stopRequested())
            break;
        waitForWork();
    }
    running_ = false;
}

void ZK_Game::waitForWork()
{
    if (display && client_ && client_->needsFrame(*display))
        return;
    // SDL_PeepEvents looks only at SDL's queue, so new input has to be pumped into it first.
    // Peeking leaves the event there for dispatchEvents.
    SDL_PumpEvents();
    SDL_Event queued;
    if (SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0)
        return;
    int timeout = millisecondsToNextTimer();
    // With a key held, no timer (-1) or one 20 ms away gives a wait of 5 ms; one 3 ms away keeps
    // its 3.
    if (anyKeyHeld() && (timeout < 0 || timeout > kKeyHeldWaitMs))
        timeout = kKeyHeldWaitMs;
    if (timeout == 0)
        return;
    FrameWait::block(timeout);
}

bool ZK_Game::anyKeyHeld() const
{
    // The lock and modifier keys do not repeat; SDL also reports a lock key
    // as held for as long as its lock is on.
    for (int key = 0; keys && key < numKeys; ++key)
        if (keys[key] != 0 && (key < SDLK_NUMLOCK || key > SDLK_COMPOSE))
            return true;
    return false;
}

void ZK_Game::draw()
{
    if (drawListener)
        drawListener->beforeDraw();
    if (display && client_)
        client_->render(*display);
    if (drawListener)
        drawListener->afterDraw();
}

void ZK_Game::refreshInput()
{
    SDL_PumpEvents();
    keys = SDL_GetKeyState(&numKeys);
    SDL_GetMouseState(&mouseDeviceX, &mouseDeviceY);
    mouseX = display ? display->mapping().logicalX(mouseDeviceX) : mouseDeviceX;
    mouseY = display ? display->mapping().logicalY(mouseDeviceY) : mouseDeviceY;
}

void ZK_Game::dispatchEvents()
{
    // refreshInput has just pumped; taking the queued events without pumping
    // again for each spares the window system's connection a round of reads.
    SDL_Event event;
    // Without a client the events are taken and dropped.
    FrameClient noClient;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0) {
        // Looked up anew for each event, because handling one may replace or clear the client.
        FrameClient& client = client_ ? *client_ : noClient;
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Kept for the mouse events that follow, which are passed on with the modifiers of the
            // last key event.
            modifiers = static_cast<std::uint16_t>(event.key.keysym.mod);
            client.inputEvent(event, translateKey(event.key.keysym.sym), modifiers, false);
            break;
        case SDL_MOUSEMOTION:
            client.inputEvent(event, 0, modifiers, false);
            break;
        case SDL_MOUSEBUTTONDOWN: {
            const int button = event.button.button;
            if (isButton(button))
                mouseButtons[button] = 1;
            client.inputEvent(event, 0, modifiers, false);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            const int button = event.button.button;
            // Decided before the client is called, while the button is cleared only afterwards, so
            // the client still sees it as down during the release. If setMouseButtonState has
            // changed the 1 in the meantime, the release is no click.
            const bool clicked = isButton(button) && mouseButtons[button] == 1;
            client.inputEvent(event, 0, modifiers, clicked);
            if (isButton(button))
                mouseButtons[button] = 0;
            break;
        }
        case SDL_ACTIVEEVENT:
            // The pointer leaving the window takes the drawn cursor with it.
            if (event.active.state & SDL_APPMOUSEFOCUS)
                pointerInWindow = event.active.gain != 0;
            // An event carrying both state bits counts once; losing only the mouse focus does not
            // count.
            if (!event.active.gain && (event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)))
                ++focusLosses;
            break;
        case SDL_QUIT:
            // Only noted here; update asks the close listener after the timers have run.
            QuitRequest::requestClose();
            break;
        case SDL_VIDEORESIZE:
            if (display && display->resizeWindow(event.resize.w, event.resize.h))
                client.inputEvent(event, 0, modifiers, false);
            break;
        default:
            // Keyboard focus and everything else.
            break;
        }
    }
}

std::uint16_t ZK_Game::translateKey(int key)
{
    const int code = key & 0xffff;
    // The keypad digit codes are consecutive, so SDLK_KP7 gives '0' + 7, which is '7'.
    if (code >= SDLK_KP0 && code <= SDLK_KP9)
        return static_cast<std::uint16_t>('0' + (code - SDLK_KP0));
    if (code == SDLK_KP_ENTER)
        return kTranslatedReturn;
    return static_cast<std::uint16_t>(code);
}

bool ZK_Game::isKeyDown(int key) const
{
    return keys && key >= 0 && key < numKeys && keys[key] != 0;
}

int ZK_Game::mouseButtonState(int button) const
{
    return isButton(button) ? mouseButtons[button] : 0;
}

void ZK_Game::setMouseButtonState(int button, int value)
{
    if (isButton(button))
        mouseButtons[button] = value;
}

zel::Point ZK_Game::mousePosition() const
{
    return zel::Point{mouseX, mouseY, mouseZ};
}

void ZK_Game::setCaption(const std::string& newCaption, SDL_Surface* newIcon)
{
    caption = newCaption;
    icon = newIcon;
    applyCaption();
}

void ZK_Game::applyCaption()
{
    if (!caption.empty())
        SDL_WM_SetCaption(caption.c_str(), caption.c_str());
    if (icon)
        SDL_WM_SetIcon(icon, nullptr);
    // Passed on even when null, unlike the call to SDL above.
    if (display)
        display->setWindowIcon(icon);
}

void ZK_Game::onTimer(Timer* timer)
{
    if (!timer || timer->id != kThinkTimerId)
        return;
    ThinkScheduler& scheduler = ThinkScheduler::instance();
    // tick() adds one before it runs, so the count is brought to just below the armed tick: after
    // tick 10 with 14 armed, it passes to 13 and 14 runs.
    if (armedTick_ != kNoTick)
        scheduler.passTo(armedTick_ - 1);
    const std::uint32_t start = zel::milliseconds();
    scheduler.tick();
    // The unsigned difference stays right when the millisecond clock wraps.
    const int elapsed = static_cast<int>(zel::milliseconds() - start);
    lastTickAt_ = start;
    lastTickNumber_ = scheduler.tickCount();
    // The record is one-shot and runTimers frees it after this callback, so the pointer must not
    // outlive the call.
    thinkTimer = nullptr;
    armedTick_ = kNoTick;
    // Delegates scheduled during the tick did not go through the pacer, so the next due tick is
    // looked up here. If there is none, the timer stays unarmed until scheduledFor is called.
    const int next = scheduler.nextBusyTick();
    if (next >= 0)
        armThinkTimerFor(next, elapsed);
}

// The delay counts from the start of the last tick. After tick 10 took 5 ms, arming tick 13 waits
// 3 * 33 - 5 = 94 ms; after a tick of 40 ms, the following one gets -7, raised to 1.
void ZK_Game::armThinkTimerFor(int tick, int elapsed)
{
    if (elapsed >= kThinkInterval)
        reportSlowTick(elapsed);
    armedTick_ = tick;
    // A tick that took its whole interval or more lets the next one fall due
    // at once instead of catching up; the delay never drops below 1 ms.
    startThinkTimer(std::max((tick - lastTickNumber_) * kThinkInterval - elapsed, 1));
}

void ZK_Game::reportSlowTick(int elapsed)
{
    const std::uint32_t now = zel::milliseconds();
    // The flag lets the first report through: lastSlowTickReport_ starts at 0, so a clock still
    // below 60000 would otherwise hold it back.
    if (slowTickReported_ && now - lastSlowTickReport_ < kSlowTickReportInterval)
        return;
    slowTickReported_ = true;
    lastSlowTickReport_ = now;
    maintLog(Warning, kSlowTickFormat, elapsed);
}

int ZK_Game::Pacer::currentTick(int counted) const
{
    const std::uint32_t since = zel::milliseconds() - game_.lastTickAt_;
    // If tick 10 started 100 ms ago, 100 / 33 adds 3 and the clock stands at tick 13. With tick 12
    // armed, the limit below makes it 11, because tick 12 has yet to run.
    const long long byClock = game_.lastTickNumber_ + static_cast<long long>(since / kThinkInterval);
    const long long limit = game_.armedTick_ == kNoTick ? byClock : game_.armedTick_ - 1LL;
    return static_cast<int>(std::max<long long>(counted, std::min(byClock, limit)));
}

void ZK_Game::Pacer::scheduledFor(int tick)
{
    // An armed tick at or before this one already suffices, since onTimer arms the next busy tick
    // after it. kNoTick is the largest int, so with no timer armed an earlier tick gets past this
    // check.
    if (tick >= game_.armedTick_)
        return;
    // The old record stays queued until it comes due; the flag keeps it from running a second tick
    // then.
    if (game_.thinkTimer)
        game_.thinkTimer->cancelled = true;
    // Due where the steady 33 ms of ticks from the last one would put it.
    const std::uint32_t due = game_.lastTickAt_ +
                              static_cast<std::uint32_t>((tick - game_.lastTickNumber_) * kThinkInterval);
    // With tick 10 started at 1000 and now at 1050, tick 12 is due at 1066, which leaves 16 ms. A
    // due time already past turns negative in the cast and is raised to 1 below.
    const int interval = static_cast<int>(due - zel::milliseconds());
    game_.armedTick_ = tick;
    game_.startThinkTimer(std::max(interval, 1));
}
