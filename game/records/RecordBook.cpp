/*
 * Keeps finished games in a text file and ranks them. Running copies share that file, so load and
 * add take a FileLock beside it, and add reads it again through readFile before writing. On the
 * way in, parse cuts the text into RawSection values and readRecord turns each into a GameRecord
 * or names its damage; on the way out, format calls writeRecord for each record. The two
 * directions must agree on keys and encoding. The queries best and holds look only at records_ in
 * memory, so they see what the last load or add left there.
 */
#include "game/records/RecordBook.h"

#include "Core/Assets/TextCatalogue.h"
#include "Core/Files/AtomicFile.h"
#include "Core/Loop/Clock.h"
#include "Core/Files/FileLayout.h"
#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The number is for people reading the file: parse checks the brackets around a header but not the
// text between them.
const char* const kSectionFormat = "Record %d";
const char* const kPictureKey = "Picture";
const char* const kModeKey = "Mode";
const char* const kDifficultyKey = "Difficulty";
const char* const kSecondsKey = "Seconds";
const char* const kMovesKey = "Moves";
const char* const kHintHalvesKey = "HintHalves";
const char* const kDateKey = "Date";
/// In jigsaw records, and in place records not of the 8 x 6 grid.
const char* const kPiecesKey = "Pieces";
// The keys every section must have, whatever its mode. kPiecesKey is left out because readRecord
// demands it for jigsaws, accepts it for place games and ignores it for swap games.
const char* const kKeys[] = {kPictureKey, kModeKey, kDifficultyKey, kSecondsKey, kMovesKey, kHintHalvesKey, kDateKey};
const int kMostDifficult = 2;
const char* const kWhiteSpace = " \t\r\n\v\f";
const char* const kHexDigits = "0123456789ABCDEF";

const char* const kSetAsideMessage = "%s - not a records file, set aside as %s; new records start empty";
const char* const kSetAsideFailedMessage = "%s - not a records file and cannot be set aside; it is ignored";
const char* const kSkippedMessage = "%s - %s; the other records are kept";
const char* const kCopiedMessage = "%s - damaged parts kept in %s before the file is written again";
const char* const kUnreadableMessage = "%s - cannot be read; the record is not written";
const char* const kUnreadableReason = "the records file cannot be read";
const char* const kLockFailedMessage = "%s - cannot be locked: %s; writing without the lock";

std::string strip(const std::string& text)
{
    // Text of nothing but white space has no first character to keep, and substr would throw if
    // given npos as its start, hence the early return.
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

std::string lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// A count written in decimal digits only, at most nine of them.
bool readCount(const std::string& text, int& value)
{
    // Nine digits reach 999999999, which fits an int, so the stoi below cannot overflow and throw.
    // Signs and blanks fail the digit test, so a negative count is refused too.
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    value = std::stoi(text);
    return true;
}

/// One section as read: its header and its keys, lowered, with their values.
struct RawSection {
    std::string header;
    // The first fault parse met in this section, empty while there is none; later faults do not
    // replace it.
    std::string damage;
    std::map<std::string, std::string> values;
};

/// The record of one section; empty when it is sound, else what is wrong.
std::string readRecord(const RawSection& section, bool encoded, GameRecord& record)
{
    if (!section.damage.empty())
        return section.damage;
    for (const char* key : kKeys)
        if (!section.values.count(lowered(key)))
            return std::string("no ") + key;
    // at throws for a missing key, so this may only be used on the keys the loop above has
    // checked.
    const auto value = [&section](const char* key) { return section.values.at(lowered(key)); };
    // A file without the header line holds raw text: there a picture named "50%" stays as it is,
    // while in an encoded file the same value is refused as a broken escape.
    if (encoded) {
        if (!RecordBook::decode(value(kPictureKey), record.picture) || !RecordBook::decode(value(kDateKey), record.date))
            return "a broken % escape";
    } else {
        record.picture = value(kPictureKey);
        record.date = value(kDateKey);
    }
    record.mode = value(kModeKey);
    if (record.picture.empty())
        return "an empty picture";
    if (record.mode != RecordBook::kPlaceMode && record.mode != RecordBook::kSwapMode &&
        record.mode != RecordBook::kJigsawMode)
        return "an unknown mode";
    // A swap record keeps this 0 even if its section has a Pieces key.
    record.pieces = 0;
    if (record.mode == RecordBook::kPlaceMode) {
        const auto pieces = section.values.find(lowered(kPiecesKey));
        if (pieces != section.values.end() && (!readCount(pieces->second, record.pieces) || record.pieces == 0))
            return "a number that is not one";
        // A place game of 48 squares has two spellings in the file, no key or "Pieces = 48". Both
        // become 0 here, because best and holds compare the number directly.
        if (record.pieces == RecordBook::kStandardSquares)
            record.pieces = 0;
    } else if (record.mode == RecordBook::kJigsawMode) {
        const auto pieces = section.values.find(lowered(kPiecesKey));
        if (pieces == section.values.end())
            return std::string("no ") + kPiecesKey;
        if (!readCount(pieces->second, record.pieces) || record.pieces == 0)
            return "a number that is not one";
    }
    // readCount lets no negative number through, so only the difficulty needs a bound of its own,
    // from 0 to 2.
    if (!readCount(value(kDifficultyKey), record.difficulty) || record.difficulty > kMostDifficult ||
        !readCount(value(kSecondsKey), record.seconds) || !readCount(value(kMovesKey), record.moves) ||
        !readCount(value(kHintHalvesKey), record.hintHalves))
        return "a number that is not one";
    return std::string();
}

void writeRecord(std::ostream& out, int number, const GameRecord& record)
{
    char section[32];
    std::snprintf(section, sizeof section, kSectionFormat, number);
    out << "\n[" << section << "]\n"
        << kPictureKey << " = " << RecordBook::encode(record.picture) << "\n"
        << kModeKey << " = " << record.mode << "\n"
        << kDifficultyKey << " = " << record.difficulty << "\n";
    // The jigsaw's count is written unconditionally because readRecord refuses a jigsaw section
    // without it.
    if (record.mode == RecordBook::kJigsawMode ||
        (record.mode == RecordBook::kPlaceMode && record.pieces != 0))
        out << kPiecesKey << " = " << record.pieces << "\n";
    out << kSecondsKey << " = " << record.seconds << "\n"
        << kMovesKey << " = " << record.moves << "\n"
        << kHintHalvesKey << " = " << record.hintHalves << "\n"
        << kDateKey << " = " << RecordBook::encode(record.date) << "\n";
}

/// An advisory lock on a file of its own, held while the object lives. A
/// lock that cannot be taken is logged and the work goes on unlocked.
class FileLock : private zel::Noncopyable {
public:
    explicit FileLock(const std::string& path)
    {
        // The lock sits on its own file because load may rename the records file away, and a lock
        // on that file would go with it instead of guarding the path. O_CLOEXEC keeps a program
        // started by exec from inheriting the descriptor and holding the lock on.
        fd_ = ::open(zel::resolvePath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        int result = fd_ < 0 ? -1 : 0;
        // Waits until the lock is free and starts again when a signal interrupts the wait. If open
        // failed, the loop is not entered, result stays -1 and errno still tells why open failed.
        while (fd_ >= 0 && (result = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (result != 0)
            maintLog(Warning, kLockFailedMessage, path.c_str(), std::strerror(errno));
    }
    ~FileLock()
    {
        // Closing the descriptor also releases the lock, so the lock lasts exactly as long as the
        // scope that declares the object.
        if (fd_ >= 0)
            ::close(fd_);
    }

private:
    int fd_ = -1;
};

} // namespace

const char* const RecordBook::kFileName = "records.ini";
const char* const RecordBook::kSetAsideSuffix = ".bad";
const char* const RecordBook::kLockSuffix = ".lock";
const char* const RecordBook::kEncodedHeader =
    "// Pixaroon records: one section per finished game; text values percent-encoded.";
const char* const RecordBook::kPlaceMode = "place";
const char* const RecordBook::kSwapMode = "swap";
const char* const RecordBook::kJigsawMode = "jigsaw";

RecordBook::RecordBook(const std::string& path) : path_(path) {}

std::string RecordBook::defaultPath()
{
    const std::string options = FileLayout::current().optionsFile();
    const std::size_t slash = options.find_last_of('/');
    // slash + 1 keeps the slash: options in "a/b.ini" put the records in "a/records.ini". Without
    // a slash the bare name is used, relative to the working folder.
    return slash == std::string::npos ? kFileName : options.substr(0, slash + 1) + kFileName;
}

bool RecordBook::readFile(std::vector<GameRecord>& records, std::string& text,
                          std::vector<std::string>& damaged) const
{
    records.clear();
    text.clear();
    damaged.clear();
    // A missing file counts as a successful read of nothing, unlike one that exists and cannot be
    // read. add relies on the difference: it creates the first but must not replace the second.
    if (!zel::fileStatus(path_).exists)
        return true;
    if (!zel::readWholeFile(path_, text))
        return false;
    parse(text, records, &damaged);
    return true;
}

void RecordBook::load()
{
    records_.clear();
    // Tested before the lock is taken, so that a player without records does not get a lock file
    // merely by starting the game.
    if (!zel::fileStatus(path_).exists)
        return;
    const FileLock lock(path_ + kLockSuffix);
    std::string text;
    std::vector<std::string> damaged;
    std::vector<GameRecord> read;
    readFile(read, text, damaged);
    records_ = read;
    if (damaged.empty())
        return;
    // With at least one sound record the file stays where it is. The damaged text is still in it,
    // and add copies it aside before rewriting.
    if (!records_.empty()) {
        for (const std::string& damage : damaged)
            maintLog(Warning, kSkippedMessage, path_.c_str(), damage.c_str());
        return;
    }
    const std::string setAside = path_ + kSetAsideSuffix;
    // Still under the lock, so no other copy of the game can add to the file between the read
    // above and this rename.
    if (zel::renameFile(path_, setAside))
        maintLog(Warning, kSetAsideMessage, path_.c_str(), setAside.c_str());
    else
        maintLog(Error, kSetAsideFailedMessage, path_.c_str());
}

bool RecordBook::add(const GameRecord& record, std::string* reason)
{
    // The folder comes first because the lock file is created in it. The lock then has to cover
    // both the read and the write: two copies that each read 5 records before either wrote would
    // each write 6, and one game would be lost.
    FileLayout::current().makeFolderFor(path_);
    const FileLock lock(path_ + kLockSuffix);
    std::string text;
    std::vector<std::string> damaged;
    std::vector<GameRecord> onDisk;
    if (!readFile(onDisk, text, damaged)) {
        // The record is kept in memory for this run. Nothing is written, since a new file would
        // hold only what this book knows and would replace the one that could not be read.
        records_.push_back(record);
        maintLog(Error, kUnreadableMessage, path_.c_str());
        if (reason)
            *reason = kUnreadableReason;
        return false;
    }
    // format writes sound records only, so the damaged sections would vanish with the write below;
    // the whole old text is copied first, not just the damaged parts.
    if (!damaged.empty()) {
        const std::string setAside = path_ + kSetAsideSuffix;
        if (zel::writeFileAtomically(setAside, text))
            maintLog(Warning, kCopiedMessage, path_.c_str(), setAside.c_str());
    }
    onDisk.push_back(record);
    // Taking over the list from disk also brings in records that other copies of the game added
    // since the last load. This happens before the write, so the new record is in memory even if
    // writing fails.
    records_ = onDisk;
    return zel::writeFileAtomically(path_, format(records_), reason);
}

bool RecordBook::holds(const GameRecord& record) const
{
    for (const GameRecord& kept : records_)
        if (kept.picture == record.picture && kept.mode == record.mode && kept.difficulty == record.difficulty &&
            kept.pieces == record.pieces && kept.seconds == record.seconds && kept.moves == record.moves && kept.hintHalves == record.hintHalves)
            return true;
    return false;
}

RecordBook::Best RecordBook::best(const std::string& picture, const std::string& mode, int pieces) const
{
    Best best;
    // Records of the 48-square grid carry 0, so the caller's 48 must become 0 before the
    // comparison below.
    if (mode == kPlaceMode && pieces == kStandardSquares)
        pieces = 0;
    for (const GameRecord& record : records_) {
        if (record.picture != picture || record.mode != mode || record.pieces != pieces)
            continue;
        // Fewer hints replace time and moves together; with equal hints each is lowered on its
        // own, so they may come from different games. Results of 90 s and 40 moves, then 80 s and
        // 50 moves, both without hints, give 80 s and 40 moves, and a third with hints changes
        // nothing.
        if (!best.solved || record.hintHalves < best.hintHalves) {
            best = Best{true, record.seconds, record.moves, record.hintHalves};
            continue;
        }
        if (record.hintHalves > best.hintHalves)
            continue;
        if (record.seconds < best.seconds)
            best.seconds = record.seconds;
        if (record.moves < best.moves)
            best.moves = record.moves;
    }
    return best;
}

std::string RecordBook::movesText(int moves)
{
    return moves == 1 ? std::string("1 move") : std::to_string(moves) + " moves";
}

std::string RecordBook::movesText(int moves, const AssetManager* assets)
{
    if (moves == 1)
        return messageOf(assets, "OneMove", movesText(moves));
    return (formatOf(assets, "Moves", "%d moves") % moves).str();
}

bool RecordBook::beats(const GameRecord& record, const Best& best)
{
    // An unsolved best holds only zeros, which no time could undercut, so it is settled here
    // before any numbers are compared. The times below count only between solved results with
    // equal hints.
    if (!best.solved || record.hintHalves != best.hintHalves)
        return !best.solved || record.hintHalves < best.hintHalves;
    return record.seconds < best.seconds;
}

bool RecordBook::parse(const std::string& text, std::vector<GameRecord>& records,
                       std::vector<std::string>* damaged)
{
    records.clear();
    std::vector<std::string> damage;
    std::vector<RawSection> sections;
    bool encoded = false;
    bool preambleDamaged = false;
    std::size_t start = 0;
    // The bound is inclusive so that text ending in a line break runs one more, empty pass. A last
    // line without a break sets stop to the size and start one past it, which ends the loop. CR LF
    // yields an empty line in between, which is skipped.
    while (start <= text.size()) {
        std::size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string::npos)
            stop = text.size();
        const std::string line = strip(text.substr(start, stop - start));
        start = stop + 1;
        if (line.empty())
            continue;
        // This has to come before the comment test, since the header line itself starts with "//".
        // Sections are turned into records only after the loop, so the flag applies to all of them
        // wherever the line stands.
        if (line == kEncodedHeader) {
            encoded = true;
            continue;
        }
        if (line.compare(0, 2, "//") == 0 || line[0] == ';' || line[0] == ':' || line[0] == '\'')
            continue;
        if (line[0] == '[') {
            RawSection section;
            section.header = line;
            // The first bracket after the opening one must be the last character, so "[a]b]" is
            // refused, and the length test refuses "[]". A broken section is still pushed, so that
            // the lines below it are not credited to the section before.
            if (line.size() < 3 || line.back() != ']' || line.find_first_of("[]", 1) != line.size() - 1)
                section.damage = "a broken header";
            sections.push_back(section);
            continue;
        }
        if (sections.empty()) {
            preambleDamaged = true;
            continue;
        }
        RawSection& section = sections.back();
        const std::size_t equals = line.find('=');
        const std::string key = equals == std::string::npos ? std::string() : lowered(strip(line.substr(0, equals)));
        // An empty key covers both a line without "=" and one that starts with it.
        if (key.empty()) {
            if (section.damage.empty())
                section.damage = "a line that is not key = value";
            continue;
        }
        // emplace keeps the first value and reports the second. Only the first "=" divides the
        // line, so "Picture = a=b" gives the value "a=b".
        if (!section.values.emplace(key, strip(line.substr(equals + 1))).second && section.damage.empty())
            section.damage = "a key given twice";
    }
    if (preambleDamaged)
        damage.push_back("lines before the first section skipped");
    for (const RawSection& section : sections) {
        GameRecord record;
        const std::string why = readRecord(section, encoded, record);
        if (why.empty())
            records.push_back(record);
        else
            damage.push_back("section " + section.header + " skipped: " + why);
    }
    if (damaged)
        *damaged = damage;
    return damage.empty();
}

std::string RecordBook::encode(const std::string& value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        // parse strips every value, so a blank at either end would be lost unless escaped: " a b "
        // becomes "%20a b%20", with the inner blank left alone.
        const bool blankAtEnd = c == ' ' && (i == 0 || i + 1 == value.size());
        // Control characters are escaped because a line break inside a name would split its line
        // in parse, and "%" because decode would take it for an escape. Bytes from 0x80 up pass
        // unchanged, so names in UTF-8 stay readable.
        if (c < 0x20 || c == 0x7f || c == '%' || blankAtEnd) {
            text += '%';
            text += kHexDigits[c >> 4];
            text += kHexDigits[c & 0xf];
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

bool RecordBook::decode(const std::string& text, std::string& value)
{
    value.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            value += text[i];
            continue;
        }
        // Two more characters must follow: "%4" has size 2 and fails at i = 0, while "%41" passes
        // and gives 4 * 16 + 1 = 65, the letter A. On failure value keeps the part decoded so far.
        if (i + 2 >= text.size())
            return false;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        value += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

std::string RecordBook::format(const std::vector<GameRecord>& records)
{
    std::ostringstream out;
    out << kEncodedHeader << "\n";
    int number = 0;
    // Sections are numbered afresh from 1 at each writing, so a number does not identify a record
    // across writes.
    for (const GameRecord& record : records)
        writeRecord(out, ++number, record);
    return out.str();
}

std::string RecordBook::today()
{
    const std::time_t now = static_cast<std::time_t>(zel::calendarSeconds());
    std::tm local{};
    // The date is local time, and localtime_r fills the caller's own struct instead of a shared
    // static one.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}
