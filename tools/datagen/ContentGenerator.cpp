/*
 * Generates the game's data as files below an output folder: fonts, skins, screen pictures,
 * sounds, music, picture packages and icons. The run method drives everything: it clears the
 * folders of an earlier run, makes the fonts, then writes the content while the picture packages
 * are made on another thread, and writes the icons last. Content passes from a painter or
 * synthesiser through an encoder to writeContent, which records the resource name and writes the
 * file. Fonts must come before widgets, because writeFonts measures the row height that
 * writeWidgets gives the list highlight. Worker threads only paint, encode or write files of their
 * own; the list of written names belongs to the thread that called run.
 */
#include "ContentGenerator.h"

#include "ColourQuantizer.h"
#include "ImageEncoding.h"
#include "OutputFile.h"
#include "PicturePackage.h"
#include "SFontWriter.h"
#include "ScreenArt.h"
#include "SoundSynth.h"
#include "TitleMusic.h"
#include "TrueTypeFont.h"
#include "UiArt.h"

#include "Graphics/ScaleVariants.h"

#include "OggEncoder.h"
#include "Pcm16.h"
#include "WaveEncoder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <utility>

// Stands outside the unnamed namespace because the header declares it extern. That earlier
// declaration gives the constant external linkage; without it a const pointer at this level would
// be private to this file.
const char* const kDefaultFontFolder = "/usr/share/fonts/truetype/dejavu";

namespace {

namespace fs = std::filesystem;

// The faces are bare file names, joined to the font folder by fontPath, so another folder must
// hold files of the same names.
const char* const kSans = "DejaVuSans.ttf";
const char* const kSansBold = "DejaVuSans-Bold.ttf";
const char* const kSerifBold = "DejaVuSerif-Bold.ttf";

// The top-level output folders. Together with the icon folder below, they are also the ones
// clearEarlierOutput deletes, so a new output folder has to be added to the list there or its old
// files survive a later run.
const char* const kContentFolder = "content";
const char* const kPictureFolder = "pictures";
const char* const kPackageFolder = "packages";
// Appended directly to a recipe's name, hence the leading dot.
const char* const kPicturePackageExtension = ".picpak";
const char* const kIconFolder = "icons";
/// The window's icon, read by the game by this name.
const char* const kWindowIcon = "images\\Icon.png";
const int kWindowIconSize = 48;
/// The icon sizes installed for the desktop.
const int kDesktopIconSizes[] = {48, 128, 256};
/// Left in the output folder so that a later run knows which folders are its own.
const char* const kOwnerMark = ".pixaroon-datagen";

/// Loaded images are keyed on this colour.
const Colour kGameTransparent{240, 0, 240, 255};

/// The title music; the game plays it by this name.
const char* const kTitleMusic = "assets\\audio\\music\\Title.ogg";
/// Vorbis quality (-0.1 to 1) of the title music: soft synthesised sound
/// keeps well at a low rate.
const float kTitleMusicQuality = 0.3f;

/// Every widget's font unless it names another; lists size their highlight to it.
const char* const kDefaultFont = "fonts\\Expo.png";

const Colour kLightText{245, 240, 225};
// The fourth value is alpha: below 255, the shadow lets some of the background through.
const Colour kTextShadow{10, 10, 30, 200};

// One font to make: the resource to write, the face to read and how to draw it. The writer derives
// the character list's name and the name of each scale's image from resourceName.
struct FontRecipe {
    const char* resourceName;
    const char* face;
    // The size for scale 1; makeSFontSet returns the images of the set in order of scale.
    int pointSize;
    SFontStyle style;
};

// A family of button skins that differ only in their look. One painter call per look and scale
// makes them all.
struct ButtonSet {
    const char* prefix; // resource names are prefix + look name + ".png"
    // The size at scale 1. The scale goes to the painter as a separate argument, so these numbers
    // are never multiplied here.
    int width, height;
    ui_art::ButtonIcon icon;
    // When false, only the Normal, Hover and Pressed looks are made and no Focus or Disabled skin
    // exists under this prefix.
    bool withFocusAndDisabled;
};

} // namespace

// Only stores the two folders; nothing is read or written until run is called.
ContentGenerator::ContentGenerator(std::string outputFolder, std::string fontFolder)
    : outputFolder_(std::move(outputFolder)), fontFolder_(std::move(fontFolder))
{
}

// The order matters: clearing must finish before anything is written, and writeFonts must finish
// before writeWidgets. The packages can overlap with the content because writePictures only reads
// outputFolder_ and leaves written_ and listItemHeight_ alone.
bool ContentGenerator::run()
{
    // A second run on the same object would otherwise list its names after those of the first.
    written_.clear();
    // Without its faces the generator stops at once, before anything slow.
    if (!clearEarlierOutput() || !writeFonts())
        return false;
    // The picture packages go to folders of their own: they are made while
    // the content is.
    std::future<bool> pictures = std::async(std::launch::async, [this] { return writePictures(); });
    // The chain stops at the first step that fails, while the packages carry on in their own
    // thread.
    const bool content = writeWidgets() && writeScreens() && writeSounds() && writeMusic();
    // Collected even when the content has failed, so the thread has finished with this object
    // before run returns.
    const bool packages = pictures.get();
    // Icons are written only after both halves succeed. The window icon goes through writeContent,
    // so its name is the last one in written().
    return content && packages && writeIcons();
}

// Prepares the output folder. Only the four named folders are deleted, and only if the mark is
// present; other files beside them stay. A folder without the mark may belong to somebody else, so
// a first run there deletes nothing.
bool ContentGenerator::clearEarlierOutput() const
{
    std::error_code error;
    const fs::path root(outputFolder_);
    // Succeeds when the folder already exists. The error_code form reports a failure in error
    // instead of throwing.
    fs::create_directories(root, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s\n", outputFolder_.c_str());
        return false;
    }
    if (fs::exists(root / kOwnerMark))
        for (const char* folder : {kContentFolder, kPictureFolder, kPackageFolder, kIconFolder})
            fs::remove_all(root / folder, error);
    // Written before any content, so even a run that fails halfway leaves a folder the next run
    // recognises and clears.
    std::ofstream(root / kOwnerMark) << "Written by pixaroon-datagen; its folders here are rewritten on every run.\n";
    return true;
}

std::string ContentGenerator::fontPath(const std::string& fileName) const
{
    return (fs::path(fontFolder_) / fileName).string();
}

// Turns a resource name into a file path and, although const, creates the parent folders on disk
// as a side effect.
std::string ContentGenerator::contentPath(const std::string& resourceName) const
{
    std::string relative = resourceName;
    // A backslash is an ordinary character in a Linux file name. Without this replacement a whole
    // resource name would become one oddly named file directly in content/.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const fs::path path = fs::path(outputFolder_) / kContentFolder / relative;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    return path.string();
}

// The way into content/ for every kind of resource. It appends to written_ without a lock, so it
// may be called only from the thread that runs the content steps, not from the painting or package
// tasks.
bool ContentGenerator::writeContent(const std::string& resourceName, const std::string& bytes)
{
    written_.push_back(resourceName);
    return writeOutputFile(contentPath(resourceName), bytes);
}

bool ContentGenerator::png(const std::string& resourceName, const Image& image)
{
    return writeContent(resourceName, encodePng(image));
}

// Calls paint once per scale, from 1 up to and including the largest variant, and stops at the
// first file that fails. The painter is used only during this call, so callers may pass lambdas
// that capture their locals by reference.
bool ContentGenerator::skin(const std::string& resourceName, const std::function<Image(int scale)>& paint)
{
    for (int scale = 1; scale <= zel::kLargestScaleVariant; ++scale)
        if (!png(zel::scaleVariantName(resourceName, scale), paint(scale)))
            return false;
    return true;
}

bool ContentGenerator::wav(const std::string& resourceName, const std::vector<float>& samples)
{
    // Sound effects have a single channel; the music takes its own path because it has its own
    // channel count. Both use the same sample rate.
    return writeContent(resourceName, encodeWave(toPcm16(samples), 1, synth::kSampleRate));
}

// Writes each font as a character list and one image per scale, and takes the list row height from
// the default font on the way.
bool ContentGenerator::writeFonts()
{
    // The three Expo fonts share one face and point size, so a caption can change between normal,
    // highlighted and dimmed without changing size. The highlight's second colour has alpha 0,
    // which leaves its dark ink without a visible shadow.
    const FontRecipe fonts[] = {
        {kDefaultFont, kSansBold, 13, {kLightText, kTextShadow, 1, false, 0}},
        // Dark ink on the gold band of the selected row.
        {"fonts\\ExpoHighlight.png", kSansBold, 13, {Colour{28, 22, 10}, Colour{0, 0, 0, 0}, 1, false, 0}},
        {"fonts\\Title.png", kSerifBold, 26, {Colour{255, 222, 120}, Colour{40, 20, 10, 230}, 2, true, 0}},
        {"fonts\\Large.png", kSansBold, 18, {Colour{250, 250, 255}, kTextShadow, 2, false, 0}},
        // Announcements such as a new best time: large, in the title's gold.
        {"fonts\\Gold.png", kSansBold, 20, {Colour{255, 214, 96}, kTextShadow, 2, false, 0}},
        {"fonts\\Small.png", kSans, 10, {Colour{220, 224, 236}, Colour{10, 10, 30, 180}, 1, false, 0}},
        // The captions of disabled controls: dimmed, still readable.
        {"fonts\\ExpoDim.png", kSansBold, 13, {Colour{168, 172, 184}, kTextShadow, 1, false, 0}},
    };
    // Fetched once and given to every font, so they all cover the same additional characters.
    const std::u32string extra = sfontExtraCharacters();
    for (const FontRecipe& recipe : fonts) {
        const SFontSet set = makeSFontSet(fontPath(recipe.face), recipe.pointSize, recipe.style, extra);
        // An empty image set counts as a failure. Testing it first also makes the later access to
        // images[0] valid.
        bool written = !set.images.empty() &&
                       writeContent(sfontCharacterListName(recipe.resourceName), set.characterList);
        // Index 0 holds scale 1, so index 2, for example, is written under the variant name for
        // scale 3. The loop ends as soon as one write fails.
        for (std::size_t index = 0; written && index < set.images.size(); ++index)
            written = png(zel::scaleVariantName(recipe.resourceName, static_cast<int>(index) + 1),
                          set.images[index]);
        if (!written) {
            std::fprintf(stderr, "cannot make the font %s\n", recipe.resourceName);
            return false;
        }
        // Each newline in the character list stands for one band of glyphs in the image, so height
        // divided by bands is the height of a text row. For example, an image 48 rows high with 3
        // newlines gives 16. The max guards against division by zero when the list has no newline.
        const int bands = static_cast<int>(std::count(set.characterList.begin(), set.characterList.end(), '\n'));
        if (std::string(recipe.resourceName) == kDefaultFont)
            listItemHeight_ = set.images[0].height() / std::max(1, bands);
    }
    return true;
}

bool ContentGenerator::writeWidgets()
{
    using ui_art::ButtonIcon;
    using ui_art::ButtonLook;
    const ButtonSet buttons[] = {
        {"images\\UI\\Button", 120, 32, ButtonIcon::None, true},
        {"images\\UI\\WideButton", 180, 36, ButtonIcon::None, true},
        {"images\\UI\\SmallButton", 32, 32, ButtonIcon::None, true},
        {"images\\UI\\ArrowLeft", 32, 32, ButtonIcon::Left, false},
        {"images\\UI\\ArrowRight", 32, 32, ButtonIcon::Right, false},
        {"images\\UI\\Plus", 24, 24, ButtonIcon::Plus, false},
        {"images\\UI\\Minus", 24, 24, ButtonIcon::Minus, false},
        {"images\\UI\\Cycle", 50, 18, ButtonIcon::Cycle, false},
    };
    // The name becomes part of the resource name: the prefix ending in Button with Hover gives
    // ButtonHover.png. Looks marked always are made for every set, the others only where the set
    // asks for them.
    const struct {
        ButtonLook look;
        const char* name;
        bool always;
    } looks[] = {{ButtonLook::Normal, "Normal", true},
                 {ButtonLook::Hover, "Hover", true},
                 {ButtonLook::Pressed, "Pressed", true},
                 {ButtonLook::Focus, "Focus", false},
                 {ButtonLook::Disabled, "Disabled", false}};
    // Three sets take all five looks and five sets take three, which makes 30 skins, each at every
    // scale.
    for (const ButtonSet& set : buttons)
        for (const auto& look : looks)
            if ((look.always || set.withFocusAndDisabled) &&
                !skin(std::string(set.prefix) + look.name + ".png", [&](int scale) {
                    return ui_art::button(set.width, set.height, look.look, set.icon, scale);
                }))
                return false;

    // Follows the default font, so a row of 16 gives a highlight of 16. The floor of 8 keeps the
    // picture usable if the measured row is smaller or was never set.
    const int highlightHeight = std::max(8, listItemHeight_);
    // In the check box and radio button entries the first flag means chosen and the second
    // enabled, so CheckDisabledOn is (true, false). The highlight's painter copies
    // highlightHeight, and so holds no reference to the local.
    const struct {
        const char* name;
        std::function<Image(int scale)> paint;
    } parts[] = {
        {"images\\UI\\CheckOn.png", [](int scale) { return ui_art::checkBox(true, true, scale); }},
        {"images\\UI\\CheckOff.png", [](int scale) { return ui_art::checkBox(false, true, scale); }},
        {"images\\UI\\CheckDisabled.png", [](int scale) { return ui_art::checkBox(false, false, scale); }},
        {"images\\UI\\CheckDisabledOn.png", [](int scale) { return ui_art::checkBox(true, false, scale); }},
        {"images\\UI\\RadioOn.png", [](int scale) { return ui_art::radioButton(true, true, scale); }},
        {"images\\UI\\RadioOff.png", [](int scale) { return ui_art::radioButton(false, true, scale); }},
        {"images\\UI\\RadioDisabled.png", [](int scale) { return ui_art::radioButton(false, false, scale); }},
        {"images\\UI\\RadioDisabledOn.png", [](int scale) { return ui_art::radioButton(true, false, scale); }},
        {"images\\UI\\ScrollUp.png", [](int scale) { return ui_art::scrollArrow(true, scale); }},
        {"images\\UI\\ScrollDown.png", [](int scale) { return ui_art::scrollArrow(false, scale); }},
        {"images\\UI\\ScrollSlider.png", [](int scale) { return ui_art::scrollKnob(scale); }},
        {"images\\UI\\SliderKnob.png", [](int scale) { return ui_art::sliderKnob(scale); }},
        {"images\\UI\\SliderTrack.png", [](int scale) { return ui_art::sliderTrack(200, 22, scale); }},
        {"images\\UI\\ListHighlight.png",
         [=](int scale) { return ui_art::listHighlight(150, highlightHeight, scale); }},
        {"images\\cursors\\Arrow.png", [](int scale) { return ui_art::arrowCursor(scale); }},
        {"images\\cursors\\Hand.png", [](int scale) { return ui_art::handCursor(scale); }},
        {"images\\placeholder.png", [](int scale) { return ui_art::placeholder(100, 75, scale); }},
        {"images\\broken.png", [](int scale) { return ui_art::brokenPicture(100, 75, scale); }},
    };
    for (const auto& part : parts)
        if (!skin(part.name, part.paint))
            return false;
    return true;
}

namespace {

/// The texts painted into the pictures of the screens, per language: the
/// English ones in the folders of the game's assets, each other language's
/// in a folder of its own, which its text catalogue names for those skins.
struct ScreenTexts {
    // Inserted between the asset folder and the file name without a separator, so a language's
    // folder must bring its own trailing backslash. The French one puts Finished.png in
    // content/images/backgrounds/fr/.
    const char* folder;
    const char* placeHeading;
    // Each element is one rule. Neighbouring string literals join into a single element, so only
    // the commas separate rules; a lost comma would silently merge two.
    std::vector<std::string> placeRules;
    const char* swapHeading;
    std::vector<std::string> swapRules;
    const char* options;
    const char* quit;
    const char* leave;
    const char* startAgain;
    const char* cannotOpen;
    const char* finished;
    const char* youDidIt;
};

/// The rules' text must end above the rules dialog's check box.
const int kRulesTextBottom = 312;

// The English entry must stay first: writeScreens compares the other languages' options text with
// entry 0. Longer translations must still fit above kRulesTextBottom at every scale, or
// writeScreens fails.
const ScreenTexts kScreenTexts[] = {
    {"",
     "Place mode",
     {"The picture has been cut into 48 squares. They wait, shuffled, in the six buckets below the board.",
      "Click a bucket to pick up the piece it shows, then click an empty square of the board to put the piece "
      "down. Click a piece on the board to pick it up again; a carried piece also fits back into any bucket "
      "with room.",
      "The arrow button under a bucket brings its next piece to the top.",
      "When pieces can turn, a right click turns a piece a quarter turn.",
      "Hint puts one piece in its place. Rebuild the whole picture to win!"},
     "Swap mode",
     {"The board starts full: the picture has been cut into pieces, and the pieces are mixed up.",
      "Click a piece to select it, then click another piece to exchange the two. Click the selected piece "
      "again to let it go.",
      "When pieces can turn, a right click turns a piece a quarter turn.",
      "Hint sends one piece home. Put every piece in its place to win!"},
     "Options", "Quit Pixaroon?", "Leave the game", "Start again", "Picture not opened", "Puzzle complete!", "You did it!"},
    {"fr\\",
     "Mode placement",
     {"L'image a été découpée en 48 carrés. Ils attendent, mélangés, dans les six bacs sous le plateau.",
      "Cliquez sur un bac pour prendre la pièce qu'il montre, puis sur une case vide du plateau pour l'y "
      "poser. Cliquez sur une pièce du plateau pour la reprendre ; une pièce en main se range aussi dans "
      "tout bac qui a de la place.",
      "La flèche sous un bac fait venir sa pièce suivante.",
      "Quand les pièces tournent, un clic droit tourne une pièce d'un quart de tour.",
      "Indice met une pièce à sa place. Reconstituez toute l'image pour gagner !"},
     "Mode échange",
     {"Au départ, le plateau est plein : l'image a été découpée en pièces, et les pièces sont mélangées.",
      "Cliquez sur une pièce pour la choisir, puis sur une autre pour échanger les deux. Cliquez de nouveau "
      "sur la pièce choisie pour la lâcher.",
      "Quand les pièces tournent, un clic droit tourne une pièce d'un quart de tour.",
      "Indice renvoie une pièce chez elle. Mettez chaque pièce à sa place pour gagner !"},
     "Options", "Quitter Pixaroon ?", "Quitter la partie", "Recommencer", "Image non ouverte", "Puzzle terminé !", "Bravo !"},
    {"de\\",
     "Modus Legen",
     {"Das Bild wurde in 48 Quadrate zerschnitten. Sie warten gemischt in den sechs Fächern unter dem "
      "Spielfeld.",
      "Klicke auf ein Fach, um das Teil zu nehmen, das es zeigt, und dann auf ein leeres Feld, um es "
      "abzulegen. Klicke auf ein Teil auf dem Spielfeld, um es wieder aufzunehmen; ein getragenes Teil passt "
      "auch in jedes Fach mit Platz.",
      "Der Pfeilknopf unter einem Fach holt sein nächstes Teil nach oben.",
      "Wenn Teile sich drehen, dreht ein Rechtsklick ein Teil um eine Vierteldrehung.",
      "Tipp legt ein Teil an seinen Platz. Setze das ganze Bild zusammen, um zu gewinnen!"},
     "Modus Tauschen",
     {"Zu Beginn ist das Spielfeld voll: Das Bild wurde in Teile zerschnitten, und die Teile sind gemischt.",
      "Klicke auf ein Teil, um es zu wählen, und dann auf ein anderes, um die beiden zu tauschen. Klicke "
      "noch einmal auf das gewählte Teil, um es loszulassen.",
      "Wenn Teile sich drehen, dreht ein Rechtsklick ein Teil um eine Vierteldrehung.",
      "Tipp schickt ein Teil nach Hause. Bringe jedes Teil an seinen Platz, um zu gewinnen!"},
     "Optionen", "Pixaroon beenden?", "Spiel verlassen", "Neu beginnen", "Bild nicht geöffnet", "Puzzle gelöst!", "Geschafft!"},
};

} // namespace

// Works in three stages: open all faces, paint and encode each scale in its own task, then write
// the results from this thread. Tasks hand back bytes instead of writing them, so written_ needs
// no lock and its order does not depend on which scale finishes first.
bool ContentGenerator::writeScreens()
{
    // Owns the faces of one scale. Each scale has its own set, so no two tasks share a font
    // object.
    struct Faces {
        std::unique_ptr<TrueTypeFont> logo, bannerLogo, heading, subtitle, body;
    };
    // The faces are all opened here, one scale after another; each scale's
    // screens are then painted and encoded side by side with the others'.
    std::vector<Faces> faces;
    // All faces are opened before the first task starts, since the tasks hold references into this
    // vector and a later push_back could move its elements.
    for (int scale = 1; scale <= zel::kLargestScaleVariant; ++scale) {
        // Sizes grow with the scale, so text is drawn sharp rather than enlarged: at scale 3 the
        // logo is 192 and the body text 39.
        Faces opened{std::make_unique<TrueTypeFont>(fontPath(kSerifBold), 64 * scale),
                     std::make_unique<TrueTypeFont>(fontPath(kSerifBold), 40 * scale),
                     std::make_unique<TrueTypeFont>(fontPath(kSerifBold), 22 * scale),
                     std::make_unique<TrueTypeFont>(fontPath(kSansBold), 20 * scale),
                     std::make_unique<TrueTypeFont>(fontPath(kSans), 13 * scale)};
        for (const auto* face : {&opened.logo, &opened.bannerLogo, &opened.heading, &opened.subtitle, &opened.body})
            if (!(*face)->isOpen())
                return false;
        faces.push_back(std::move(opened));
    }
    // What one task returns: resource names paired with encoded bytes, and a message that is empty
    // unless a text did not fit.
    struct Painted {
        std::vector<std::pair<std::string, std::string>> files;
        std::string fault;
    };
    // Declared after faces and therefore destroyed first. The destructor of a future from
    // std::async waits for its task, so no task outlives the fonts it uses, even if this function
    // is left early.
    std::vector<std::future<Painted>> painting;
    // The scale is captured by value because the loop changes it while the tasks run; everything
    // else is shared by reference and only read.
    for (int scale = 1; scale <= zel::kLargestScaleVariant; ++scale)
        painting.push_back(std::async(std::launch::async, [&, scale] {
            const Faces& f = faces[static_cast<std::size_t>(scale - 1)];
            const ScreenFonts screens{*f.logo, *f.heading, *f.body, scale};
            // Differs from the set above only in its first face, 40 instead of 64, for the smaller
            // finishing banner.
            const ScreenFonts banner{*f.bannerLogo, *f.heading, *f.body, scale};
            Painted painted;
            // Every screen picture takes this path: reduced to a palette whose reserved entry is
            // the game's transparent colour, encoded, and stored under the variant name for this
            // scale. The splash does not, being a JPEG without variants.
            auto screen = [&](const std::string& name, const Image& image) {
                painted.files.emplace_back(zel::scaleVariantName(name, scale),
                                           encodePng(quantize(image, kGameTransparent)));
            };
            // The splash is shown once, before the window's scale is known: it has no variants.
            if (scale == 1)
                painted.files.emplace_back(
                    "Splash.jpg",
                    encodeJpeg(screen_art::splash(ScreenFonts{*f.logo, *f.subtitle, *f.body}, 640, 480), 92));
            screen("images\\backgrounds\\MainMenu.png", screen_art::mainMenu(screens));
            screen("images\\backgrounds\\PlayPlace.png", screen_art::playScreen(screens, true));
            screen("images\\backgrounds\\PlaySwap.png", screen_art::playScreen(screens, false));
            screen("images\\backgrounds\\Preview.png", screen_art::preview(screens));
            screen("images\\backgrounds\\Credits.png", screen_art::credits(screens));
            // A language's picture with the same words as the English one is
            // not made again: its catalogue names the English skin.
            for (const ScreenTexts& texts : kScreenTexts) {
                // The same prefix serves all of a language's background pictures, so the languages
                // differ only in folder and keep identical file names.
                const std::string folder = std::string("images\\backgrounds\\") + texts.folder;
                int placeBottom = 0, swapBottom = 0;
                // Both rules panels are painted before anything of this language is stored,
                // because the place where the text ends is known only once it has been laid out.
                const Image placeRules =
                    screen_art::panel(screens, 480, 360, texts.placeHeading, texts.placeRules, &placeBottom);
                const Image swapRules =
                    screen_art::panel(screens, 480, 360, texts.swapHeading, texts.swapRules, &swapBottom);
                // The longer of the two texts decides. The limit is the same at every scale, so
                // the bottoms are taken in unscaled rows: 312 passes and 313 fails.
                if (std::max(placeBottom, swapBottom) > kRulesTextBottom) {
                    painted.fault = std::string("the rules in ") + (*texts.folder ? texts.folder : "English") +
                                    " run below row " + std::to_string(kRulesTextBottom) +
                                    " into the check box at scale " + std::to_string(scale);
                    // Ends this scale only, skipping its remaining languages; the other scales
                    // continue. The files gathered so far are still returned and written, but
                    // writeScreens reports failure.
                    return painted;
                }
                screen(folder + "Finished.png", screen_art::finished(screens, texts.finished));
                screen(folder + "RulesPlace.png", placeRules);
                screen(folder + "RulesSwap.png", swapRules);
                // Compares the characters, not the pointers. French has the same word as English
                // and gets no picture of its own; German has Optionen and gets one in its folder.
                if (&texts == kScreenTexts || std::string(texts.options) != kScreenTexts[0].options)
                    screen(folder + "Options.png", screen_art::panel(screens, 400, 300, texts.options));
                screen(folder + "AreYouSure.png", screen_art::panel(screens, 320, 160, texts.quit));
                screen(folder + "LeaveGame.png", screen_art::panel(screens, 400, 160, texts.leave));
                screen(folder + "StartAgain.png", screen_art::panel(screens, 400, 160, texts.startAgain));
                screen(folder + "CannotOpen.png", screen_art::panel(screens, 400, 180, texts.cannotOpen));
                screen(std::string("images\\fx\\") + texts.folder + "YouDidIt.png",
                       screen_art::youDidIt(banner, 400, 300, texts.youDidIt));
            }
            return painted;
        }));
    bool written = true;
    // Results are taken in order of scale, whichever task finishes first. The loop goes on after a
    // fault, so texts that do not fit at several scales are all reported in one run.
    for (std::future<Painted>& scale : painting) {
        const Painted painted = scale.get();
        if (!painted.fault.empty()) {
            std::fprintf(stderr, "%s\n", painted.fault.c_str());
            written = false;
        }
        // The write stands before the &&, so the remaining files are written even after a failure,
        // while written stays false.
        for (const auto& [name, bytes] : painted.files)
            written = writeContent(name, bytes) && written;
    }
    return written;
}

// Each icon is painted at its own size instead of being resized from a larger one.
bool ContentGenerator::writeIcons()
{
    if (!png(kWindowIcon, screen_art::icon(kWindowIconSize)))
        return false;
    for (int size : kDesktopIconSizes) {
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const fs::path folder = fs::path(outputFolder_) / kIconFolder / "hicolor" / sizeName / "apps";
        std::error_code error;
        fs::create_directories(folder, error);
        // Goes straight to writeOutputFile, since desktop icons lie outside content/ and must not
        // appear among the resource names in written().
        if (!writeOutputFile((folder / "pixaroon.png").string(), encodePng(screen_art::icon(size))))
            return false;
    }
    return true;
}

// Each sound is synthesised just before it is written, and the first failed write ends the chain,
// so later sounds are not computed.
bool ContentGenerator::writeSounds()
{
    return wav("sounds\\Click.wav", synth::click()) && wav("sounds\\Place.wav", synth::pop()) &&
           wav("sounds\\NotHere.wav", synth::refusal()) && wav("sounds\\Swap.wav", synth::swish()) &&
           wav("sounds\\Chime.wav", synth::chime()) && wav("sounds\\Hover.wav", synth::tick()) &&
           wav("sounds\\Key.wav", synth::tap()) && wav("sounds\\Join.wav", synth::snap());
}

// The samples are interleaved by channel count only in the encoder's view, so the count passed
// here must be the one titleMusic generates.
bool ContentGenerator::writeMusic()
{
    return writeContent(kTitleMusic, encodeOggVorbis(toPcm16(synth::titleMusic()), synth::kTitleMusicChannels,
                                                     synth::kSampleRate, kTitleMusicQuality));
}

// Runs on a thread of its own beside the content steps, so it must not touch written_ or
// listItemHeight_; being const helps to keep it so.
bool ContentGenerator::writePictures() const
{
    const fs::path packages = fs::path(outputFolder_) / kPackageFolder;
    std::error_code error;
    fs::create_directories(packages, error);
    // Each package paints and writes files of its own, so they are made side
    // by side; the output does not depend on the order they finish in.
    const std::vector<PicturePackageRecipe> recipes = picturePackages();
    // Declared after recipes and packages, which the tasks use by reference, so its futures wait
    // for the tasks before those two are destroyed.
    std::vector<std::future<bool>> done;
    for (const PicturePackageRecipe& recipe : recipes)
        done.push_back(std::async(std::launch::async, [&, this] {
            return writePicturePackage(recipe, (fs::path(outputFolder_) / kPictureFolder).string(),
                                       (packages / (recipe.name + kPicturePackageExtension)).string());
        }));
    bool written = true;
    // Calling get before the && collects every task's result; the other way round, the first
    // failure would leave the later ones unasked.
    for (std::future<bool>& package : done)
        written = package.get() && written;
    return written;
}
