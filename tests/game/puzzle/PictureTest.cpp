#include "game/puzzle/LayoutSwapper2.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/Piece.h"
#include "game/puzzle/Sector.h"
#include "game/puzzle/SwapPiece.h"

#include "PuzzleFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
    int createTexture(SDL_Surface*) override { return 0; }
    int loadTextureFile(const std::string&) override { return 0; }
    void freeTexture(int) override {}
};

class PictureTest : public PuzzleFixture {
protected:
    /// The message a construction on the display throws (the recording one
    /// when null); empty when it succeeds.
    std::string failureOf(const std::string& resourceName, Display* on = nullptr) const
    {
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
        shared = display->registeredNameCount();
    }

    /// Textures registered beyond those the game held at the start.
    std::size_t textureCount() const { return display->registeredNameCount() - shared; }

    std::size_t shared = 0;
};

TEST_F(PictureTest, APictureOfExactly400By300IsPreparedWholeAndAtHalfSize)
{
    struct Case {
        const char* resource;
        const char* title;
        int tolerance;
    };
    const Case cases[] = {
        {kPng, "Test", 0},
        {kJpeg, "Test", 24},
        {"Nature\\Sunset.final.jpg", "Sunset.final", 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        const std::size_t before = textureCount();
        {
            Picture picture(*display, c.resource);
            EXPECT_EQ(picture.name(), c.title);
            EXPECT_TRUE(picture.pieces().empty());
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
            int stray = 0;
            for (int y = 0; y < 150; ++y)
                for (int x = 0; x < 200; ++x)
                    if ((2 * x) % 50 > 1 && (2 * x) % 50 < 48 && (2 * y) % 50 > 1 &&
                        (2 * y) % 50 < 48 &&
                        !nearColour(hint.at(x, y), pictureColour(2 * x, 2 * y), c.tolerance + 3))
                        ++stray;
            EXPECT_EQ(stray, 0);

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
    const Case cases[] = {
        {"images\\Missing.png", "bad picture"},
        {"images\\Broken.png", "bad picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        EXPECT_EQ(failureOf(c.resource), c.message);
        EXPECT_EQ(textureCount(), 0u);
    }
}

/// Other sizes are scaled to cover the board and cut around their centre:
/// the board's centre shows the image's centre and the pieces are cut from
/// the fitted picture.
TEST_F(PictureTest, APictureOfAnyOtherSizeIsFittedTo400By300AroundItsCentre)
{
    struct Case {
        const char* resource;
        int w, h;
    };
    const Case cases[] = {
        {"images\\Short.png", 400, 280},
        {"images\\Square.png", 300, 300},
        {"images\\Large.jpg", 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        auto picture = std::make_unique<Picture>(*display, c.resource);
        const Pixels whole = texturePixels(picture->texture());
        ASSERT_EQ(whole.w, 400);
        ASSERT_EQ(whole.h, 300);
        // Red and green are smooth gradients; blue jumps at every square.
        const std::uint32_t smooth = 0xffff00;
        EXPECT_TRUE(nearColour(whole.at(200, 150) & smooth, pictureColour(c.w / 2, c.h / 2) & smooth, 12))
            << std::hex << whole.at(200, 150) << " " << pictureColour(c.w / 2, c.h / 2);
        EXPECT_EQ(texturePixels(picture->hintTexture()).w, 200);
        picture->makePieces(false);
        EXPECT_EQ(picture->pieces().size(), 48u);
    }
    EXPECT_EQ(textureCount(), 0u);
}

TEST_F(PictureTest, AFailureIsPutIntoWordsForThePlayer)
{
    const std::string png = picturePng(40, 30);
    writeFile("cut.png", png.substr(0, png.size() / 2));
    struct Case {
        const char* resource;
        const char* failure;
        const char* words;
    };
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
        if (std::string(c.failure) == "bad picture") {
            EXPECT_EQ(failureOf(c.resource), c.failure);
        }
        EXPECT_EQ(Picture::failureInWords(c.resource, c.failure), c.words);
    }
}

TEST_F(PictureTest, OnADisplayThatCannotMakeItsTextureAPictureCannotBePrepared)
{
    TexturelessDisplay textureless;
    EXPECT_EQ(failureOf(kPng, &textureless), "couldn't prepare picture");
    EXPECT_EQ(textureless.textureCount(), 0u);
    EXPECT_EQ(textureCount(), 0u) << "nothing is made on the display in use";
}

TEST_F(PictureTest, APictureAndItsPiecesLiveOnTheDisplayItWasMadeOnAndReleaseEverythingThere)
{
    Display& other = factoryDisplayOf();
    ASSERT_NE(&other, static_cast<Display*>(display));
    const std::size_t otherBefore = other.textureCount();
    const std::size_t shownBefore = display->textureCount();
    const std::size_t placeTextures = 2u + 4u * 48u;
    std::srand(1);
    {
        Picture picture(other, kPng);
        EXPECT_EQ(&picture.display(), &other);
        picture.makePieces(true);
        EXPECT_EQ(other.textureCount(), otherBefore + placeTextures);
        for (Piece* piece : picture.pieces())
            for (int turns = 0; turns < Piece::kOrientations; ++turns)
                ASSERT_TRUE(other.hasTexture(piece->texture(turns))) << turns;
        {
            LayoutSwapper2 board(UIContext(), 0, true);
            board.setPicture(&picture);
            ASSERT_EQ(board.sectors().size(), 12u);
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

    int homes[8][6] = {};
    std::set<int> textures;
    for (Piece* piece : picture->pieces()) {
        const int column = piece->homeColumn();
        const int row = piece->homeRow();
        ASSERT_TRUE(column >= 0 && column < 8 && row >= 0 && row < 6);
        ++homes[column][row];
        SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
        EXPECT_FALSE(piece->isRotatable());
        EXPECT_EQ(piece->rotation(), 0);
        piece->rotate();
        EXPECT_EQ(piece->rotation(), 0) << "a piece that cannot turn ignores turning";
        EXPECT_EQ(piece->texture(1), 0);
        textures.insert(piece->currentTexture());

        const Pixels square = texturePixels(piece->currentTexture());
        ASSERT_EQ(square.w, 50);
        ASSERT_EQ(square.h, 50);
        EXPECT_EQ(strayPixels(square, 0, 0, 50, 50, 50 * column, 50 * row, 0), 0);
    }
    for (int column = 0; column < 8; ++column)
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(homes[column][row], 1) << column << "," << row;
    EXPECT_EQ(textures.size(), 48u);

    picture.reset();
    EXPECT_EQ(textureCount(), 0u) << "every square is released with the picture";
}

TEST_F(PictureTest, RotatablePiecesHoldTheirSquareTurnedQuarterByQuarterAndStartTurnedAtRandom)
{
    std::srand(1);
    auto picture = std::make_unique<Picture>(*display, kPng);
    picture->makePieces(true);
    ASSERT_EQ(picture->pieces().size(), 48u);
    EXPECT_EQ(textureCount(), 2u + 4u * 48u);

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
        for (int turn = 1; turn <= 4; ++turn) {
            piece->rotate();
            EXPECT_EQ(piece->rotation(), (start + turn) % 4);
            EXPECT_EQ(piece->currentTexture(), piece->texture((start + turn) % 4));
        }
    }
    EXPECT_GT(startingRotations.size(), 1u);

    picture.reset();
    EXPECT_EQ(textureCount(), 0u) << "the turned copies are released with their pieces";
}

TEST_F(PictureTest, APieceWithNoSquareBehindItsTextureStaysUprightAndCannotTurn)
{
    const std::size_t before = textureCount();
    {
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

    picture.copyRegion(target, 120, 70, 30, 20);
    Pixels copied = readPixels(target);
    EXPECT_EQ(strayPixels(copied, 0, 0, 30, 20, 120, 70, 0), 0);
    EXPECT_EQ(copied.at(30, 0), 0u);
    EXPECT_EQ(copied.at(0, 20), 0u);

    SDL_FillRect(target, nullptr, 0);
    picture.copyRegion(target, 380, 290, 50, 50);
    copied = readPixels(target);
    EXPECT_EQ(strayPixels(copied, 0, 0, 20, 10, 380, 290, 0), 0);
    EXPECT_EQ(copied.at(20, 0), 0u) << "nothing beyond the image's right edge";
    EXPECT_EQ(copied.at(0, 10), 0u) << "nothing below its bottom edge";

    picture.copyRegion(nullptr, 0, 0, 50, 50);
    SDL_FreeSurface(target);
}

} // namespace
