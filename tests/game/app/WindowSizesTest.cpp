// The real program in windows of many sizes under a window manager: the size
// kept from the last run, a resize, maximize, the window manager's full
// screen and the game's own. After each the menu's Quit button answers a
// click on its device position, the pointer is drawn where the X pointer is,
// the menu stays painted behind the question and the icon stays.

#include "GameProgramFixture.h"

#include "Graphics/PlaneMapping.h"

#include <algorithm>
#include <climits>

namespace {

using testing_support::GameProgramFixture;
using testing_support::readFile;
using testing_support::writeFile;
using testing_support::X11Client;

class WindowSizesTest : public GameProgramFixture {
protected:
    WindowSizesTest()
    {
        screenWidth = 4096;
        screenHeight = 2304;
    }

    /// Waits until the window has settled at a size other than 0 x 0 (and
    /// other than before, when given); that size.
    X11Client::Size settledSize(unsigned long window, X11Client::Size before = {})
    {
        X11Client::Size size;
        auto since = std::chrono::steady_clock::now();
        waitUntil([&] {
            const X11Client::Size now = client().windowSize(window);
            if (now.width != size.width || now.height != size.height) {
                size = now;
                since = std::chrono::steady_clock::now();
                return false;
            }
            const bool changed = size.width != before.width || size.height != before.height;
            return size.width > 0 && changed && std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(500);
        });
        return size;
    }

    /// Starts the window manager and then the game with options as its
    /// options file; the game's window once the main menu shows, settled at
    /// the size put in size. 0, with the failure told, when any of it does
    /// not come.
    unsigned long startGame(const std::string& options, X11Client::Size& size)
    {
        if (!startWindowManager()) {
            ADD_FAILURE() << "the window manager did not start: " << readFile("openbox.txt");
            return 0;
        }
        writeFile("options.ini", options);
        launch("");
        const unsigned long window = gameWindow();
        if (!window) {
            ADD_FAILURE() << "the game has no window: " << whatHappened();
            return 0;
        }
        if (!waitForMainMenu()) {
            ADD_FAILURE() << "the main menu did not show: " << readFile("output.txt");
            return 0;
        }
        size = settledSize(window);
        return window;
    }

    /// Checks the window at its size: the mapping of the plane onto it, a
    /// click on Quit's device position, the menu behind the question, the
    /// drawn pointer and the icon.
    /// Moves the pointer away and then onto (atX, atY) of view, which shows
    /// the plane as map says, over a part that does not change under the
    /// pointer: the pointer's image appears there, starting within two
    /// logical units above and left of it (the hot spot), nowhere else.
    void checkPointer(unsigned long window, const PlaneMapping& map, int atX, int atY)
    {
        const int scale = std::max(1, static_cast<int>(map.scale()));
        const int pointerX = atX + scale / 2;
        const int pointerY = atY + scale / 2;
        const std::vector<int> around = {pointerX - 30 * scale, pointerY - 30 * scale, 60 * scale, 60 * scale};
        const std::string awayX = std::to_string(map.deviceX(620));
        const std::string awayY = std::to_string(map.deviceY(470));
        xdotool("mousemove --window " + std::to_string(window) + " " + awayX + " " + awayY);
        const std::vector<std::uint32_t> without = waitForStill(window, around);
        xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(pointerX) + " " +
                std::to_string(pointerY));
        ASSERT_TRUE(waitForChange(window, around, without)) << "the pointer is drawn";
        const std::vector<std::uint32_t> with = waitForStill(window, around);
        ASSERT_EQ(with.size(), without.size());
        int left = INT_MAX, top = INT_MAX;
        for (std::size_t i = 0; i < with.size(); ++i)
            if (with[i] != without[i]) {
                left = std::min(left, around[0] + static_cast<int>(i % around[2]));
                top = std::min(top, around[1] + static_cast<int>(i / around[2]));
            }
        int x = 0, y = 0;
        ASSERT_TRUE(client().pointerIn(window, x, y));
        EXPECT_EQ(x, pointerX);
        EXPECT_EQ(y, pointerY);
        EXPECT_GE(left, x - 2 * scale - 1);
        EXPECT_LE(left, x + 1);
        EXPECT_GE(top, y - 2 * scale - 1);
        EXPECT_LE(top, y + 1);
    }

    /// Most of the pixels of area in view are not black.
    void expectPainted(unsigned long view, const std::vector<int>& area, const char* what)
    {
        auto painted = [&] {
            const std::vector<std::uint32_t> shown = grab(view, area);
            return !shown.empty() && std::count_if(shown.begin(), shown.end(), [](std::uint32_t c) {
                                         return c != 0;
                                     }) > static_cast<long>(shown.size()) / 2;
        };
        EXPECT_TRUE(waitUntil(painted)) << what;
    }

    /// view is what the window shows through: the window itself, or the
    /// screen's root for the game's own full screen, which SDL shows in a
    /// window of its own.
    void checkWindow(unsigned long window, X11Client::Size size, unsigned long view = 0)
    {
        const unsigned long icon = window;
        if (view)
            window = view;
        SCOPED_TRACE(testing::Message() << "window " << size.width << " x " << size.height);
        const PlaneMapping map = PlaneMapping::fit(640, 480, size.width, size.height);

        // The menu, repainted whole at the new size: settled, not black,
        // and the margins in a colour of its background.
        const Rect plane = map.planeOnDevice();
        if (plane.x > 0) {
            const std::vector<int> margin = {plane.x / 2, size.height / 2, 1, 1};
            EXPECT_TRUE(waitUntil([&] { return grab(window, margin) != std::vector<std::uint32_t>{0}; }))
                << "the margin is not black";
        }
        const std::vector<int> band = {plane.x, plane.y + plane.h / 2, plane.w, 1};
        const std::vector<std::uint32_t> menu = waitForStill(window, band);
        ASSERT_FALSE(menu.empty());
        EXPECT_GT(std::count_if(menu.begin(), menu.end(), [](std::uint32_t c) { return c != 0; }),
                  static_cast<long>(menu.size()) / 2)
            << "the menu is painted across the window";

        // Quit, clicked on its device position, asks the question; the menu
        // stays painted around it.
        const std::vector<int> question = positionOf("dlg_AreYouSure");
        const int panelX = map.deviceX(question[0] + 16);
        const int panelY = map.deviceY(question[1] + 140);
        const std::vector<int> probe = {panelX, panelY, 1, 1};
        const std::vector<std::uint32_t> probeInMenu = waitForStill(window, probe);
        clickAt(window, map.deviceX(kQuitX), map.deviceY(kQuitY));
        ASSERT_TRUE(waitForScreen("dlg_AreYouSure")) << readFile("Maintenance.log");
        ASSERT_TRUE(waitForChange(window, probe, probeInMenu)) << "the question is shown";
        const std::vector<std::uint32_t> behind = waitForStill(window, band);
        ASSERT_FALSE(behind.empty());
        EXPECT_GT(std::count_if(behind.begin(), behind.end(), [](std::uint32_t c) { return c != 0; }),
                  static_cast<long>(behind.size()) / 2)
            << "nothing behind the question is black";

        // The pointer drawn at the X pointer, over the question's empty panel.
        checkPointer(window, map, panelX, panelY);
        const std::string awayX = std::to_string(map.deviceX(620));
        const std::string awayY = std::to_string(map.deviceY(470));
        xdotool("mousemove --window " + std::to_string(window) + " " + awayX + " " + awayY);
        xdotool("key Escape");
        ASSERT_TRUE(waitUntil([&] { return grab(window, probe) == probeInMenu; })) << "the question went";

        EXPECT_GT(client().icon(icon).width, 0) << "the window keeps its icon";
    }
};

TEST_F(WindowSizesTest, EveryWindowSizeAndFullScreenShowTheMenuAndTakeClicksWhereTheyAreDrawn)
{
    X11Client::Size size;
    const unsigned long window = startGame("[Video]\nFullscreen=0\nWindowWidth=1000\nWindowHeight=700\n", size);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(size.width, 1000) << "the kept size";
    EXPECT_EQ(size.height, 700);
    checkWindow(window, size);

    xdotool("windowsize " + std::to_string(window) + " 3840 2160");
    size = settledSize(window, size);
    EXPECT_EQ(size.width, 3840);
    EXPECT_EQ(size.height, 2160);
    checkWindow(window, size);

    xdotool("windowsize " + std::to_string(window) + " 1000 700");
    size = settledSize(window, size);
    ASSERT_TRUE(client().changeWindowState(window, true, "_NET_WM_STATE_MAXIMIZED_VERT",
                                           "_NET_WM_STATE_MAXIMIZED_HORZ"));
    size = settledSize(window, size);
    EXPECT_GT(size.width, 3000) << "maximized";
    checkWindow(window, size);
    ASSERT_TRUE(client().changeWindowState(window, false, "_NET_WM_STATE_MAXIMIZED_VERT",
                                           "_NET_WM_STATE_MAXIMIZED_HORZ"));
    size = settledSize(window, size);

    ASSERT_TRUE(client().changeWindowState(window, true, "_NET_WM_STATE_FULLSCREEN"));
    size = settledSize(window, size);
    EXPECT_EQ(size.width, 4096) << "the window manager's full screen";
    EXPECT_EQ(size.height, 2304);
    checkWindow(window, size);
    ASSERT_TRUE(client().changeWindowState(window, false, "_NET_WM_STATE_FULLSCREEN"));
    size = settledSize(window, size);
    EXPECT_LT(size.width, 4096);
    checkWindow(window, size);

    // The size the player leaves the window at is kept for the next run.
    xdotool("windowsize " + std::to_string(window) + " 1100 800");
    size = settledSize(window, size);
    const PlaneMapping map = PlaneMapping::fit(640, 480, size.width, size.height);
    ASSERT_TRUE(waitForStill(window, {0, 0, 1, 1}).size() == 1);
    clickAt(window, map.deviceX(kQuitX), map.deviceY(kQuitY));
    ASSERT_TRUE(waitForScreen("dlg_AreYouSure"));
    xdotool("key Return");
    ASSERT_EQ(exitStatusWithin(std::chrono::duration_cast<std::chrono::milliseconds>(kExitWait)), 0);
    IniFile options("options.ini");
    options.load();
    EXPECT_EQ(options.section("Video").value("WindowWidth"), "1100") << readFile("options.ini");
    EXPECT_EQ(options.section("Video").value("WindowHeight"), "800");
}

TEST_F(WindowSizesTest, StartedInFullScreenItFillsTheScreenAtItsOwnSizeAndFollowsThePointer)
{
    X11Client::Size size;
    const unsigned long window = startGame("[Video]\nFullscreen=1\n", size);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(size.width, 4096);
    EXPECT_EQ(size.height, 2304);
    checkWindow(window, size, client().rootWindow());
}

TEST_F(WindowSizesTest, TheGamesOwnFullScreenKeepsTheDialogThePointerAndTheIcon)
{
    X11Client::Size windowed;
    const unsigned long window = startGame("[Video]\nFullscreen=0\nWindowWidth=1000\nWindowHeight=700\n", windowed);
    ASSERT_NE(window, 0u);
    ASSERT_EQ(windowed.width, 1000);
    const unsigned long root = client().rootWindow();

    PlaneMapping map = PlaneMapping::fit(640, 480, windowed.width, windowed.height);
    const std::pair<int, int> options = middleOf("dlg_MainMenu", "btn_MainMenu_Options");
    clickAt(window, map.deviceX(options.first), map.deviceY(options.second));
    ASSERT_TRUE(waitForScreen("dlg_Options")) << readFile("Maintenance.log");
    const std::vector<int> dialog = positionOf("dlg_Options");
    const std::pair<int, int> toggle = middleOf("dlg_Options", "btn_Fullscreen");

    // Full screen at the screen's own size: the dialog painted, the pointer
    // where X has it over the dialog's plain panel, clicks where they are
    // drawn.
    const int panelX = dialog[0] + 12;
    const int panelY = dialog[1] + dialog[3] / 2 + 20;
    clickAt(window, map.deviceX(toggle.first), map.deviceY(toggle.second));
    ASSERT_TRUE(waitForLog("Full screen at the screen's own 4096 x 2304")) << readFile("Maintenance.log");
    map = PlaneMapping::fit(640, 480, 4096, 2304);
    expectPainted(root, {map.deviceX(dialog[0] + 8), map.deviceY(panelY), map.deviceX(dialog[2] - 16) - map.deviceX(0), 1},
                  "the dialog is painted");
    checkPointer(root, map, map.deviceX(panelX), map.deviceY(panelY));
    EXPECT_GT(client().icon(window).width, 0) << "the icon stays after the switch";

    // Back into the window, through the same place of the dialog.
    const std::pair<int, int> back = middleOf("dlg_Options", "btn_Windowed");
    clickAt(root, map.deviceX(back.first), map.deviceY(back.second));
    const X11Client::Size again = settledSize(window, X11Client::Size{4096, 2304});
    EXPECT_EQ(again.width, 1000) << "the window comes back at its size";
    EXPECT_EQ(again.height, 700);
    map = PlaneMapping::fit(640, 480, again.width, again.height);
    expectPainted(window, {map.deviceX(dialog[0] + 8), map.deviceY(panelY), map.deviceX(dialog[2] - 16) - map.deviceX(0), 1},
                  "the dialog is painted");
    checkPointer(window, map, map.deviceX(panelX), map.deviceY(panelY));
    EXPECT_GT(client().icon(window).width, 0) << "the icon stays after the switch back";
}

} // namespace
