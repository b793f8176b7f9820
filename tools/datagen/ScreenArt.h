#pragma once

#include "Image.h"
#include "TrueTypeFont.h"

#include <string>
#include <vector>

/// Faces the screen pictures write their headings and texts with, and the
/// scale the pictures are drawn at: the faces are opened at scale times
/// their point size at scale 1.
struct ScreenFonts {
    const TrueTypeFont& logo;    // the big title on the splash
    const TrueTypeFont& heading; // headings of screens and panels
    const TrueTypeFont& body;    // running text
    int scale = 1;
};

/// A rectangle of a screen, in pixels from its top-left corner.
struct Area {
    int x, y, w, h;
};

/// Where the play screen's backgrounds draw wells for the board, the hint
/// image and the on-deck buckets with their cycle buttons and count labels.
/// The dialog definitions place those controls on them.
namespace play_layout {
const Area kBoard{12, 56, 400, 300};
const Area kHint{428, 56, 200, 150};
const Area kInfo{428, 220, 200, 112};
const int kBuckets = 6;
/// Bucket n (0-based) is at x = kBucketX + n × kBucketPitch.
const int kBucketX = 12;
const int kBucketPitch = 70;
const Area kBucket{0, 372, 50, 50};
const Area kCycleButton{0, 426, 50, 18};
const Area kCountLabel{0, 448, 50, 18};
} // namespace play_layout

/// Where the main menu's background draws its panels.
namespace menu_layout {
const Area kPackageList{20, 84, 170, 330};
const Area kBrowser{210, 60, 410, 354};
const Area kButtonBar{20, 426, 600, 44};
} // namespace menu_layout

/// Where the credits screen draws its panels: the game's own credits on the
/// left, what it is built with on the right.
namespace credits_layout {
const Area kGame{20, 64, 290, 352};
const Area kBuiltWith{330, 64, 290, 352};
const Area kButtonBar{20, 426, 600, 44};
} // namespace credits_layout

/// Where the preview and finished screens show the picture.
namespace picture_layout {
const Area kPreviewPicture{20, 64, 400, 300};
const Area kFinishedPicture{120, 64, 400, 300};
} // namespace picture_layout

/// Pictures of whole screens and dialog panels, sized in art units and drawn
/// at the fonts' scale (the splash and the icon at scale 1 only). Corners
/// outside a rounded panel are fully transparent.
namespace screen_art {

Image splash(const ScreenFonts& fonts, int width, int height);
Image mainMenu(const ScreenFonts& fonts);
Image playScreen(const ScreenFonts& fonts, bool withBuckets);
Image preview(const ScreenFonts& fonts);
/// The finished screen's background with its heading.
Image finished(const ScreenFonts& fonts, const std::string& heading = "Puzzle complete!");
/// The whole-screen credits: the logo over two wells and the button bar; the
/// texts are the dialog's labels.
Image credits(const ScreenFonts& fonts);
/// A rounded panel with a heading band; paragraphs (empty: none) are written
/// below the heading, word-wrapped; textBottom, when given, gets the row
/// below the last of them.
Image panel(const ScreenFonts& fonts, int width, int height, const std::string& heading,
            const std::vector<std::string>& paragraphs = {}, int* textBottom = nullptr);
/// The game's icon, size × size pixels: a gold jigsaw piece, as on the
/// splash, on a rounded tile of the splash's blue. The corners outside the
/// tile are fully transparent.
Image icon(int size);
/// The congratulation laid over a solved board: a banner and stars on a
/// transparent ground.
Image youDidIt(const ScreenFonts& fonts, int width, int height, const std::string& text = "You did it!");

} // namespace screen_art
