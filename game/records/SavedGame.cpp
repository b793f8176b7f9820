/*
 * Turns a saved game into bytes and back, and refuses bytes that do not describe a possible
 * position. encode writes the fields through Writer into a body, then puts a signature, the body's
 * length and its CRC in front. decode checks that frame first, reads the fields through Reader in
 * the same order, and finally hands the game to the check for its mode: piecesAreSound,
 * sectorsAreSound or jigsawIsSound. Field order and widths exist only as the sequence of calls in
 * encode and decode, so the two must change together. solved works on the fields in memory alone.
 */
#include "game/records/SavedGame.h"

#include "game/puzzle/BoardGrid.h"
#include "game/puzzle/PlaceGrid.h"
#include "game/puzzle/jigsaw/JigsawCut.h"

#include <boost/crc.hpp>

#include <array>
#include <cstring>

namespace {

/// The signature without its last two bytes, the version digit and '\n'.
const char kSignature[6] = {'P', 'X', 'S', 'A', 'V', 'E'};
// The frame is 6 signature bytes, the version digit and a line break, 8 in all, then 4 bytes of
// length and 4 of CRC: 16 bytes before the body.
const std::size_t kSignatureSize = sizeof kSignature + 2;
const std::size_t kHeaderSize = kSignatureSize + 8;
/// The first version knows place and swap games, the second also jigsaws,
/// the third place games of every grid.
const char kFirstVersion = '1';
// encode writes this digit and decode accepts every digit from kFirstVersion up to it. decode also
// compares with it to tell whether a place game stores its grid size, so raising it affects that
// test as well.
const char kVersion = '3';
const int kSwapModeByte = 0;
const int kPlaceModeByte = 1;
const int kJigsawModeByte = 2;
/// The turn byte of a jigsaw piece carries its home flag in this bit.
const int kHomeBit = 0x80;
const int kBoardWidth = BoardGrid::kWidth;
const int kBoardHeight = BoardGrid::kHeight;
static_assert(SavedGame::kPieces == BoardGrid::kSquares, "a place game keeps one spot per square");
/// Sector edges lie on this grid; the smallest piece is 25 x 25.
const int kGrid = 25;
const int kMostDifficulty = 2;
static_assert(PlaceGrid::kSizes == kMostDifficulty + 1, "a place game's grid size fits the difficulty's byte");
const int kTurns = 4;
/// More than any real game reaches; larger counts mean a forged file.
const int kMostCount = 100000000;

// Covers the body only, not the frame in front of it. It detects accidental damage; whether the
// values make sense is left to the checks further down.
std::uint32_t crcOf(const char* data, std::size_t size)
{
    boost::crc_32_type crc;
    crc.process_bytes(data, size);
    return crc.checksum();
}

// Appends values in little-endian order. Everything wider goes through byte, so the result does
// not depend on the machine's own byte order.
class Writer {
public:
    void byte(int value) { out_.push_back(static_cast<char>(value & 0xff)); }
    void u16(int value)
    {
        // Only the low 16 bits are kept: 300 is written as 0x2c, 0x01, and a value above 65535
        // would lose its upper part.
        byte(value);
        byte(value >> 8);
    }
    void u32(std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            byte(static_cast<int>(value >> shift));
    }
    void u64(std::uint64_t value)
    {
        u32(static_cast<std::uint32_t>(value));
        u32(static_cast<std::uint32_t>(value >> 32));
    }
    void i32(int value) { u32(static_cast<std::uint32_t>(value)); }
    void text(const std::string& value)
    {
        // The length goes first in 16 bits, so the text must be shorter than 65536 bytes; encode
        // cuts the picture name before calling this.
        u16(static_cast<int>(value.size()));
        out_ += value;
    }
    const std::string& bytes() const { return out_; }

private:
    std::string out_;
};

/// Reads little-endian values; a read past the end fails and keeps failing.
class Reader {
public:
    Reader(const char* data, std::size_t size) : data_(data), size_(size) {}
    bool byte(int& value)
    {
        // The other reads all get their first bytes through this method, so testing failed_ here
        // is enough to make every read after a failure fail too.
        if (failed_ || at_ >= size_)
            return fail();
        value = static_cast<unsigned char>(data_[at_++]);
        return true;
    }
    bool u16(int& value)
    {
        int low = 0, high = 0;
        if (!byte(low) || !byte(high))
            return false;
        // The shift binds tighter than the bitwise or, so 0x2c, 0x01 gives 0x2c + 0x100 = 300.
        value = low | high << 8;
        return true;
    }
    bool u32(std::uint32_t& value)
    {
        value = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            int part = 0;
            if (!byte(part))
                return false;
            value |= static_cast<std::uint32_t>(part) << shift;
        }
        return true;
    }
    bool count(int& value)
    {
        std::uint32_t raw = 0;
        // The limit is tested while the value is still unsigned; a large one cast to int first
        // could turn negative and slip under it.
        if (!u32(raw) || raw > static_cast<std::uint32_t>(kMostCount))
            return fail();
        value = static_cast<int>(raw);
        return true;
    }
    /// A signed value within [low, high].
    bool i32(int& value, int low, int high)
    {
        std::uint32_t raw = 0;
        if (!u32(raw))
            return false;
        // Works out the sign in 64 bits, where nothing overflows: 0xffffffff becomes 4294967295 -
        // 4294967296 = -1. The range is checked before the value is narrowed to int.
        const std::int64_t signedValue =
            raw >= 0x80000000u ? static_cast<std::int64_t>(raw) - 0x100000000ll : static_cast<std::int64_t>(raw);
        if (signedValue < low || signedValue > high)
            return fail();
        value = static_cast<int>(signedValue);
        return true;
    }
    bool u64(std::uint64_t& value)
    {
        std::uint32_t low = 0, high = 0;
        if (!u32(low) || !u32(high))
            return false;
        value = low | static_cast<std::uint64_t>(high) << 32;
        return true;
    }
    bool flag(bool& value)
    {
        int raw = 0;
        // Anything but 0 or 1 is refused instead of being taken as true.
        if (!byte(raw) || raw > 1)
            return fail();
        value = raw == 1;
        return true;
    }
    bool text(std::string& value)
    {
        int length = 0;
        // at_ never exceeds size_, so the difference is the number of bytes left and cannot wrap
        // round. Comparing with it avoids adding an unchecked length to the position.
        if (!u16(length) || static_cast<std::size_t>(length) > size_ - at_)
            return fail();
        value.assign(data_ + at_, static_cast<std::size_t>(length));
        at_ += static_cast<std::size_t>(length);
        return true;
    }
    // False after any failed read, even if the position happens to be at the end.
    bool atEnd() const { return !failed_ && at_ == size_; }

private:
    bool fail()
    {
        failed_ = true;
        return false;
    }

    const char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

bool refuse(std::string& why, const char* reason)
{
    why = reason;
    return false;
}

/// Every piece of the grid once; cells held once; each bucket's positions 0
/// to n - 1.
bool piecesAreSound(const SavedGame& game, std::string& why)
{
    const PlaceGrid grid = PlaceGrid::ofSize(game.placeSize);
    const int columns = grid.columns();
    const int rows = grid.rows();
    const int squares = grid.squares();
    // With exactly one entry per square and no home seen twice below, no home can be missing
    // either, so no separate search for gaps is needed.
    if (game.pieces.size() != static_cast<std::size_t>(squares))
        return refuse(why, "not a piece for every square");
    std::vector<bool> seen(static_cast<std::size_t>(squares), false);
    std::vector<bool> cellTaken(static_cast<std::size_t>(squares), false);
    // Cells are numbered down the columns: with 6 rows, column 2 and row 3 give 2 * 6 + 3 = 15.
    // The index is valid only for a column and row within the grid, so the callers test those
    // bounds first.
    const auto at = [rows](int column, int row) { return static_cast<std::size_t>(column * rows + row); };
    std::array<std::vector<bool>, SavedGame::kBuckets> positions;
    for (const SavedGame::PieceSpot& spot : game.pieces) {
        // Only upper bounds are tested because decode reads these values as unsigned bytes, which
        // cannot be negative.
        if (spot.homeColumn >= columns || spot.homeRow >= rows || seen[at(spot.homeColumn, spot.homeRow)])
            return refuse(why, "a piece is missing or twice");
        seen[at(spot.homeColumn, spot.homeRow)] = true;
        if (spot.rotation >= kTurns || (!game.rotatable && spot.rotation != 0))
            return refuse(why, "a piece is turned beyond its turns");
        if (spot.bucket == SavedGame::kOnBoard) {
            if (spot.column >= columns || spot.row >= rows || cellTaken[at(spot.column, spot.row)])
                return refuse(why, "a cell is outside the board or taken twice");
            cellTaken[at(spot.column, spot.row)] = true;
        } else {
            // In a bucket, column is the piece's position there and row is not looked at. Bounding
            // column by the number of squares also bounds the resize below.
            if (spot.bucket >= SavedGame::kBuckets || spot.column >= squares)
                return refuse(why, "a bucket place does not exist");
            std::vector<bool>& used = positions[static_cast<std::size_t>(spot.bucket)];
            // The list grows to the highest position met, and skipped places stay false: positions
            // 0 and 2 leave true, false, true, which the loop at the end refuses as a gap.
            if (used.size() <= static_cast<std::size_t>(spot.column))
                used.resize(static_cast<std::size_t>(spot.column) + 1, false);
            if (used[static_cast<std::size_t>(spot.column)])
                return refuse(why, "a bucket place is taken twice");
            used[static_cast<std::size_t>(spot.column)] = true;
        }
    }
    for (const std::vector<bool>& used : positions)
        for (bool taken : used)
            if (!taken)
                return refuse(why, "a bucket has a gap");
    return true;
}

/// The sectors tile the board on the 25-pixel grid and hold every piece once.
bool sectorsAreSound(const SavedGame& game, std::string& why)
{
    const std::size_t count = game.sectors.size();
    if (count < 12 || count > static_cast<std::size_t>(SavedGame::kMostSectors))
        return refuse(why, "a sector count no board has");
    // One flag for each 25 x 25 cell of the board. No cell covered twice and none left bare
    // together mean that the sectors tile the board.
    bool covered[kBoardWidth / kGrid][kBoardHeight / kGrid] = {};
    std::vector<bool> homes(count, false);
    for (const SavedGame::SectorSpot& spot : game.sectors) {
        const Rect& r = spot.rect;
        // decode reads the rectangle as 16-bit unsigned values, so x and y are not negative and
        // the sums fit an int. This test must pass before the loops below use the rectangle as
        // indices into covered.
        if (r.w <= 0 || r.h <= 0 || r.x % kGrid || r.y % kGrid || r.w % kGrid || r.h % kGrid ||
            r.x + r.w > kBoardWidth || r.y + r.h > kBoardHeight)
            return refuse(why, "a sector lies off the grid");
        // A sector at x 100, y 25 of size 50 x 75 marks columns 4 and 5 and rows 1 to 3, six
        // cells.
        for (int x = r.x / kGrid; x < (r.x + r.w) / kGrid; ++x)
            for (int y = r.y / kGrid; y < (r.y + r.h) / kGrid; ++y) {
                if (covered[x][y])
                    return refuse(why, "sectors overlap");
                covered[x][y] = true;
            }
        // pieceHome is the index of a sector in this same list. As many distinct homes as sectors,
        // each below count, make a full permutation.
        if (static_cast<std::size_t>(spot.pieceHome) >= count || homes[static_cast<std::size_t>(spot.pieceHome)])
            return refuse(why, "a piece is missing or twice");
        homes[static_cast<std::size_t>(spot.pieceHome)] = true;
        if (spot.rotation >= kTurns || (!game.rotatable && spot.rotation != 0))
            return refuse(why, "a piece is turned beyond its turns");
    }
    for (const auto& column : covered)
        for (bool cell : column)
            if (!cell)
                return refuse(why, "the sectors leave a gap");
    return true;
}

/// The cut has the count; every piece once, turned as the game allows, each
/// group keyed by its lowest piece and alike in turn and home.
bool jigsawIsSound(const SavedGame& game, std::string& why)
{
    const SavedGame::Jigsaw& jigsaw = game.jigsaw;
    int columns = 0, rows = 0;
    // columns and rows are not used afterwards; the call is made for its answer whether a jigsaw
    // of this count exists.
    if (!JigsawCut::gridFor(jigsaw.count, columns, rows))
        return refuse(why, "a piece count no jigsaw has");
    if (jigsaw.tableWidth <= 0 || jigsaw.tableHeight <= 0 || jigsaw.tableWidth > SavedGame::kLargestTable ||
        jigsaw.tableHeight > SavedGame::kLargestTable || jigsaw.frameX < 0 || jigsaw.frameY < 0 ||
        jigsaw.frameX > jigsaw.tableWidth || jigsaw.frameY > jigsaw.tableHeight)
        return refuse(why, "a table no game has");
    const std::size_t count = static_cast<std::size_t>(jigsaw.count);
    if (jigsaw.pieces.size() != count)
        return refuse(why, "a piece is missing or twice");
    // After the first loop every slot is filled, since there are count pieces, all in range and
    // none twice. The second loop depends on this when it follows the pointers without a null
    // test.
    std::vector<const SavedGame::JigsawSpot*> byPiece(count, nullptr);
    for (const SavedGame::JigsawSpot& spot : jigsaw.pieces) {
        if (spot.piece < 0 || static_cast<std::size_t>(spot.piece) >= count ||
            byPiece[static_cast<std::size_t>(spot.piece)])
            return refuse(why, "a piece is missing or twice");
        byPiece[static_cast<std::size_t>(spot.piece)] = &spot;
    }
    for (const SavedGame::JigsawSpot* spot : byPiece) {
        // A piece that is home must also be upright, because solved looks only at the home flag of
        // a jigsaw piece.
        if (spot->turn < 0 || spot->turn >= kTurns || (!game.rotatable && spot->turn != 0) ||
            (spot->home && spot->turn != 0))
            return refuse(why, "a piece is turned beyond its turns");
        // Pieces 3, 5 and 9 joined together all carry group 3. The bound keeps the lookup below
        // within byPiece.
        if (spot->group < 0 || spot->group > spot->piece)
            return refuse(why, "a group is not kept by its first piece");
        const SavedGame::JigsawSpot* key = byPiece[static_cast<std::size_t>(spot->group)];
        // The key piece must name itself, so groups are one level deep: piece 5 with group 4 is
        // refused if piece 4 itself belongs to group 3.
        if (key->group != key->piece)
            return refuse(why, "a group is not kept by its first piece");
        if (key->turn != spot->turn || key->home != spot->home)
            return refuse(why, "a group's pieces lie otherwise");
    }
    return true;
}

} // namespace

bool SavedGame::solved() const
{
    if (jigsawMode) {
        for (const JigsawSpot& spot : jigsaw.pieces)
            if (!spot.home)
                return false;
        // The loop finds nothing wrong in an empty list, so a jigsaw without pieces needs this
        // test to count as unsolved. The other two modes end with a size test for the same reason.
        return !jigsaw.pieces.empty();
    }
    if (placeMode) {
        for (const PieceSpot& spot : pieces)
            if (spot.bucket != kOnBoard || spot.column != spot.homeColumn || spot.row != spot.homeRow ||
                spot.rotation != 0)
                return false;
        return pieces.size() == static_cast<std::size_t>(PlaceGrid::ofSize(placeSize).squares());
    }
    // Sector i is right when it holds the piece whose home is i, unturned.
    for (std::size_t i = 0; i < sectors.size(); ++i)
        if (sectors[i].pieceHome != static_cast<int>(i) || sectors[i].rotation != 0)
            return false;
    return !sectors.empty();
}

std::string SavedGame::encode() const
{
    Writer body;
    // decode refuses names longer than kLongestName, so the name is cut here; otherwise the file
    // written could not be read back.
    body.text(picture.substr(0, kLongestName));
    body.u64(fingerprint);
    body.byte(jigsawMode ? kJigsawModeByte : placeMode ? kPlaceModeByte : kSwapModeByte);
    // One byte serves two meanings, the grid size for place games and the difficulty for the
    // others; decode sorts them out by the mode byte just before it.
    body.byte(placeMode && !jigsawMode ? placeSize : difficulty);
    body.byte(rotatable ? 1 : 0);
    body.byte(guide ? 1 : 0);
    body.byte(hintImage ? 1 : 0);
    body.u32(static_cast<std::uint32_t>(moves));
    body.u32(static_cast<std::uint32_t>(hintHalves));
    body.u32(static_cast<std::uint32_t>(seconds));
    if (jigsawMode) {
        // decode reads exactly this many pieces, so count must equal jigsaw.pieces.size(), or the
        // body ends too early or too late for it.
        body.u16(jigsaw.count);
        body.u32(jigsaw.seed);
        body.i32(jigsaw.tableWidth);
        body.i32(jigsaw.tableHeight);
        body.i32(jigsaw.frameX);
        body.i32(jigsaw.frameY);
        for (const JigsawSpot& spot : jigsaw.pieces) {
            body.u16(spot.piece);
            body.i32(spot.x);
            body.i32(spot.y);
            // The turn takes the low bits and the flag the top one: a piece at home with turn 0 is
            // written as 0x80, a loose one with turn 3 as 0x03.
            body.byte(spot.turn | (spot.home ? kHomeBit : 0));
            body.u16(spot.group);
        }
    } else if (placeMode) {
        // No count is written for place games; decode derives it from the grid size, so pieces
        // must hold one entry per square.
        for (const PieceSpot& spot : pieces) {
            body.byte(spot.homeColumn);
            body.byte(spot.homeRow);
            // 0xff stands for the board, so a real bucket number has to stay below it.
            body.byte(spot.bucket == kOnBoard ? 0xff : spot.bucket);
            body.byte(spot.column);
            body.byte(spot.row);
            body.byte(spot.rotation);
        }
    } else {
        body.u16(static_cast<int>(sectors.size()));
        for (const SectorSpot& spot : sectors) {
            body.u16(spot.rect.x);
            body.u16(spot.rect.y);
            body.u16(spot.rect.w);
            body.u16(spot.rect.h);
            body.u16(spot.pieceHome);
            body.byte(spot.rotation);
        }
    }
    Writer whole;
    std::string bytes(kSignature, sizeof kSignature);
    bytes += kVersion;
    bytes += '\n';
    // The body is built first because its length and CRC come before it in the file.
    whole.u32(static_cast<std::uint32_t>(body.bytes().size()));
    whole.u32(crcOf(body.bytes().data(), body.bytes().size()));
    return bytes + whole.bytes() + body.bytes();
}

bool SavedGame::decode(const std::string& bytes, SavedGame& game, std::string& why)
{
    // The size is tested first, so the reads of the frame below stay inside the bytes and the
    // subtraction of kHeaderSize cannot wrap round.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0 ||
        bytes[kSignatureSize - 1] != '\n')
        return refuse(why, "not a saved game");
    const char version = bytes[sizeof kSignature];
    if (version < kFirstVersion || version > kVersion)
        return refuse(why, "a version this game cannot read");
    Reader header(bytes.data() + kSignatureSize, 8);
    std::uint32_t length = 0, crc = 0;
    header.u32(length);
    header.u32(crc);
    if (length != bytes.size() - kHeaderSize)
        return refuse(why, "truncated or padded");
    const char* body = bytes.data() + kHeaderSize;
    // The checksum is settled before any field is read. Up to this point game is untouched; a
    // refusal further down leaves it partly filled, so callers must go by the return value.
    if (crcOf(body, length) != crc)
        return refuse(why, "checksum mismatch");

    Reader in(body, length);
    // Starts from an empty game, because the loops below append to its lists and fields of the
    // other modes are not read.
    game = SavedGame();
    int mode = 0;
    // The && chain runs from left to right, so its order is the byte order of the body, and it
    // stops at the first read that fails.
    bool read = in.text(game.picture) && in.u64(game.fingerprint) && in.byte(mode) &&
                in.byte(game.difficulty);
    read = read && in.flag(game.rotatable) && in.flag(game.guide) && in.flag(game.hintImage) &&
           in.count(game.moves) && in.count(game.hintHalves) && in.count(game.seconds);
    // The first version has no jigsaws, so the jigsaw's mode byte is refused there.
    const int mostMode = version == kFirstVersion ? kPlaceModeByte : kJigsawModeByte;
    if (!read || mode > mostMode || game.difficulty > kMostDifficulty || game.picture.empty() ||
        game.picture.size() > kLongestName)
        return refuse(why, "bad header fields");
    // The byte is a place game's grid size; place games before the third
    // version were all played on 8 x 6 and kept 0 there.
    if (mode == kPlaceModeByte) {
        game.placeSize = version < kVersion ? PlaceGrid::kDefaultSize : game.difficulty;
        game.difficulty = 0;
    }
    game.placeMode = mode == kPlaceModeByte;
    game.jigsawMode = mode == kJigsawModeByte;
    if (game.jigsawMode) {
        Jigsaw& jigsaw = game.jigsaw;
        read = in.u16(jigsaw.count) && in.u32(jigsaw.seed) && in.i32(jigsaw.tableWidth, 0, kLargestTable) &&
               in.i32(jigsaw.tableHeight, 0, kLargestTable) && in.i32(jigsaw.frameX, 0, kLargestTable) &&
               in.i32(jigsaw.frameY, 0, kLargestTable);
        int columns = 0, rows = 0;
        // Checked before the loop, so that a count no jigsaw has does not cause pieces to be read
        // and stored.
        if (read && !JigsawCut::gridFor(jigsaw.count, columns, rows))
            return refuse(why, "a piece count no jigsaw has");
        for (int n = 0; n < jigsaw.count && read; ++n) {
            JigsawSpot spot;
            int turn = 0;
            // A piece may lie off the table, from one largest table to the left or above up to two
            // to the right or below.
            read = in.u16(spot.piece) && in.i32(spot.x, -kLargestTable, 2 * kLargestTable) &&
                   in.i32(spot.y, -kLargestTable, 2 * kLargestTable) && in.byte(turn) && in.u16(spot.group);
            // Only the home bit is removed. Other stray bits stay in turn, so 0x84 becomes 4 and
            // jigsawIsSound refuses it as beyond the four turns.
            spot.turn = turn & ~kHomeBit;
            spot.home = (turn & kHomeBit) != 0;
            jigsaw.pieces.push_back(spot);
        }
    } else if (game.placeMode) {
        // The size is at most 2 here: for the third version it came from the byte already compared
        // with kMostDifficulty, and for older ones it is the default.
        const int squares = PlaceGrid::ofSize(game.placeSize).squares();
        for (int n = 0; n < squares && read; ++n) {
            PieceSpot spot;
            int bucket = 0;
            read = in.byte(spot.homeColumn) && in.byte(spot.homeRow) && in.byte(bucket) &&
                   in.byte(spot.column) && in.byte(spot.row) && in.byte(spot.rotation);
            spot.bucket = bucket == 0xff ? kOnBoard : bucket;
            game.pieces.push_back(spot);
        }
    } else {
        int count = 0;
        // The limit is tested before the loop, so that the list cannot grow past kMostSectors.
        read = in.u16(count) && count <= kMostSectors;
        for (int n = 0; n < count && read; ++n) {
            SectorSpot spot;
            read = in.u16(spot.rect.x) && in.u16(spot.rect.y) && in.u16(spot.rect.w) &&
                   in.u16(spot.rect.h) && in.u16(spot.pieceHome) && in.byte(spot.rotation);
            game.sectors.push_back(spot);
        }
    }
    // A failed read may have left a half-filled entry at the end of a list; it is refused here,
    // before the checks look at it. Bytes left over are refused as well.
    if (!read || !in.atEnd())
        return refuse(why, "pieces cut short or trailing bytes");
    if (game.jigsawMode)
        return jigsawIsSound(game, why);
    return game.placeMode ? piecesAreSound(game, why) : sectorsAreSound(game, why);
}
