// What the player sees of the main menu, the Options dialog, a place game and
// a swap game after fixed scripts of clicks, compared pixel for pixel with
// reference screenshots kept beside this test. The screenshots are the screen
// as the presents left it, so a repaint or a present that leaves anything out
// shows here: each must also equal the whole frame in the buffer. Where a game
// deals its pieces (the board, the buckets) the deal follows the order of the
// pieces in memory, which differs from build to build, so there the
// screenshot is held to the whole frame only. The same scripts run in
// windows of one, two and three times the plane's size (640 x 480, 1280 x 960,
// 1920 x 1440), each with references of its own; the clicks land on the device
// pixel at the middle of the logical pixel the script names. Setting
// PIXAROON_RECORD_LOOKS to a folder writes the screenshots there instead of
// comparing them.

#include "game/app/ScreenFlow.h"
#include "game/library/PictureBrowserFactoryHelper.h"
#include "game/puzzle/GameDialog.h"
#include "game/puzzle/OnDeckFactoryHelper.h"

#include "Core/Loop/Clock.h"
#include "Core/Loop/DrawListener.h"
#include "GameDataFixture.h"
#include "ImageFiles.h"
#include "TestSupport.h"
#include "UI/IniDialogHelper.h"

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_support {
namespace {

const char* const kRecordVariable = "PIXAROON_RECORD_LOOKS";
const char* const kReferenceFolder = "tests/game/app/looks/";
const char* const kPlayScreen = "dlg_PlayScreen";
/// Game time that passes with every frame, a little more than a think tick.
const std::uint32_t kMillisecondsPerFrame = 40;
const unsigned kRandomSeed = 20261221;

std::int64_t calendarNow = 2000000;
int calendarStep = 1;

std::int64_t drivenCalendar()
{
    const std::int64_t value = calendarNow;
    calendarNow += calendarStep;
    return value;
}

/// One thing the player does: once the screen is in front and settleFrames
/// frames have passed there since the previous step, action runs.
struct Step {
    std::string screen;
    int settleFrames;
    std::function<void()> action;
};

/// After every frame: moves the test clock on and runs the next step when
/// its screen is in front and its frames have passed.
class LooksScript : public DrawListener {
public:
    static constexpr int kFrameLimit = 20000;

    LooksScript(UISystem& ui, std::uint32_t& clock, std::vector<Step> steps)
        : ui_(ui), clock_(clock), steps_(std::move(steps))
    {
    }

    void afterDraw() override
    {
        clock_ += kMillisecondsPerFrame;
        ++frames;
        if (next_ >= steps_.size()) {
            if (frames > kFrameLimit)
                walkOut();
            return;
        }
        if (screenInFront() != steps_[next_].screen) {
            framesOnScreen_ = 0;
            return;
        }
        if (++framesOnScreen_ < steps_[next_].settleFrames)
            return;
        framesOnScreen_ = 0;
        steps_[next_++].action();
        if (frames > kFrameLimit)
            walkOut();
    }

    std::string screenInFront() const
    {
        if (auto* dialog = dynamic_cast<IniBasedDialog*>(ui_.topModal()))
            return dialog->sectionName;
        if (!ui_.children.empty() && dynamic_cast<GameDialog*>(ui_.children.back()))
            return kPlayScreen;
        return "other";
    }

    bool finishedSteps() const { return next_ == steps_.size(); }

    int frames = 0;
    bool timedOut = false;

private:
    void walkOut()
    {
        timedOut = true;
        if (DialogBox* top = ui_.topModal())
            top->endModal(screenInFront() == "dlg_AreYouSure" || screenInFront() == "dlg_LeaveGame" ? 1 : -1);
    }

    UISystem& ui_;
    std::uint32_t& clock_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int framesOnScreen_ = 0;
};

/// The window's size in multiples of the logical plane.
class ScreenLooksTest : public GameDataFixture, public ::testing::WithParamInterface<int> {
protected:
    static constexpr int kPlaneWidth = 640;
    static constexpr int kPlaneHeight = 480;

    void SetUp() override
    {
        copyPicturePackages();
        GameDataFixture::SetUp();
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, &browserHelper);
        registerDialogHelper(OnDeckFactoryHelper::kTypeName, &bucketHelper);
        calendarStep = 1;
        zel::setCalendarSource(&drivenCalendar);
        std::srand(kRandomSeed);
        scale = GetParam();
        ASSERT_TRUE(display->resizeWindow(kPlaneWidth * scale, kPlaneHeight * scale));
        ASSERT_DOUBLE_EQ(display->scale(), scale);
    }

    void TearDown() override
    {
        display->resizeWindow(kPlaneWidth, kPlaneHeight);
        zel::setCalendarSource(nullptr);
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, nullptr);
        registerDialogHelper(OnDeckFactoryHelper::kTypeName, nullptr);
        GameDataFixture::TearDown();
    }

    /// A step that keeps what the player sees now under name, and the whole
    /// frame it was presented from.
    Step capture(const std::string& screen, int settleFrames, const std::string& name)
    {
        return {screen, settleFrames, [this, name] {
                    shots[name] = copyOf(display->lastFrame);
                    wholeFrames[name] = copyOf(display->wholeFrame);
                }};
    }

    static SDL_Surface* copyOf(SDL_Surface* surface)
    {
        return surface ? SDL_ConvertSurface(surface, surface->format, SDL_SWSURFACE) : nullptr;
    }

    /// The pixels where a and b differ outside the dealt areas, and the first.
    static int differing(SDL_Surface* a, SDL_Surface* b, const std::vector<Rect>& dealt,
                         std::string& first)
    {
        int count = 0;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x) {
                bool inDealt = false;
                for (const Rect& r : dealt)
                    inDealt = inDealt || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
                if (!inDealt && colourAt(a, x, y) != colourAt(b, x, y) && count++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y);
            }
        return count;
    }

    /// The device pixel in the middle of the logical pixel at x.
    int device(int x) const { return x * scale + scale / 2; }

    Step click(const std::string& screen, int settleFrames, int x, int y) const
    {
        return {screen, settleFrames, [x = device(x), y = device(y)] { pushClick(x, y); }};
    }

    Step point(const std::string& screen, int settleFrames, int x, int y) const
    {
        return {screen, settleFrames, [x = device(x), y = device(y)] { warpPointer(x, y); }};
    }

    void runFlow(LooksScript& script)
    {
        game->drawListener = &script;
        display->keepWholeFrames = true;
        runScreenFlow(*game, uiContext());
        display->keepWholeFrames = false;
        game->drawListener = nullptr;
        EXPECT_FALSE(script.timedOut);
        EXPECT_TRUE(script.finishedSteps());
    }

    /// The reference's file name: name for the plane's own size, with the
    /// window's multiple after it for the others ("main_menu_x2.png").
    std::string referenceFile(const std::string& name) const
    {
        return name + (scale == 1 ? "" : "_x" + std::to_string(scale)) + ".png";
    }

    /// Writes the shot as the reference when recording; otherwise the number
    /// of pixels that differ from the whole frame, and outside the dealt
    /// areas (logical rectangles) from the reference, with the first of them.
    void compareWithReference(const std::string& name, std::vector<Rect> dealt)
    {
        SCOPED_TRACE(name);
        for (Rect& area : dealt)
            area = display->mapping().toDevice(area);
        SDL_Surface* shot = shots[name];
        ASSERT_NE(shot, nullptr) << "the script took no screenshot";
        ASSERT_NE(wholeFrames[name], nullptr);
        std::string first;
        EXPECT_EQ(differing(shot, wholeFrames[name], {}, first), 0)
            << "the screen differs from the whole frame first at " << first;
        ASSERT_EQ(shot->w, kPlaneWidth * scale);
        ASSERT_EQ(shot->h, kPlaneHeight * scale);
        const std::string file = referenceFile(name);
        if (const char* folder = std::getenv(kRecordVariable)) {
            writeFile(std::string(folder) + "/" + file, encodePng(shot, false));
            return;
        }
        SDL_Surface* loaded = IMG_Load(sourcePath(kReferenceFolder + file).c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* reference = SDL_ConvertSurface(loaded, shot->format, SDL_SWSURFACE);
        SDL_FreeSurface(loaded);
        ASSERT_NE(reference, nullptr);
        ASSERT_EQ(reference->w, shot->w);
        ASSERT_EQ(reference->h, shot->h);
        EXPECT_EQ(differing(shot, reference, dealt, first), 0) << "first at " << first;
        SDL_FreeSurface(reference);
    }

    void freeShots()
    {
        for (auto* kept : {&shots, &wholeFrames}) {
            for (auto& entry : *kept)
                SDL_FreeSurface(entry.second);
            kept->clear();
        }
    }

    PictureBrowserFactoryHelper browserHelper;
    OnDeckFactoryHelper bucketHelper;
    std::map<std::string, SDL_Surface*> shots;
    std::map<std::string, SDL_Surface*> wholeFrames;
    int scale = 1;
};

TEST_P(ScreenLooksTest, MenusAndBothGamesLookAsTheReferencesAfterTheirScripts)
{
    const char* const menu = "dlg_MainMenu";
    const char* const options = "dlg_Options";
    const char* const preview = "dlg_Preview";
    const char* const rules = "dlg_Rules";
    const char* const quit = "dlg_AreYouSure";
    const char* const leave = "dlg_LeaveGame";
    LooksScript script(ui(), now, {
        {menu, 1, [] { calendarStep = 0; }},
        point(menu, 2, 300, 300),
        capture(menu, 60, "main_menu"),
        click(menu, 1, 344, 448),
        point(options, 5, 330, 200),
        capture(options, 20, "options"),
        click(options, 1, 396, 356),
        click(menu, 5, 270, 124),
        click(preview, 10, 544, 432),
        click(rules, 10, 476, 390),
        click(kPlayScreen, 10, 37, 397),
        point(kPlayScreen, 5, 150, 200),
        click(kPlayScreen, 5, 150, 200),
        click(kPlayScreen, 5, 37, 397),
        point(kPlayScreen, 5, 300, 250),
        capture(kPlayScreen, 20, "place_game"),
        click(kPlayScreen, 1, 300, 250),
        click(kPlayScreen, 5, 568, 448),
        click(leave, 5, 254, 280),
        click(menu, 5, 270, 124),
        click(preview, 5, 462, 130),
        click(preview, 5, 544, 432),
        click(rules, 10, 476, 390),
        click(kPlayScreen, 40, 62, 106),
        click(kPlayScreen, 5, 300, 250),
        point(kPlayScreen, 5, 200, 180),
        capture(kPlayScreen, 40, "swap_game"),
        click(kPlayScreen, 1, 568, 448),
        click(leave, 5, 254, 280),
        click(menu, 5, 88, 448),
        click(quit, 5, 254, 280),
    });
    runFlow(script);
    // The board with a pixel of its frame around it, and the bucket row.
    const Rect board{10, 54, 404, 304};
    const Rect buckets{10, 370, 404, 54};
    compareWithReference("main_menu", {});
    compareWithReference("options", {});
    compareWithReference("place_game", {board, buckets});
    compareWithReference("swap_game", {board});
    freeShots();
}

INSTANTIATE_TEST_SUITE_P(WindowMultiples, ScreenLooksTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "x" + std::to_string(info.param);
                         });

} // namespace
} // namespace testing_support
