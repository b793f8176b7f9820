/*
 * Feeds raw bytes to the game's readers and checks what comes out. The package, INI, image, font
 * and manifest functions first write the bytes into the working directory and then hand over a
 * path; the sound, records and saved-game functions work from memory. Those that need SDL call
 * display() first, which sets it up once and keeps it for later inputs. Input that a reader
 * refuses ends normally with 0, while a broken round trip calls std::abort, which a fuzzer sees as
 * a crash. The file names are fixed, so two processes must not share a working directory.
 */
#include "FuzzTargets.h"

#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Core/Files/PakFile.h"
#include "Core/Audio/WaveCheck.h"
#include "Graphics/Display.h"
#include "Graphics/SurfaceUtilities.h"
#include "UI/Font.h"
#include "game/library/BrowserItem.h"
#include "game/library/PicturePackages.h"
#include "game/records/RecordBook.h"
#include "game/puzzle/jigsaw/JigsawBoard.h"
#include "game/records/SavedGame.h"
#include "game/records/SavedGameJigsaw.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_rotozoom.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz_targets {

namespace {

// Gives "f0.ini" to "f8.ini"; bytes after the ninth NUL go unused.
const std::size_t kMostIniFiles = 9;
// Bounds the work for one input: a manifest that lists ten pictures gets thumbnails for the first
// four.
const std::size_t kMostThumbnails = 4;
const char* const kPackageFile = "fuzz.package";
const char* const kImageFile = "image.png";
const char* const kFontFile = "font.bmp";
const char* const kManifestFile = "Fuzz/manifest.ini";
const char* const kPictureFile = "picture.png";
const char* const kCacheFolder = "cache";
const char* const kEveryByte = "Fuzz 09 ~";
/// Jigsaw games are cut from a picture of the game's size.
const int kJigsawPictureWidth = 1600;
const int kJigsawPictureHeight = 1200;

// Mode "wb" truncates, so a shorter input leaves no tail of the one before it, and size 0 leaves
// an empty file. The write is skipped for size 0, when data may be null.
void writeBytes(const std::string& path, const char* data, std::size_t size)
{
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

// Video and audio on SDL's dummy drivers, one display for the whole run.
// Fuzzing runs millions of inputs: the log stays quiet unless asked for.
Display& display()
{
    // The static's initialiser runs on the first call only; later calls return the same pointer.
    static Display* shared = [] {
        // The drivers must be set before SDL_Init, which reads them. The final 0 keeps a value
        // already in the environment, so a real driver can still be chosen from outside.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!std::getenv("PIXAROON_FUZZ_LOG"))
            MaintLog::get(kMaintenanceLogName).mask = 0;
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
        Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 2048);
        return Display::create(640, 480, 32, Display::kSDLDisplayType, 0);
    }();
    return *shared;
}

// Nine characters of kEveryByte plus 256 byte values make 265. The NUL at index 9 does not end the
// text, because std::string carries its own length.
std::string everyByteText()
{
    std::string text = kEveryByte;
    for (int c = 0; c < 256; ++c)
        text += static_cast<char>(c);
    return text;
}

/// A jigsaw game resumed on a board of its cut and table, as the play
/// screen resumes it, must be kept again as it was; then the board's rules
/// run over whatever the pieces' places are.
void resumeJigsaw(const SavedGame& game)
{
    int columns = 0, rows = 0;
    // A game that decoded must have a piece count that some grid fits, so a failure here counts as
    // a fault and not as bad input.
    if (!JigsawCut::gridFor(game.jigsaw.count, columns, rows))
        std::abort();
    const JigsawCut cut(kJigsawPictureWidth, kJigsawPictureHeight, columns, rows, game.jigsaw.seed);
    const JigsawBoard::Table table{game.jigsaw.tableWidth, game.jigsaw.tableHeight, game.jigsaw.frameX,
                                   game.jigsaw.frameY};
    JigsawBoard board(cut, table, game.rotatable);
    // A board may refuse the game; that is an accepted outcome, and there is nothing to compare
    // then.
    if (!SavedGameJigsaw::resume(game, board))
        return;
    // Starts as a copy of the game, so a difference below can come only from what keep writes.
    SavedGame kept = game;
    SavedGameJigsaw::keep(board, kept);
    if (!(kept.jigsaw == game.jigsaw) || kept.moves != game.moves || kept.hintHalves != game.hintHalves)
        std::abort();
    // The comparison is done by now, so these calls are free to change the board.
    board.gatherEdges();
    for (int piece = 0; piece < board.pieceCount(); ++piece) {
        board.turn(piece);
        // A piece can refuse to be grabbed; drag and release run only after a grab that succeeded.
        if (board.grab(piece)) {
            board.drag(board.quarterPiece(), -board.quarterPiece());
            board.release();
        }
        board.pieceAt(board.place(piece).x, board.place(piece).y);
    }
    board.hint(0);
    board.hint(1);
    if (board.joinedCount() > board.pieceCount())
        std::abort();
}

} // namespace

int packageReader(const std::uint8_t* data, std::size_t size)
{
    display();
    writeBytes(kPackageFile, reinterpret_cast<const char*>(data), size);
    PakFile package(kPackageFile);
    std::vector<char> buffer;
    for (const auto& [name, entry] : package.directory()) {
        if (!package.contains(name))
            std::abort();
        // One byte more than the entry's size, so even an empty entry gets a buffer with storage
        // behind it.
        buffer.assign(package.size(name) + 1, 0);
        package.read(name, buffer.data());
        if (std::FILE* stream = package.open(name))
            std::fclose(stream);
    }
    return 0;
}

int iniIncludes(const std::uint8_t* data, std::size_t size)
{
    display();
    const char* text = reinterpret_cast<const char*>(data);
    std::size_t start = 0;
    // Rewrites all nine files for each input, so an include cannot pick up text from an earlier
    // one. The bytes "a", NUL, "b" give "a" in f0.ini, "b" in f1.ini and seven empty files.
    for (std::size_t file = 0; file < kMostIniFiles; ++file) {
        std::size_t end = start;
        while (end < size && text[end] != '\0')
            ++end;
        writeBytes("f" + std::to_string(file) + ".ini", text + start, end - start);
        // Steps over the NUL; once the input is used up, start stays at size and the remaining
        // files come out empty.
        start = end < size ? end + 1 : size;
    }
    IniFile document("f0.ini");
    document.load();
    std::size_t keys = 0;
    for (const auto& [name, section] : document.sections())
        keys += section.values().size() + name.size();
    // The sum cannot reach the largest size_t, so this returns 0 while still using the result of
    // the walk over the sections.
    return keys == static_cast<std::size_t>(-1);
}

int imageGate(const std::uint8_t* data, std::size_t size)
{
    display();
    writeBytes(kImageFile, reinterpret_cast<const char*>(data), size);
    SDL_Surface* image = loadSurface(kImageFile);
    if (!image)
        return 0;
    if (SDL_Surface* scaled = zoomWithinLimits(image, 0.25, 0.25, SMOOTHING_ON))
        SDL_FreeSurface(scaled);
    SDL_FreeSurface(image);
    return 0;
}

int fontCutter(const std::uint8_t* data, std::size_t size)
{
    Display& screen = display();
    writeBytes(kFontFile, reinterpret_cast<const char*>(data), size);
    Font font(kFontFile);
    const std::string text = everyByteText();
    font.textWidth(text);
    font.textWidth(text, 3, 40);
    font.drawText(&screen, text, 5, 5, false);
    // The middle of the 640 x 480 display.
    font.drawText(&screen, text, 320, 240, true);
    return 0;
}

int waveCheck(const std::uint8_t* data, std::size_t size)
{
    display();
    // The mixer sees only bytes for which the check reports no problem; an empty text means
    // accepted.
    if (!WaveCheck::problem(data, size).empty())
        return 0;
    if (SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size))) {
        // The 0 tells the mixer not to free the source, so it is freed below whether or not the
        // sound decoded.
        if (Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 0))
            Mix_FreeChunk(chunk);
        SDL_FreeRW(source);
    }
    return 0;
}

int manifestThumbnail(const std::uint8_t* data, std::size_t size)
{
    Display& screen = display();
    const char* bytes = reinterpret_cast<const char*>(data);
    std::size_t split = 0;
    while (split < size && bytes[split] != '\0')
        ++split;
    // With an error_code these calls do not throw, so a filesystem error does not end the run.
    std::error_code ignored;
    std::filesystem::remove_all(kCacheFolder, ignored);
    std::filesystem::create_directories("Fuzz", ignored);
    writeBytes(kManifestFile, bytes, split);
    // Skips the NUL itself. Without a NUL the whole input is the manifest and the picture file is
    // empty.
    const std::size_t imageStart = split < size ? split + 1 : size;
    writeBytes(kPictureFile, bytes + imageStart, size - imageStart);

    const std::vector<std::string> names = loadManifest("Fuzz");
    for (std::size_t i = 0; i < names.size() && i < kMostThumbnails; ++i) {
        BrowserItem item(names[i], &screen);
        item.makeThumbnail();
    }
    return 0;
}

namespace {

// Order counts: the same records in another order are a difference.
bool sameRecords(const std::vector<GameRecord>& a, const std::vector<GameRecord>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].picture != b[i].picture || a[i].mode != b[i].mode || a[i].difficulty != b[i].difficulty ||
            a[i].seconds != b[i].seconds || a[i].moves != b[i].moves || a[i].hintHalves != b[i].hintHalves ||
            a[i].date != b[i].date)
            return false;
    return true;
}

} // namespace

int records(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<GameRecord> read;
    // The result is not checked, since arbitrary bytes may well be damaged; whatever records were
    // read go into the round trip. Text that format wrote has no such excuse, so below parse must
    // return true.
    RecordBook::parse(text, read);
    std::vector<GameRecord> again;
    if (!RecordBook::parse(RecordBook::format(read), again) || !sameRecords(read, again))
        std::abort();

    if (!text.empty()) {
        GameRecord named;
        named.picture = text;
        named.mode = RecordBook::kSwapMode;
        named.difficulty = 2;
        named.date = text;
        // Two equal records, so a reader or writer that merged duplicates would fail the
        // comparison. The vector "again" may still hold the first round's records, so the check
        // also relies on parse replacing them.
        const std::vector<GameRecord> written = {named, named};
        if (!RecordBook::parse(RecordBook::format(written), again) || !sameRecords(written, again))
            std::abort();
    }
    return 0;
}

int savedGame(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    SavedGame game;
    std::string why;
    if (!SavedGame::decode(bytes, game, why))
        return 0;
    game.solved();
    const std::string encoded = game.encode();
    SavedGame again;
    // Compares the two encodings and not the input, so bytes that decode but are laid out
    // differently from what encode writes are no fault.
    if (!SavedGame::decode(encoded, again, why) || again.encode() != encoded)
        std::abort();
    if (game.jigsawMode)
        resumeJigsaw(game);
    return 0;
}

} // namespace fuzz_targets
