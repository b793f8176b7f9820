#include "Graphics/Display.h"
#include "UI/TextArea.h"
#include "UI/TextBox.h"
#include "UI/TextListener.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Files/IniFile.h"
#include "DisplayFixture.h"
#include "GameFixture.h"
#include "ImageFiles.h"
#include "TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using testing_support::EventTrace;
using testing_support::fillPixels;
using testing_support::GameFixture;
using testing_support::logText;
using testing_support::makeRgbSurface;
using testing_support::place;
using testing_support::putPixel;
using testing_support::rgba;
using testing_support::writeFile;
using testing_support::writePackage;

namespace {

const char* const kFontFile = "fonts\\mono.png";
const char* const kAssets = "[fnt_Mono]\nType = Font\nFilename = fonts\\mono.png\n";

/// Every glyph of the test font, and so the blank, is this wide.
constexpr int kCell = 6;
constexpr int kFontHeight = 10;
/// Green and blue of every glyph's ink; its red is the character's code.
constexpr std::uint32_t kInkMark = 0x28c8;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kCursorGrey = 0x7f7f7f;

/// Characters of the test font after 33 to 126, as its character list names
/// them: e acute, lambda and zhe.
const char* const kExtraCharacters = "\xc3\xa9\xce\xbb\xd0\xb6";
constexpr int kExtraGlyphs = 3;

/// A monospaced SFont image for the characters 33 to 126 and then the three
/// extra characters, on black (its transparent colour): a marker column,
/// then six columns per glyph, whose ink fills columns 1 to 4 and rows 1 to
/// 8 in the colour (code, 40, 200); the extra glyphs have the codes 230 to
/// 232.
std::string monospacedFont()
{
    const int glyphCount = 126 - 33 + 1 + kExtraGlyphs;
    const int width = 1 + glyphCount * (kCell + 1);
    SDL_Surface* image = makeRgbSurface(width, kFontHeight);
    for (int glyph = 0; glyph <= glyphCount; ++glyph) {
        const int marker = glyph * (kCell + 1);
        putPixel(image, marker, 0, rgba(255, 0, 255));
        const int code = glyph < 94 ? 33 + glyph : 230 + glyph - 94;
        if (glyph < glyphCount)
            fillPixels(image, marker + 2, 1, 4, 8, rgba(static_cast<Uint8>(code), 40, 200));
    }
    std::string png = testing_support::encodePng(image, false);
    SDL_FreeSurface(image);
    return png;
}

std::string monospacedCharacters()
{
    std::string characters;
    for (int c = 33; c <= 126; ++c)
        characters += static_cast<char>(c);
    return characters + kExtraCharacters + "\n";
}

/// Collects the text changes a control reports, one line each.
class TextTrace : public TextListener {
public:
    void textValueChanged(const TextEvent& event) override
    {
        out << (event.source ? event.source->name : "?") << " id=" << event.id << " text="
            << (event.source ? event.source->getText() : "") << "\n";
    }
    std::ostringstream out;
};

class TextControlsTest : public GameFixture {
protected:
    void SetUp() override
    {
        writePackage({{kFontFile, monospacedFont()}, {"fonts\\mono.chars", monospacedCharacters()}});
        GameFixture::SetUp();
        writeFile("Assets_Test.ini", kAssets);
        assetsFile = std::make_unique<IniFile>("Assets_Test.ini");
        assetsFile->load();
        assets = std::make_unique<AssetManager>(*assetsFile, Display::current);
        useAssets(assets.get());
        place(screen, "screen", Rect{0, 0, 640, 480});
        screen.setFont(assets->getFont("fnt_Mono"));
        ui().addChild(&screen);
    }

    void TearDown() override
    {
        holdKey(SDLK_LSHIFT, false);
        holdKey(SDLK_RSHIFT, false);
        GameFixture::TearDown();
        useAssets(nullptr);
    }

    /// Builds a control of type Control from a section of INI text as the
    /// dialog factory does (the type's own keys, then its name and the common
    /// properties) and puts it on the screen.
    template <class Control>
    Control* build(const std::string& sectionName, const std::string& sectionText)
    {
        const std::string fileName = sectionName + ".ini";
        writeFile(fileName, "[" + sectionName + "]\n" + sectionText);
        IniFile definition(fileName);
        definition.load();
        IniSection& section = definition.section(sectionName);
        UIThing* made = Control::createFromSection(section, uiContext());
        made->name = sectionName;
        made->readProperties(section);
        controls.emplace_back(made);
        screen.addChild(made);
        Control* control = dynamic_cast<Control*>(made);
        EXPECT_NE(control, nullptr);
        return control;
    }

    /// Holds or lets go a key as the window system reports it: SDL's key
    /// state, which the game object reads in every frame.
    static void holdKey(SDLKey key, bool held) { SDL_GetKeyState(nullptr)[key] = held ? 1 : 0; }

    /// Presses and releases each key, runs the frame that delivers them and
    /// the one that shows the outcome in the buffer.
    void typeKeys(const std::vector<SDLKey>& keys, SDLMod modifiers = KMOD_NONE)
    {
        for (SDLKey key : keys) {
            pushKey(true, key, modifiers);
            pushKey(false, key, modifiers);
        }
        game->update();
        game->update();
    }

    /// Presses and releases a key that types character on the player's
    /// layout, as SDL reports it, and shows the outcome.
    void typeCharacter(SDLKey key, char32_t character)
    {
        SDL_Event event = {};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        event.key.keysym.unicode = static_cast<Uint16>(character);
        SDL_PushEvent(&event);
        pushKey(false, key);
        game->update();
        game->update();
    }

    /// Clicks at (x, y) and shows the outcome in the buffer.
    void clickAt(int x, int y)
    {
        pushClick(x, y);
        game->update();
        game->update();
    }

    /// The characters drawn in cells cells of the test font whose first one
    /// starts at (x, y): the character whose ink is there, a blank where
    /// nothing is drawn, '?' for anything else; trailing blanks removed.
    std::string shownAt(int x, int y, int cells) const
    {
        std::string shown;
        for (int cell = 0; cell < cells; ++cell) {
            const std::uint32_t colour = bufferAt(x + cell * kCell + 2, y + 4);
            if ((colour & 0xffff) == kInkMark)
                shown += static_cast<char>(colour >> 16);
            else if (colour == kBlack)
                shown += ' ';
            else
                shown += '?';
        }
        return shown.substr(0, shown.find_last_not_of(' ') + 1);
    }

    /// The columns of row y, from x to x + w - 1, that show the cursor grey.
    std::vector<int> greyColumns(int x, int y, int w) const
    {
        std::vector<int> columns;
        for (int column = x; column < x + w; ++column)
            if (bufferAt(column, y) == kCursorGrey)
                columns.push_back(column);
        return columns;
    }

    std::unique_ptr<IniFile> assetsFile;
    std::unique_ptr<AssetManager> assets;
    Container screen;
    std::vector<std::unique_ptr<UIThing>> controls;
};

TEST_F(TextControlsTest, TheFactoryKeysSetIndentAndMaxSize)
{
    EXPECT_TRUE(TextArea().indent);
    struct AreaCase {
        const char* section;
        bool indent;
    };
    for (const AreaCase& c : {AreaCase{"", false}, AreaCase{"Indent = 0\n", false},
                              AreaCase{"Indent = 2\n", true}, AreaCase{"Indent = yes\n", false}}) {
        SCOPED_TRACE(c.section);
        TextArea* area = build<TextArea>("area", c.section);
        EXPECT_EQ(area->indent, c.indent);
        EXPECT_EQ(area->getTypeName(), "TextArea");
        EXPECT_FALSE(area->canFocus());
    }

    const unsigned int unlimited = std::numeric_limits<unsigned int>::max();
    EXPECT_EQ(TextBox().maxSize, unlimited);
    struct BoxCase {
        const char* section;
        unsigned int maxSize;
        const char* text;
    };
    for (const BoxCase& c : {BoxCase{"Text = abcdef\n", unlimited, "abcdef"},
                             BoxCase{"MaxSize = 0\nText = abcdef\n", unlimited, "abcdef"},
                             BoxCase{"MaxSize = -3\nText = abcdef\n", unlimited, "abcdef"},
                             BoxCase{"MaxSize = 3\nText = abcdef\n", 3, "abc"},
                             BoxCase{"MaxSize = 3\nText = ab\n", 3, "ab"}}) {
        SCOPED_TRACE(c.section);
        TextBox* box = build<TextBox>("box", c.section);
        EXPECT_EQ(box->maxSize, c.maxSize);
        EXPECT_EQ(box->getText(), c.text);
        EXPECT_EQ(box->cursor, static_cast<int>(box->getText().size()));
        EXPECT_EQ(box->text, "") << "the widget's own text is not used";
        EXPECT_EQ(box->getTypeName(), "TextBox");
        EXPECT_TRUE(box->canFocus());
    }
}

TEST_F(TextControlsTest, TextAreasWrapWordsToTheirWidth)
{
    // 70 pixels less two margins of 5 leave room for 10 characters.
    TextArea* indented = build<TextArea>("indented", "Position = 0, 0, 70, 400\nIndent = 1\n");
    TextArea* flush = build<TextArea>("flush", "Position = 0, 0, 70, 400\n");
    struct Case {
        bool indent;
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {false, "one two three four", {"one two", "three four"}},
        {true, "one two three four", {"  one two", " three", " four"}},
        {false, "a   b  ", {"a b"}},
        {false, "ab <BR> cd", {"ab", "cd"}},
        {true, "ab <BR> cd", {"  ab", "  cd"}},
        {false, "a <BR> <BR> b <BR>", {"a", "", "b", ""}},
        {false, "ab<BR>cd <BR>x", {"ab<BR>cd", "<BR>x"}},
        {false, "ab <br> cd", {"ab <br> cd"}},
        {false, "ab\r\n\r\ncd\nef\r", {"ab", "cd", "ef"}},
        {true, "ab\ncd", {"  ab", "  cd"}},
        {false, "abcdefghijklmn xy", {"", "abcdefghijklmn", "xy"}},
        {true, "abcdefghijklmn xy", {" ", " abcdefghijklmn", " xy"}},
        {true, "ab <BR> abcdefghijk", {"  ab", " ", " abcdefghijk"}},
        {false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextArea* area = c.indent ? indented : flush;
        area->setText(c.text);
        game->update();
        EXPECT_EQ(area->lines, c.lines);
    }
}

TEST_F(TextControlsTest, ATextAreaShowsItsLastLinesAndScrollsUpAsLinesAreAdded)
{
    // Three rows of 10 pixels inside the margins, ten characters wide.
    TextArea* area = build<TextArea>(
        "area", "Position = 20, 30, 70, 40\nIndent = 1\nText = one two three\n");
    game->update();
    EXPECT_EQ(area->firstLine, 0);
    EXPECT_EQ(shownAt(25, 35, 10), "  one two");
    EXPECT_EQ(shownAt(25, 45, 10), " three");
    EXPECT_EQ(shownAt(25, 55, 10), "");

    area->setText("one two three four five six seven");
    game->update();
    ASSERT_EQ(area->lines.size(), 4u);
    EXPECT_EQ(area->firstLine, 1);
    EXPECT_EQ(shownAt(25, 35, 10), " three");
    EXPECT_EQ(shownAt(25, 45, 10), " four five");
    EXPECT_EQ(shownAt(25, 55, 10), " six seven");

    area->setText("one two three four five six seven eight");
    game->update();
    EXPECT_EQ(area->firstLine, 2);
    EXPECT_EQ(shownAt(25, 35, 10), " four five");
    EXPECT_EQ(shownAt(25, 45, 10), " six seven");
    EXPECT_EQ(shownAt(25, 55, 10), " eight");
    EXPECT_EQ(shownAt(25, 65, 10), "") << "nothing below the last row";

    // A new rectangle re-wraps on the next frame: 40 characters wide.
    area->setRect(Rect{20, 30, 250, 40});
    game->update();
    EXPECT_EQ(area->lines.size(), 2u);
    EXPECT_EQ(area->firstLine, 0);
}

TEST_F(TextControlsTest, ControlsWithoutAFontLogEveryRepaintAndDrawNothing)
{
    screen.setFont(FontHandle());
    TextArea* area = build<TextArea>("txt_Bare", "Position = 0, 0, 100, 100\nText = words here\n");
    TextBox* box = build<TextBox>("box_Bare", "Position = 0, 200, 100, 20\nText = abc\n");
    game->update();
    area->setDirty(true);
    box->setDirty(true);
    game->update();

    const std::string log = logText();
    const auto count = [&log](const std::string& line) {
        int found = 0;
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("Error: txt_Bare has no font\n"), 2);
    EXPECT_EQ(count("Error: box_Bare has no font\n"), 2);
    EXPECT_EQ(area->lines, std::vector<std::string>{"words here"}) << "nothing wraps";
    for (int y = 0; y < 220; y += 3)
        for (int x = 0; x < 100; x += 3)
            ASSERT_EQ(bufferAt(x, y), kBlack) << x << "," << y;
}

TEST_F(TextControlsTest, TheEditingKeysMoveTheCursorAndRemoveCharacters)
{
    TextBox* box = build<TextBox>("box", "Position = 100, 100, 200, 20\nText = abc\n");
    clickAt(110, 110);
    ASSERT_TRUE(box->hasFocus());
    struct Case {
        std::vector<SDLKey> keys;
        const char* text;
        int cursor;
    };
    const Case cases[] = {
        {{SDLK_HOME, SDLK_x}, "xabc", 1},
        {{SDLK_HOME, SDLK_END}, "abc", 3},
        {{SDLK_LEFT, SDLK_LEFT, SDLK_BACKSPACE}, "bc", 0},
        {{SDLK_LEFT, SDLK_BACKSPACE}, "ac", 1},
        {{SDLK_HOME, SDLK_BACKSPACE}, "abc", 0},
        {{SDLK_DELETE}, "abc", 3},
        {{SDLK_HOME, SDLK_RIGHT, SDLK_DELETE}, "ac", 1},
        {{SDLK_LEFT, SDLK_LEFT, SDLK_LEFT, SDLK_LEFT}, "abc", 0},
        {{SDLK_RIGHT}, "abc", 3},
        {{SDLK_LEFT, SDLK_SPACE, SDLK_KP7}, "ab 7c", 4},
        {{SDLK_RETURN, SDLK_ESCAPE, SDLK_F1, SDLK_UP, SDLK_LSHIFT, SDLK_KP_ENTER}, "abc", 3},
        {{SDLK_HOME, SDLK_DELETE, SDLK_DELETE, SDLK_DELETE, SDLK_DELETE, SDLK_z}, "z", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        box->setText("abc");
        typeKeys(c.keys);
        EXPECT_EQ(box->getText(), c.text);
        EXPECT_EQ(box->cursor, c.cursor);
    }
}

TEST_F(TextControlsTest, AShiftKeyTypesThePartnerFromTheShiftTable)
{
    TextBox* box = build<TextBox>("box", "Position = 100, 100, 400, 20\n");
    clickAt(110, 110);
    // The US layout, key by key: the number row, then the letter rows.
    const std::string keys = "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./";
    const std::string shifted = "~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?";
    std::vector<SDLKey> presses;
    for (char key : keys)
        presses.push_back(static_cast<SDLKey>(key));

    for (SDLKey shift : {SDLK_LSHIFT, SDLK_RSHIFT}) {
        SCOPED_TRACE(shift);
        box->setText("");
        holdKey(shift, true);
        pushKey(true, shift);
        typeKeys(presses, shift == SDLK_LSHIFT ? KMOD_LSHIFT : KMOD_RSHIFT);
        holdKey(shift, false);
        pushKey(false, shift);
        game->update();
        EXPECT_EQ(box->getText(), shifted);
    }

    // Keys without a partner type themselves. The event's modifiers decide,
    // not the keys held: a shift modifier shifts with no shift key held, a
    // held shift key without the modifier does not, and Caps Lock alone
    // shifts nothing.
    box->setText("");
    typeKeys({SDLK_SPACE, SDLK_EXCLAIM, SDLK_QUOTEDBL, static_cast<SDLKey>('A'),
              static_cast<SDLKey>('~')},
             KMOD_LSHIFT);
    typeKeys({SDLK_a, SDLK_2}, static_cast<SDLMod>(KMOD_CAPS | KMOD_RSHIFT));
    holdKey(SDLK_LSHIFT, true);
    typeKeys({SDLK_b, SDLK_3});
    holdKey(SDLK_LSHIFT, false);
    typeKeys({SDLK_c, SDLK_4}, KMOD_CAPS);
    EXPECT_EQ(box->getText(), " !\"A~A@b3c4");
}

TEST_F(TextControlsTest, AFullTextBoxIgnoresTyping)
{
    TextBox* box = build<TextBox>("box", "Position = 100, 100, 200, 20\nMaxSize = 3\nText = abcdef\n");
    clickAt(110, 110);
    EXPECT_EQ(shownAt(105, 105, 10), "abc");
    EXPECT_EQ(greyColumns(100, 110, 200), std::vector<int>{100 + 3 * kCell + kCell})
        << "the cursor stands after the third letter";

    typeKeys({SDLK_x, SDLK_HOME, SDLK_y});
    EXPECT_EQ(box->getText(), "abc");
    typeKeys({SDLK_END, SDLK_BACKSPACE, SDLK_x, SDLK_y});
    EXPECT_EQ(box->getText(), "abx");

    box->setMaxSize(2);
    EXPECT_EQ(box->getText(), "ab");
    EXPECT_EQ(box->cursor, 2);
    game->update();
    EXPECT_EQ(shownAt(105, 105, 10), "ab");
    typeKeys({SDLK_BACKSPACE, SDLK_q, SDLK_r});
    EXPECT_EQ(box->getText(), "aq");
}

TEST_F(TextControlsTest, ATextBoxDrawsItsCursorWhileFocusedAndScrollsToKeepItInside)
{
    // Room for ten cells; the text starts 5 pixels in and down, the cursor
    // stands a blank's width after the characters before it.
    TextBox* box = build<TextBox>("box", "Position = 100, 100, 60, 20\nText = abc\n");
    TextBox* other = build<TextBox>("other", "Position = 100, 200, 60, 20\n");
    game->update();
    EXPECT_EQ(shownAt(105, 105, 10), "abc");
    EXPECT_TRUE(greyColumns(100, 110, 60).empty()) << "no cursor without the focus";

    clickAt(110, 110);
    const std::vector<int> afterAbc{100 + 3 * kCell + kCell};
    EXPECT_EQ(greyColumns(100, 110, 60), afterAbc);
    EXPECT_EQ(greyColumns(100, 105, 60), afterAbc) << "from the text's top";
    EXPECT_EQ(greyColumns(100, 105 + kFontHeight - 1, 60), afterAbc) << "the font's height";
    EXPECT_TRUE(greyColumns(100, 104, 60).empty());

    typeKeys({SDLK_d, SDLK_e, SDLK_f, SDLK_g, SDLK_h, SDLK_i, SDLK_j, SDLK_k, SDLK_l, SDLK_m,
              SDLK_n, SDLK_o});
    ASSERT_EQ(box->getText(), "abcdefghijklmno");
    EXPECT_EQ(shownAt(105, 105, 10), "hijklmno") << "the tail before the cursor";
    EXPECT_EQ(greyColumns(100, 110, 60), std::vector<int>{100 + 8 * kCell + kCell});

    typeKeys({SDLK_HOME});
    EXPECT_EQ(shownAt(105, 105, 9), "abcdefghi");
    EXPECT_EQ(bufferAt(105 + 9 * kCell + 2, 110), kBlack) << "clipped at the box's edge";
    EXPECT_EQ(greyColumns(100, 110, 60), std::vector<int>{100 + kCell});

    typeKeys({SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT,
              SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT});
    EXPECT_EQ(shownAt(105, 105, 10), "cdefghij");
    EXPECT_EQ(greyColumns(100, 110, 60), std::vector<int>{100 + 8 * kCell + kCell});

    // The focus moves to the other box; the cursor goes with it.
    clickAt(110, 210);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_FALSE(box->hasFocus());
    EXPECT_TRUE(greyColumns(100, 110, 60).empty());
    EXPECT_EQ(greyColumns(100, 210, 60), std::vector<int>{100 + kCell});
    EXPECT_EQ(box->cursor, 10) << "the cursor is kept across focus changes";
}

TEST_F(TextControlsTest, TextListenersHearNewTextAndTypingButNotOtherEditing)
{
    TextArea* area = build<TextArea>("area", "Position = 0, 0, 100, 50\nId = 7\n");
    TextBox* box = build<TextBox>("box", "Position = 100, 100, 200, 20\nId = 9\nMaxSize = 4\n");
    TextTrace trace;
    EventTrace keys;
    area->addTextListener(&trace);
    box->addTextListener(&trace);
    box->addTextListener(&trace);
    keys.listenTo(*box);
    clickAt(110, 110);
    keys.clear();

    area->setText("hello");
    box->setText("ab");
    typeKeys({SDLK_c, SDLK_LEFT, SDLK_BACKSPACE, SDLK_HOME, SDLK_DELETE, SDLK_END, SDLK_x,
              SDLK_y, SDLK_z, SDLK_w});
    ASSERT_EQ(box->getText(), "cxyz");
    EXPECT_EQ(trace.out.str(), "area id=7 text=hello\n"
                               "box id=9 text=ab\n"
                               "box id=9 text=abc\n"
                               "box id=9 text=cx\n"
                               "box id=9 text=cxy\n"
                               "box id=9 text=cxyz\n")
        << "a full box types nothing and tells nobody";
    EXPECT_EQ(keys.str(), "keyPressed:box key=99 raw=99\nkeyReleased:box key=99 raw=99\n"
                          "keyPressed:box key=276 raw=276\nkeyReleased:box key=276 raw=276\n"
                          "keyPressed:box key=8 raw=8\nkeyReleased:box key=8 raw=8\n"
                          "keyPressed:box key=278 raw=278\nkeyReleased:box key=278 raw=278\n"
                          "keyPressed:box key=127 raw=127\nkeyReleased:box key=127 raw=127\n"
                          "keyPressed:box key=279 raw=279\nkeyReleased:box key=279 raw=279\n"
                          "keyPressed:box key=120 raw=120\nkeyReleased:box key=120 raw=120\n"
                          "keyPressed:box key=121 raw=121\nkeyReleased:box key=121 raw=121\n"
                          "keyPressed:box key=122 raw=122\nkeyReleased:box key=122 raw=122\n"
                          "keyPressed:box key=119 raw=119\nkeyReleased:box key=119 raw=119\n");

    trace.out.str("");
    area->removeTextListener(&trace);
    box->removeTextListener(&trace);
    area->setText("quiet");
    box->setText("q");
    EXPECT_EQ(trace.out.str(), "");
}

TEST_F(TextControlsTest, TextBoxesEditUtf8TextCharacterByCharacter)
{
    TextBox* box = build<TextBox>("box", "Position = 100, 100, 200, 20\n");
    clickAt(110, 110);
    ASSERT_TRUE(box->hasFocus());
    const std::string start = "a\xc3\xa9\xce\xbb\xd0\xb6"; // a, e acute, lambda, zhe
    struct Case {
        std::vector<SDLKey> keys;
        const char* text;
        int cursor;
    };
    const Case cases[] = {
        {{SDLK_BACKSPACE}, "a\xc3\xa9\xce\xbb", 3},
        {{SDLK_LEFT, SDLK_BACKSPACE}, "a\xc3\xa9\xd0\xb6", 2},
        {{SDLK_HOME, SDLK_RIGHT, SDLK_DELETE}, "a\xce\xbb\xd0\xb6", 1},
        {{SDLK_HOME, SDLK_RIGHT, SDLK_RIGHT, SDLK_x}, "a\xc3\xa9x\xce\xbb\xd0\xb6", 3},
        {{SDLK_LEFT, SDLK_LEFT, SDLK_LEFT, SDLK_BACKSPACE, SDLK_DELETE}, "\xce\xbb\xd0\xb6", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        box->setText(start);
        EXPECT_EQ(box->cursor, 4) << "the cursor counts characters";
        typeKeys(c.keys);
        EXPECT_EQ(box->getText(), c.text);
        EXPECT_EQ(box->cursor, c.cursor);
    }

    // Typed characters come from the keyboard layout; one the font has no
    // glyph for, or a control character, is not typed.
    box->setText("a");
    typeCharacter(SDLK_e, U'\u00e9');
    typeCharacter(SDLK_HOME, 0);
    typeCharacter(SDLK_SEMICOLON, U'\u0436');
    typeCharacter(SDLK_a, U'\u4e2d');
    typeCharacter(SDLK_b, U'\u0002');
    EXPECT_EQ(box->getText(), "\xd0\xb6" "a\xc3\xa9");
    EXPECT_EQ(box->cursor, 1);
    typeCharacter(SDLK_END, 0);
    // Drawn as written: zhe, a and e acute in the first three cells.
    EXPECT_EQ(bufferAt(105 + 2, 105 + 4), (232u << 16) | kInkMark);
    EXPECT_EQ(shownAt(105 + kCell, 105, 1), "a");
    EXPECT_EQ(bufferAt(105 + 2 * kCell + 2, 105 + 4), (230u << 16) | kInkMark);

    // MaxSize counts characters, and a cut never splits one.
    box->setMaxSize(2);
    EXPECT_EQ(box->getText(), "\xd0\xb6" "a");
    box->setText("\xc3\xa9\xce\xbb\xd0\xb6");
    EXPECT_EQ(box->getText(), "\xc3\xa9\xce\xbb");
    EXPECT_EQ(box->cursor, 2);
}

} // namespace
