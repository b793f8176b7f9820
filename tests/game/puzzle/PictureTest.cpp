/*
 * Builds pictures from small test images and checks the pixels, sizes, densities and texture
 * counts that follow. A picture makes itself and a hint at half size, then cuts pieces on request,
 * and turned copies of those come into being when they are first asked for. Expected colours come
 * from pictureColour, which gives the test image's colour at a point of the 400 x 300 board, so a
 * result can be compared pixel by pixel. Texture counts are taken before and after the life of
 * each object under test, which shows that everything made is given back. Some tests use the
 * fixture's resizable display, others a display defined here.
 */
#include "game/puzzle/LayoutSwapper2.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/Piece.h"
#include "game/puzzle/Sector.h"
#include "game/puzzle/SwapPiece.h"

#include "PuzzleFixture.h"

#include "Graphics/SurfaceFitting.h"
#include "Graphics/SurfaceUtilities.h"

#include <SDL_rotozoom.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

using testing_support::nearColour;
using testing_support::Pixels;
using testing_support::PuzzleFixture;
using testing_support::readPixels;
using testing_support::texturePixels;
using testing_support::writeFile;

namespace {

/// A display that draws nothing and cannot make a texture.
class TexturelessDisplay : public Display {
public:
    void clear() override {}
    void flip() override {}
    void draw(int, int, int) override {}
    void drawScaled(int, const Rect&) override {}
    void setClipRect(int, int, int, int) override {}
    void drawVLine(int, int, int, int, int, int, int) override {}
    void drawHLine(int, int, int, int, int, int, int) override {}
    void fillRect(int, int, int, int, int, int, int, int) override {}
    void drawLine(int, int, int, int, int, int, int, int) override {}
    // An id of 0 means that no texture was made; Picture has to turn it into a thrown message.
    int createTexture(SDL_Surface*) override { return 0; }
    int loadTextureFile(const std::string&) override { return 0; }
    void freeTexture(int) override {}
};

/// A display of a scale the test sets that keeps each texture's pixels and
/// draws a texture at its size on the logical plane, sampling its pixels
/// (nearest), into a 640 x 480 surface of its own. Needs no video mode.
class LogicalPlaneDisplay : public Display {
public:
    explicit LogicalPlaneDisplay(double scale) : scale_(scale)
    {
        // The masks leave out alpha, so a pixel reads back as plain 0xRRGGBB and an untouched one
        // as 0.
        screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, 0xff0000, 0xff00, 0xff, 0);
        width = 640;
        height = 480;
    }
    ~LogicalPlaneDisplay() override
    {
        // Textures a test did not free are still owned by the map, so their surfaces go here
        // together with the screen.
        for (auto& entry : pixels_)
            SDL_FreeSurface(entry.second);
        SDL_FreeSurface(screen);
    }
    double scale() const override { return scale_; }
    void clear() override { SDL_FillRect(screen, nullptr, 0); }
    void flip() override {}
    void draw(int textureId, int x, int y) override
    {
        const auto found = pixels_.find(textureId);
        if (found == pixels_.end())
            return;
        SDL_Surface* source = found->second;
        const TextureSize size = textureSize(textureId);
        // Each logical pixel reads the first source pixel of the block it stands for. A surface
        // 1600 wide shown 400 wide reads column 100 * 1600 / 400 = 400 for u = 100, so three of
        // four columns are passed over. Pixels that fall off the plane are skipped, as writing
        // them would run outside the surface.
        for (int v = 0; v < size.height; ++v)
            for (int u = 0; u < size.width; ++u)
                if (x + u >= 0 && y + v >= 0 && x + u < screen->w && y + v < screen->h)
                    writePixel(screen, x + u, y + v,
                               readPixel(source, u * source->w / size.width, v * source->h / size.height));
    }
    void drawScaled(int, const Rect&) override {}
    void setClipRect(int, int, int, int) override {}
    void drawVLine(int, int, int, int, int, int, int) override {}
    void drawHLine(int, int, int, int, int, int, int) override {}
    void fillRect(int, int, int, int, int, int, int, int) override {}
    void drawLine(int, int, int, int, int, int, int, int) override {}
    int createTexture(SDL_Surface* surface) override
    {
        // The copy belongs to this display, whatever the caller does with its own surface.
        // Converting it to the screen's format lets draw move raw pixel values without translating
        // colours.
        SDL_Surface* copy = SDL_ConvertSurface(surface, screen->format, SDL_SWSURFACE);
        if (!copy)
            return 0;
        // The id is registered with the base class and used as the key of the map, so the size and
        // count kept there and the pixels kept here speak of the same texture. freeTexture has to
        // undo both halves.
        const int id = addTexture(copy->w, copy->h);
        pixels_[id] = copy;
        return id;
    }
    int loadTextureFile(const std::string&) override { return 0; }
    void freeTexture(int textureId) override
    {
        const auto found = pixels_.find(textureId);
        if (found == pixels_.end())
            return;
        SDL_FreeSurface(found->second);
        pixels_.erase(found);
        removeTexture(textureId);
    }
    /// The pixels behind a texture, at their own density.
    SDL_Surface* pixelsOf(int textureId) const
    {
        const auto found = pixels_.find(textureId);
        return found == pixels_.end() ? nullptr : found->second;
    }

private:
    // Set once by the constructor; a test that wants another scale builds another plane.
    double scale_;
    // Owns its surfaces: an entry lasts until freeTexture or the destructor.
    std::map<int, SDL_Surface*> pixels_;
};

// Adds to the puzzle fixture a count of the textures a test has made itself, and comparisons of
// whole areas with the known test picture.
class PictureTest : public PuzzleFixture {
protected:
    /// The message a construction on the display throws (the recording one
    /// when null); empty when it succeeds.
    std::string failureOf(const std::string& resourceName, Display* on = nullptr) const
    {
        // The picture lives only inside the try block, so on success it is gone again, with its
        // textures, before the empty string is returned. Only a thrown std::string is caught; an
        // exception of another type leaves the function and fails the test.
        try {
            Picture picture(on ? *on : *display, resourceName);
        } catch (const std::string& message) {
            return message;
        }
        return "";
    }

    /// How many pixels of the w x h area of pixels at (x, y) stray further
    /// than tolerance from the picture's area at (px, py).
    static int strayPixels(const Pixels& pixels, int x, int y, int w, int h, int px, int py,
                           int tolerance)
    {
        // Counting gives one failure with a number in it, where checking each pixel on its own
        // could print 120000 of them for a whole picture. Pixels outside the area are not looked
        // at, so callers test its surroundings separately.
        int stray = 0;
        for (int row = 0; row < h; ++row)
            for (int column = 0; column < w; ++column)
                if (!nearColour(pixels.at(x + column, y + row),
                                pictureColour(px + column, py + row), tolerance))
                    ++stray;
        return stray;
    }

    void SetUp() override
    {
        PuzzleFixture::SetUp();
        // Taken after the base has set itself up, so that its own textures are not counted as the
        // test's. If a test released one of those, the unsigned difference in textureCount would
        // wrap to a huge number and still fail the comparison.
        shared = display->registeredNameCount();
    }

    /// Textures registered beyond those the game held at the start.
    std::size_t textureCount() const { return display->registeredNameCount() - shared; }

    // The base line that textureCount subtracts.
    std::size_t shared = 0;
};

TEST_F(PictureTest, APictureOfExactly400By300IsPreparedWholeAndAtHalfSize)
{
    struct Case {
        const char* resource;
        const char* title;
        int tolerance;
    };
    // PNG keeps each colour, so no deviation is allowed; JPEG is lossy and gets 24. The last row
    // shows that a title loses its folder and only the last extension: the dot inside Sunset.final
    // stays.
    const Case cases[] = {
        {kPng, "Test", 0},
        {kJpeg, "Test", 24},
        {"Nature\\Sunset.final.jpg", "Sunset.final", 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        // Taken anew for each case, so a texture left behind by one case is reported there and not
        // again in the next.
        const std::size_t before = textureCount();
        {
            Picture picture(*display, c.resource);
            EXPECT_EQ(picture.name(), c.title);
            EXPECT_TRUE(picture.pieces().empty());
            // One texture for the picture and one for the hint; no piece is cut until makePieces
            // is called.
            EXPECT_EQ(textureCount(), before + 2);

            const Pixels whole = texturePixels(picture.texture());
            ASSERT_EQ(whole.w, 400);
            ASSERT_EQ(whole.h, 300);
            EXPECT_EQ(strayPixels(whole, 0, 0, 400, 300, 0, 0, c.tolerance), 0);

            // Away from the squares' edges, where the image jumps, a hint
            // pixel is the mean of its 2 x 2 source pixels.
            const Pixels hint = texturePixels(picture.hintTexture());
            ASSERT_EQ(hint.w, 200);
            ASSERT_EQ(hint.h, 150);
            // Squares are 50 pixels wide, so the test leaves out hint pixels whose source lies
            // within two pixels of an edge: x = 0 (source 0) and x = 24 (source 48) are skipped, x
            // = 1 (source 2) and x = 23 (source 46) are compared. The extra 3 in the tolerance is
            // there because the mean of four pixels is compared with the colour of the top left
            // one alone.
            int stray = 0;
            for (int y = 0; y < 150; ++y)
                for (int x = 0; x < 200; ++x)
                    if ((2 * x) % 50 > 1 && (2 * x) % 50 < 48 && (2 * y) % 50 > 1 &&
                        (2 * y) % 50 < 48 &&
                        !nearColour(hint.at(x, y), pictureColour(2 * x, 2 * y), c.tolerance + 3))
                        ++stray;
            EXPECT_EQ(stray, 0);

            // Drawn at (100, 80), the picture covers columns 100 to 499 and rows 80 to 379. The
            // points (99, 80) and (500, 379) lie just outside its left and right edges and must
            // stay black.
            picture.draw(*display, 100, 80);
            const Pixels screen = readPixels(display->surface());
            EXPECT_EQ(strayPixels(screen, 100, 80, 400, 300, 0, 0, c.tolerance), 0);
            EXPECT_EQ(screen.at(99, 80), 0u);
            EXPECT_EQ(screen.at(500, 379), 0u);
        }
        EXPECT_EQ(textureCount(), before) << "both textures are released";
    }
}

TEST_F(PictureTest, APictureThatCannotBePreparedThrowsItsReasonAndHoldsNothing)
{
    struct Case {
        const char* resource;
        const char* message;
    };
    // A file that is absent and one that cannot be decoded throw the same message; failureInWords
    // is what tells them apart.
    const Case cases[] = {
        {"images\\Missing.png", "bad picture"},
        {"images\\Broken.png", "bad picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        EXPECT_EQ(failureOf(c.resource), c.message);
        // A constructor that throws gets no destructor call, so a texture made before the throw
        // would stay registered unless it were given back first.
        EXPECT_EQ(textureCount(), 0u);
    }
}

/// Other sizes are scaled to cover the board and cut around their centre:
/// the board's centre shows the image's centre and the pieces are cut from
/// the fitted picture.
TEST_F(PictureTest, APictureOfAnyOtherSizeIsFittedToTheBoardAtTheDisplaysDensityAroundItsCentre)
{
    struct Case {
        const char* resource;
        int w, h;
    };
    // Covering takes the larger of the two ratios. The 300 x 300 image grows by 4 / 3 to 400 x 400
    // and loses 50 rows at the top and at the bottom; the 400 x 280 one grows by 300 / 280 and
    // loses a strip at each side; the 640 x 480 one shrinks by 0.625 to exactly 400 x 300 and
    // loses nothing.
    const Case cases[] = {
        {"images\\Short.png", 400, 280},
        {"images\\Square.png", 300, 300},
        {"images\\Large.jpg", 640, 480},
    };
    // The window's size and the density a picture is held at on it.
    const struct {
        int windowWidth, windowHeight;
        int density;
    } windows[] = {{640, 480, 1}, {960, 720, 2}, {1920, 1440, 3}, {2560, 1920, 4}, {3200, 2400, 4}};
    // The scale is the window's width over 640: 960 gives 1.5 and asks for density 2, while 3200
    // gives 5 and is held at density 4.
    for (const auto& window : windows) {
        ASSERT_TRUE(display->resizeWindow(window.windowWidth, window.windowHeight));
        ASSERT_EQ(Picture::densityFor(*display), window.density);
        const int d = window.density;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.resource) + " on " + std::to_string(window.windowWidth));
            auto picture = std::make_unique<Picture>(*display, c.resource);
            EXPECT_EQ(picture->density(), d);
            // texturePixels returns the pixels as held, textureSize the size on the logical plane.
            // At density 3 the picture has 1200 x 900 pixels and still counts as 400 x 300, so
            // code that places it need not know the density.
            const Pixels whole = texturePixels(picture->texture());
            ASSERT_EQ(whole.w, 400 * d);
            ASSERT_EQ(whole.h, 300 * d);
            EXPECT_EQ(display->textureSize(picture->texture()).width, 400);
            EXPECT_EQ(display->textureSize(picture->texture()).height, 300);
            // Red and green are smooth gradients; blue jumps at every square.
            const std::uint32_t smooth = 0xffff00;
            // Compares the centre of the board with the centre of the source image, for Large.jpg
            // the colour at (320, 240). The mask drops blue, since the resampled point may fall on
            // either side of a square's edge; 12 leaves room for scaling and JPEG loss in red and
            // green.
            EXPECT_TRUE(nearColour(whole.at(200 * d, 150 * d) & smooth, pictureColour(c.w / 2, c.h / 2) & smooth, 12))
                << std::hex << whole.at(200 * d, 150 * d) << " " << pictureColour(c.w / 2, c.h / 2);
            EXPECT_EQ(texturePixels(picture->hintTexture()).w, 200 * d);
            EXPECT_EQ(display->textureSize(picture->hintTexture()).width, 200);
            picture->makePieces(false);
            EXPECT_EQ(picture->pieces().size(), 48u);
            // The board is 8 squares wide, so a square is 50 logical pixels and 50 * d held ones:
            // pieces are cut from the dense picture and not from a reduced copy.
            EXPECT_EQ(texturePixels((*picture->pieces().begin())->texture(0)).w, 50 * d);
        }
    }
    ASSERT_TRUE(display->resizeWindow(640, 480));
    EXPECT_EQ(textureCount(), 0u);
}

TEST_F(PictureTest, AFailureIsPutIntoWordsForThePlayer)
{
    const std::string png = picturePng(40, 30);
    // Half of the file still begins with the PNG signature, so it is recognised as an image and
    // reported as damaged, unlike Broken.png, which is no image of a known kind.
    writeFile("cut.png", png.substr(0, png.size() / 2));
    struct Case {
        const char* resource;
        const char* failure;
        const char* words;
    };
    // The first three rows share one reason and differ only in the file, so the words must depend
    // on the resource as well as on the failure. The last row shows that an unknown reason comes
    // back unchanged.
    const Case cases[] = {
        {"images\\Missing.png", "bad picture", "the file is missing."},
        {"images\\Broken.png", "bad picture", "not a PNG, JPEG or BMP image."},
        {"cut.png", "bad picture", "the image file is damaged."},
        {kPng, "bad resize", "it cannot be fitted to the board."},
        {kPng, "couldn't prepare hint", "its small hint image cannot be made."},
        {kPng, "couldn't prepare picture", "the screen cannot show it."},
        {kPng, "something else", "something else"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource + std::string(" ") + c.failure);
        // Only this failure can be brought about by the file itself. In the other rows kPng loads
        // without trouble, so just the wording is checked.
        if (std::string(c.failure) == "bad picture") {
            EXPECT_EQ(failureOf(c.resource), c.failure);
        }
        EXPECT_EQ(Picture::failureInWords(c.resource, c.failure), c.words);
    }
}

TEST_F(PictureTest, OnADisplayThatCannotMakeItsTextureAPictureCannotBePrepared)
{
    TexturelessDisplay textureless;
    // kPng is a good image, so the failure can only come from the display returning 0 for the
    // texture.
    EXPECT_EQ(failureOf(kPng, &textureless), "couldn't prepare picture");
    EXPECT_EQ(textureless.textureCount(), 0u);
    EXPECT_EQ(textureCount(), 0u) << "nothing is made on the display in use";
}

TEST_F(PictureTest, APictureAndItsPiecesLiveOnTheDisplayItWasMadeOnAndReleaseEverythingThere)
{
    Display& other = factoryDisplayOf();
    // The cast makes both sides Display pointers. If the two were one display, the counts below
    // could not show on which of them a texture was made.
    ASSERT_NE(&other, static_cast<Display*>(display));
    const std::size_t otherBefore = other.textureCount();
    const std::size_t shownBefore = display->textureCount();
    // Picture and hint, then four orientations for each of the 48 squares: 2 + 192 = 194.
    const std::size_t placeTextures = 2u + 4u * 48u;
    // A fixed seed makes the run repeatable, since rotatable pieces start turned at random.
    std::srand(1);
    {
        Picture picture(other, kPng);
        EXPECT_EQ(&picture.display(), &other);
        picture.makePieces(true);
        EXPECT_EQ(other.textureCount(), otherBefore + 2u + 48u) << "no turned copy before it is asked for";
        // Asking for a turn is what makes its copy. The upright texture is there already, so the
        // loop adds 3 * 48 = 144 textures to the 50 and reaches 194.
        for (Piece* piece : picture.pieces())
            for (int turns = 0; turns < Piece::kOrientations; ++turns)
                ASSERT_TRUE(other.hasTexture(piece->texture(turns))) << turns;
        EXPECT_EQ(other.textureCount(), otherBefore + placeTextures);
        {
            // The inner block ends the board while the picture still lives. The count after it
            // therefore shows that the board's textures have gone and the picture's 194 have
            // stayed.
            LayoutSwapper2 board(UIContext(), 0, true);
            board.setPicture(&picture);
            ASSERT_EQ(board.sectors().size(), 12u);
            // The twelve swap pieces start with their upright texture alone, like the place
            // pieces; the loop below raises 12 to 48 by asking for each turn.
            EXPECT_EQ(other.textureCount(), otherBefore + placeTextures + 12u);
            for (const Sector* sector : board.sectors())
                for (int turns = 0; turns < SwapPiece::kOrientations; ++turns)
                    ASSERT_TRUE(other.hasTexture(sector->piece()->texture(turns))) << turns;
            EXPECT_EQ(other.textureCount(), otherBefore + placeTextures + 4u * 12u);
        }
        EXPECT_EQ(other.textureCount(), otherBefore + placeTextures) << "the swap pieces go with their board";
        EXPECT_EQ(display->textureCount(), shownBefore) << "nothing is made on the display in use";
    }
    EXPECT_EQ(other.textureCount(), otherBefore) << "everything is released where it was made";
    EXPECT_EQ(display->textureCount(), shownBefore);
}

TEST_F(PictureTest, MakePiecesCutsTheFortyEightSquaresEachWithItsOwnHomeCell)
{
    auto picture = std::make_unique<Picture>(*display, kPng);
    picture->makePieces(false);
    ASSERT_EQ(picture->pieces().size(), 48u);
    EXPECT_EQ(textureCount(), 2u + 48u);

    // Counts how often each cell is named as a home. The pieces may come in any order, so the
    // table is checked after the loop, where a cell named twice shows 2 and a forgotten one 0.
    int homes[8][6] = {};
    std::set<int> textures;
    for (Piece* piece : picture->pieces()) {
        const int column = piece->homeColumn();
        const int row = piece->homeRow();
        // Must stop the test and not merely report, because the two values index the table next.
        ASSERT_TRUE(column >= 0 && column < 8 && row >= 0 && row < 6);
        ++homes[column][row];
        SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
        EXPECT_FALSE(piece->isRotatable());
        EXPECT_EQ(piece->rotation(), 0);
        // Turning a fixed piece does nothing, and asking it for a turned texture gives 0 instead
        // of the upright one.
        piece->rotate();
        EXPECT_EQ(piece->rotation(), 0) << "a piece that cannot turn ignores turning";
        EXPECT_EQ(piece->texture(1), 0);
        textures.insert(piece->currentTexture());

        const Pixels square = texturePixels(piece->currentTexture());
        ASSERT_EQ(square.w, 50);
        ASSERT_EQ(square.h, 50);
        // The square of column 3, row 2 has to match the picture from (150, 100) on, without any
        // deviation, as cutting copies pixels and does not resample them.
        EXPECT_EQ(strayPixels(square, 0, 0, 50, 50, 50 * column, 50 * row, 0), 0);
    }
    for (int column = 0; column < 8; ++column)
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(homes[column][row], 1) << column << "," << row;
    // Ids go into a set, so fewer than 48 would mean that two pieces share a texture.
    EXPECT_EQ(textures.size(), 48u);

    picture.reset();
    EXPECT_EQ(textureCount(), 0u) << "every square is released with the picture";
}

TEST_F(PictureTest, RotatablePiecesHoldTheirSquareTurnedQuarterByQuarterAndStartTurnedAtRandom)
{
    // Fixes the random starting turns, so the comparison with more than one starting rotation
    // further down has the same outcome in each run.
    std::srand(1);
    auto picture = std::make_unique<Picture>(*display, kPng);
    picture->makePieces(true);
    ASSERT_EQ(picture->pieces().size(), 48u);
    EXPECT_EQ(textureCount(), 2u + 48u) << "a turned copy is made when it is first asked for";
    std::size_t shownTurned = 0;
    for (Piece* piece : picture->pieces()) {
        EXPECT_EQ(piece->turnedCopies(), 0);
        // Called for its effect alone: it makes the copy for the present rotation. A piece that
        // starts upright needs none, which is why turnedCopies is then 0 and otherwise 1.
        piece->currentTexture();
        EXPECT_EQ(piece->turnedCopies(), piece->rotation() == 0 ? 0 : 1);
        // The comparison adds 1 for a piece that starts turned. With 36 such pieces, the total
        // after the loop would be 2 + 48 + 36 = 86.
        shownTurned += piece->rotation() != 0;
    }
    EXPECT_EQ(textureCount(), 2u + 48u + shownTurned) << "showing a piece makes its orientation alone";

    std::set<int> startingRotations;
    for (Piece* piece : picture->pieces()) {
        SCOPED_TRACE(std::to_string(piece->homeColumn()) + "," + std::to_string(piece->homeRow()));
        ASSERT_TRUE(piece->isRotatable());
        const Pixels upright = texturePixels(piece->texture(0));
        const Pixels quarter = texturePixels(piece->texture(1));
        const Pixels half = texturePixels(piece->texture(2));
        const Pixels threeQuarters = texturePixels(piece->texture(3));
        ASSERT_EQ(quarter.w, 50);
        ASSERT_EQ(half.w, 50);
        ASSERT_EQ(threeQuarters.w, 50);
        int wrong = 0;
        // Follows each pixel of the upright square through the clockwise turns. The top left pixel
        // (0, 0) goes to (49, 0) after one quarter, to (49, 49) after two and to (0, 49) after
        // three. Checking the whole square tells a turn from a mirrored copy, which could agree at
        // single points.
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) {
                const std::uint32_t colour = upright.at(x, y);
                wrong += quarter.at(49 - y, x) != colour;
                wrong += half.at(49 - x, 49 - y) != colour;
                wrong += threeQuarters.at(y, 49 - x) != colour;
            }
        EXPECT_EQ(wrong, 0);

        const int start = piece->rotation();
        startingRotations.insert(start);
        EXPECT_EQ(piece->currentTexture(), piece->texture(start));
        // Four turns lead back to the start and pass the wrap from 3 to 0 on the way: a piece that
        // starts at 3 shows 0, 1, 2 and 3 again. At each step the shown texture must be the one
        // cached for that rotation, not a new one.
        for (int turn = 1; turn <= 4; ++turn) {
            piece->rotate();
            EXPECT_EQ(piece->rotation(), (start + turn) % 4);
            EXPECT_EQ(piece->currentTexture(), piece->texture((start + turn) % 4));
        }
    }
    EXPECT_GT(startingRotations.size(), 1u);
    EXPECT_EQ(textureCount(), 2u + 4u * 48u);

    picture.reset();
    EXPECT_EQ(textureCount(), 0u) << "the turned copies are released with their pieces";
}

TEST_F(PictureTest, APieceWithNoSquareBehindItsTextureStaysUprightAndCannotTurn)
{
    const std::size_t before = textureCount();
    {
        // Rotation is requested, but texture 0 leaves no pixels from which a turned copy could be
        // made. The piece gives up turning, stays at rotation 0 and writes a line to the log,
        // which the last check looks for.
        Piece piece(display, 0, 3, 4, true);
        EXPECT_FALSE(piece.isRotatable());
        EXPECT_EQ(piece.rotation(), 0);
        piece.rotate();
        EXPECT_EQ(piece.rotation(), 0);
        EXPECT_EQ(piece.currentTexture(), 0);
        EXPECT_EQ(textureCount(), before);
    }
    EXPECT_NE(testing_support::logText().find("Piece 3,4 has no square to turn"), std::string::npos);
}

TEST_F(PictureTest, CopyRegionBlitsTheRectangleToTheTargetsCornerClippedToTheImage)
{
    Picture picture(*display, kPng);
    SDL_Surface* target = display->createSurface(60, 40);
    ASSERT_NE(target, nullptr);

    // The rectangle lands at the target's corner, not at its own position in the picture. Column
    // 30 and row 20, the first ones past it, stay black.
    picture.copyRegion(target, 120, 70, 30, 20);
    Pixels copied = readPixels(target);
    EXPECT_EQ(strayPixels(copied, 0, 0, 30, 20, 120, 70, 0), 0);
    EXPECT_EQ(copied.at(30, 0), 0u);
    EXPECT_EQ(copied.at(0, 20), 0u);

    // The first copy filled 30 x 20 pixels, which include (20, 0) and (0, 10). Without clearing
    // them the two checks for black below would fail.
    SDL_FillRect(target, nullptr, 0);
    // Only 400 - 380 = 20 columns and 300 - 290 = 10 rows of the requested 50 x 50 exist, so that
    // much is copied and the rest of the target stays as it was.
    picture.copyRegion(target, 380, 290, 50, 50);
    copied = readPixels(target);
    EXPECT_EQ(strayPixels(copied, 0, 0, 20, 10, 380, 290, 0), 0);
    EXPECT_EQ(copied.at(20, 0), 0u) << "nothing beyond the image's right edge";
    EXPECT_EQ(copied.at(0, 10), 0u) << "nothing below its bottom edge";

    // There is nothing to compare here; the call passes by returning.
    picture.copyRegion(nullptr, 0, 0, 50, 50);
    SDL_FreeSurface(target);
}

TEST_F(PictureTest, PicturesOf400By300And1600By1200BothCoverTheBoardOf400By300)
{
    // A 1600 x 1200 picture is held no finer than the display's density; a
    // 400 x 300 one is never blown up.
    const struct {
        const char* resource;
        int windowWidth, windowHeight;
        int density;
        int tolerance;
    } cases[] = {{kPng, 640, 480, 1, 0},          {kPng, 1920, 1440, 1, 0},
                 {kDensePng, 640, 480, 1, 0},     {kDensePng, 1280, 960, 2, 0},
                 {kDensePng, 1920, 1440, 3, 3},   {kDensePng, 2560, 1920, 4, 0}};
    std::srand(3);
    // The tolerance follows the reduction needed. From 1600 pixels to 400 or 800 it is a whole
    // factor of 4 or 2, and at density 4 there is none, so the colours must match exactly. Density
    // 3 needs 1200 pixels, a ratio of 4 to 3 that blends neighbours, hence the 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.resource) + " on " + std::to_string(c.windowWidth));
        ASSERT_TRUE(display->resizeWindow(c.windowWidth, c.windowHeight));
        Picture picture(*display, c.resource);
        ASSERT_EQ(picture.density(), c.density);
        for (int texture : {picture.texture(), picture.hintTexture()})
            EXPECT_EQ(display->textureDensity(texture), c.density);
        EXPECT_EQ(display->textureSize(picture.texture()).width, 400);
        EXPECT_EQ(display->textureSize(picture.texture()).height, 300);
        EXPECT_EQ(display->textureSize(picture.hintTexture()).width, 200);
        EXPECT_EQ(display->textureSize(picture.hintTexture()).height, 150);

        picture.makePieces(true);
        for (const Piece* piece : picture.pieces())
            for (int turns = 0; turns < Piece::kOrientations; ++turns) {
                const int texture = piece->texture(turns);
                ASSERT_EQ(display->textureSize(texture).width, 50) << turns;
                ASSERT_EQ(display->textureSize(texture).height, 50) << turns;
                ASSERT_EQ(display->textureDensity(texture), c.density) << turns;
            }
        // The upright square holds the picture's pixels under its home cell.
        const Piece* piece = *picture.pieces().begin();
        const Pixels square = texturePixels(piece->texture(0));
        ASSERT_EQ(square.w, 50 * c.density);
        // Takes the point 10 right and 30 down within the square. At density 3 that is held pixel
        // (30, 90), while the expected colour is still looked up in logical coordinates.
        EXPECT_TRUE(nearColour(square.at(10 * c.density, 30 * c.density),
                               pictureColour(50 * piece->homeColumn() + 10, 50 * piece->homeRow() + 30),
                               c.tolerance));

        LayoutSwapper2 board(UIContext(), 2, false);
        board.setPicture(&picture);
        // Expected sizes come from each piece's home sector and not from a fixed number like the
        // 50 of the place pieces; the density is the picture's own.
        for (const Sector* sector : board.sectors()) {
            const SwapPiece* swapPiece = sector->piece();
            const int texture = swapPiece->texture(0);
            EXPECT_EQ(display->textureSize(texture).width, swapPiece->homeSector()->rect().w);
            EXPECT_EQ(display->textureSize(texture).height, swapPiece->homeSector()->rect().h);
            EXPECT_EQ(display->textureDensity(texture), c.density);
        }
    }
    ASSERT_TRUE(display->resizeWindow(640, 480));
}

TEST_F(PictureTest, DrawnAtItsLogicalSizeADensePictureShowsWhatThePlainOneShows)
{
    for (const char* resource : {kPng, kDensePng}) {
        SCOPED_TRACE(resource);
        // At scale 1 the dense image is held at density 1, so both images must give the same 400 x
        // 300 pixels with no deviation.
        LogicalPlaneDisplay plane(1.0);
        {
            Picture picture(plane, resource);
            picture.draw(plane, 100, 80);
            const Pixels screen = readPixels(plane.screen);
            EXPECT_EQ(strayPixels(screen, 100, 80, 400, 300, 0, 0, 0), 0);
            EXPECT_EQ(screen.at(99, 80), 0u);
            EXPECT_EQ(screen.at(500, 379), 0u);
            picture.makePieces(false);
            // Shows only that the squares can be drawn here; the screen was read before this loop.
            for (const Piece* piece : picture.pieces())
                piece->draw(plane, 0, 0);
        }
        EXPECT_EQ(plane.textureCount(), 0u);
    }
}

TEST_F(PictureTest, EveryGridIsCutAtThePicturesDensityAndItsSquaresTileThePictureExactly)
{
    for (const char* resource : {kPng, kDensePng}) {
        for (int size = 0; size < PlaceGrid::kSizes; ++size) {
            SCOPED_TRACE(std::string(resource) + " size " + std::to_string(size));
            const PlaceGrid grid = PlaceGrid::ofSize(size);
            LogicalPlaneDisplay plane(1.0);
            // Declared after the plane and so destroyed before it, because the picture gives its
            // textures back to the display it was made on.
            Picture picture(plane, resource);
            picture.draw(plane, 0, 0);
            // Keeps what the uncut picture looks like, then clears the plane. Without the
            // clearing, a gap between squares would show the picture drawn before and go
            // unnoticed.
            const Pixels whole = readPixels(plane.screen);
            plane.clear();
            picture.makePieces(false, grid);
            ASSERT_EQ(picture.pieces().size(), static_cast<std::size_t>(grid.squares()));
            for (const Piece* piece : picture.pieces()) {
                // The expected size comes from the grid's cell for this piece, so the check holds
                // for each grid size, including cells that are not 50 x 50. The held pixels are
                // that size times the density.
                const Rect square = grid.cellRect(piece->homeColumn(), piece->homeRow());
                const SDL_Surface* pixels = plane.pixelsOf(piece->texture(0));
                ASSERT_NE(pixels, nullptr);
                EXPECT_EQ(pixels->w, square.w * picture.density());
                EXPECT_EQ(pixels->h, square.h * picture.density());
                EXPECT_EQ(plane.textureSize(piece->texture(0)).width, square.w);
                EXPECT_EQ(plane.textureSize(piece->texture(0)).height, square.h);
                // Each square is drawn back at its home cell. A gap, a shifted cut or a square
                // with the wrong home then shows up as differing pixels.
                piece->draw(plane, square.x, square.y);
            }
            const Pixels tiled = readPixels(plane.screen);
            int differing = 0;
            for (int y = 0; y < Picture::kHeight; ++y)
                for (int x = 0; x < Picture::kWidth; ++x)
                    differing += tiled.at(x, y) != whole.at(x, y);
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST_F(PictureTest, AboveScaleOneAPictureWithAFactorFourVariantIsReadFromItAtTheDisplaysDensity)
{
    const struct {
        double scale;
        const char* resource;
        int density;
    } cases[] = {
        {1.0, kShippedPng, 1},
        {1.5, kShippedPng, 2},
        {2.0, kShippedPng, 2},
        {3.0, kShippedPng, 3},
        {4.0, kShippedPng, 4},
        {5.0, kShippedPng, 4},
        {3.0, kPng, 1},
    };
    std::uint64_t plainFingerprint = 0;
    {
        LogicalPlaneDisplay plane(1.0);
        // The picture is a temporary that ends with this statement, before its plane does. The one
        // value serves for all the rows below, so a fingerprint may depend neither on the scale
        // nor on the resource's name.
        plainFingerprint = Picture(plane, kPng).fingerprint();
    }
    // Scale 1.5 already reads the finer variant and holds it at 2, and scale 5 stays at 4, the
    // finest there is. The last row has no such variant and keeps density 1 even at scale 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.resource) + " at " + std::to_string(c.scale));
        LogicalPlaneDisplay plane(c.scale);
        Picture picture(plane, c.resource);
        EXPECT_EQ(picture.density(), c.density);
        EXPECT_EQ(plane.pixelsOf(picture.texture())->w, 400 * c.density);
        // Compares addresses, not text, which works because the table stores the kPng pointer
        // itself.
        EXPECT_EQ(picture.name(), c.resource == kPng ? "Test" : "Shipped") << "the title is the resource's";
        // Saved games know the picture by the same fingerprint at any scale.
        EXPECT_EQ(picture.fingerprint(), plainFingerprint);
    }
}

TEST_F(PictureTest, HeldAtTheDisplaysDensityAFinePictureShowsWhatItsFullSizeShowed)
{
    // What the window shows of the picture and of its hint, each drawn
    // alone at the plane's corner.
    auto shownOf = [this](int texture) {
        display->clear();
        display->draw(texture, 0, 0);
        // At scale 2 the logical 400 x 300 corner becomes 800 x 600 pixels of the window, and only
        // these are collected, row by row from the top. The hint covers a quarter of that area, so
        // its comparison includes the cleared surroundings.
        const Rect device = display->mapping().toDevice(Rect{0, 0, 400, 300});
        const Pixels screen = readPixels(display->surface());
        Pixels part;
        part.w = device.w;
        part.h = device.h;
        for (int y = 0; y < device.h; ++y)
            for (int x = 0; x < device.w; ++x)
                part.rgb.push_back(screen.at(x, y));
        return part;
    };
    for (const char* resource : {kDensePng, "images\\Large.jpg"}) {
        for (int scale : {1, 2, 3}) {
            SCOPED_TRACE(std::string(resource) + " at " + std::to_string(scale));
            ASSERT_TRUE(display->resizeWindow(640 * scale, 480 * scale));
            // The picture and hint as they were held at 1600 x 1200 whatever
            // the scale.
            SDL_Surface* full = loadFittedSurface(resource, 1600, 1200);
            ASSERT_NE(full, nullptr);
            SDL_Surface* fullHint = zoomSurface(full, 0.5, 0.5, SMOOTHING_ON);
            // The 4 states the density: 1600 held pixels count as 400 logical ones, and the hint's
            // 800 as 200. Both are therefore drawn at the same size as the textures of the picture
            // under test.
            const int fullTexture = display->prepareTexture(full, "", 4);
            const int fullHintTexture = display->prepareTexture(fullHint, "", 4);
            // The test owns both surfaces and needs only the textures from here on.
            SDL_FreeSurface(full);
            SDL_FreeSurface(fullHint);
            {
                Picture picture(*display, resource);
                EXPECT_EQ(picture.density(), scale);
                EXPECT_EQ(texturePixels(picture.texture()).w, 400 * scale) << "nothing finer is held";
                const Pixels fullShown = shownOf(fullTexture);
                const Pixels shown = shownOf(picture.texture());
                // Guards the next comparison, as two empty parts would also be equal.
                ASSERT_EQ(shown.w, 400 * scale);
                EXPECT_EQ(shown.rgb, fullShown.rgb) << "the picture";
                EXPECT_EQ(shownOf(picture.hintTexture()).rgb, shownOf(fullHintTexture).rgb) << "the hint";
            }
            // These two belong to the test and not to a picture, so the final count of 0 depends
            // on releasing them here.
            display->releaseTexture(fullTexture);
            display->releaseTexture(fullHintTexture);
        }
    }
    ASSERT_TRUE(display->resizeWindow(640, 480));
    EXPECT_EQ(textureCount(), 0u);
}

} // namespace
