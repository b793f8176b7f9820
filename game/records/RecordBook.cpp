#include "game/records/RecordBook.h"

#include "Core/Files/AtomicFile.h"
#include "Core/Loop/Clock.h"
#include "Core/Files/FileLayout.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"

#include <cctype>
#include <ctime>
#include <sstream>

namespace {

const char* const kHeader = "// Pixaroon records: one section per finished game.\n";
const char* const kSectionFormat = "Record %d";
const char* const kPictureKey = "Picture";
const char* const kModeKey = "Mode";
const char* const kDifficultyKey = "Difficulty";
const char* const kSecondsKey = "Seconds";
const char* const kMovesKey = "Moves";
const char* const kHintHalvesKey = "HintHalves";
const char* const kDateKey = "Date";
const int kMostDifficult = 2;

const char* const kSetAsideMessage = "%s - not a records file, set aside as %s; new records start empty";
const char* const kSetAsideFailedMessage = "%s - not a records file and cannot be set aside; it is ignored";

/// The text with the records' own comment lines, those starting with ";",
/// left out; false when a line starts with ":" or an apostrophe, which the
/// INI reader would skip as a comment but the records never hold.
bool withoutComments(const std::string& text, std::string& kept)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos && (line[first] == ':' || line[first] == '\''))
            return false;
        if (first == std::string::npos || line[first] != ';')
            kept += line + "\n";
    }
    return true;
}

/// A count written in decimal digits only, at most nine of them.
bool readCount(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    value = std::stoi(text);
    return true;
}

/// The record of one section; false when a key is missing or its value is
/// not one a record holds. Other keys are left alone.
bool readRecord(const IniSection& section, GameRecord& record)
{
    const auto& values = section.values();
    for (const char* key : {kPictureKey, kModeKey, kDifficultyKey, kSecondsKey, kMovesKey,
                            kHintHalvesKey, kDateKey})
        if (!values.count(key))
            return false;
    record.picture = values.at(kPictureKey);
    record.mode = values.at(kModeKey);
    record.date = values.at(kDateKey);
    return !record.picture.empty() &&
           (record.mode == RecordBook::kPlaceMode || record.mode == RecordBook::kSwapMode) &&
           readCount(values.at(kDifficultyKey), record.difficulty) &&
           record.difficulty <= kMostDifficult && readCount(values.at(kSecondsKey), record.seconds) &&
           readCount(values.at(kMovesKey), record.moves) &&
           readCount(values.at(kHintHalvesKey), record.hintHalves);
}

void writeRecord(std::ostream& out, int number, const GameRecord& record)
{
    char section[32];
    std::snprintf(section, sizeof section, kSectionFormat, number);
    out << "\n[" << section << "]\n"
        << kPictureKey << " = " << record.picture << "\n"
        << kModeKey << " = " << record.mode << "\n"
        << kDifficultyKey << " = " << record.difficulty << "\n"
        << kSecondsKey << " = " << record.seconds << "\n"
        << kMovesKey << " = " << record.moves << "\n"
        << kHintHalvesKey << " = " << record.hintHalves << "\n"
        << kDateKey << " = " << record.date << "\n";
}

} // namespace

const char* const RecordBook::kFileName = "records.ini";
const char* const RecordBook::kSetAsideSuffix = ".bad";
const char* const RecordBook::kPlaceMode = "place";
const char* const RecordBook::kSwapMode = "swap";

RecordBook::RecordBook(const std::string& path) : path_(path) {}

std::string RecordBook::defaultPath()
{
    const std::string options = FileLayout::current().optionsFile();
    const std::size_t slash = options.find_last_of('/');
    return slash == std::string::npos ? kFileName : options.substr(0, slash + 1) + kFileName;
}

void RecordBook::load()
{
    records_.clear();
    std::string text;
    if (!zel::fileStatus(path_).exists || !zel::readWholeFile(path_, text))
        return;
    std::vector<GameRecord> read;
    if (parse(text, read)) {
        records_ = read;
        return;
    }
    const std::string setAside = path_ + kSetAsideSuffix;
    if (zel::renameFile(path_, setAside))
        maintLog(Warning, kSetAsideMessage, path_.c_str(), setAside.c_str());
    else
        maintLog(Error, kSetAsideFailedMessage, path_.c_str());
}

bool RecordBook::add(const GameRecord& record)
{
    records_.push_back(record);
    FileLayout::current().makeFolderFor(path_);
    return zel::writeFileAtomically(path_, format(records_));
}

RecordBook::Best RecordBook::best(const std::string& picture, const std::string& mode) const
{
    Best best;
    for (const GameRecord& record : records_) {
        if (record.picture != picture || record.mode != mode)
            continue;
        if (!best.solved) {
            best = Best{true, record.seconds, record.moves};
            continue;
        }
        if (record.seconds < best.seconds)
            best.seconds = record.seconds;
        if (record.moves < best.moves)
            best.moves = record.moves;
    }
    return best;
}

bool RecordBook::parse(const std::string& text, std::vector<GameRecord>& records)
{
    records.clear();
    std::string kept;
    if (!withoutComments(text, kept))
        return false;
    IniFile document(kFileName);
    document.setFollowIncludes(false);
    document.setWholeValues(true);
    IniReadReport report;
    document.readText(kept, &report);
    if (!report.refusedLines.empty())
        return false;
    std::vector<GameRecord> read;
    for (const std::string& name : report.sectionOrder) {
        GameRecord record;
        if (!readRecord(document.section(name), record))
            return false;
        read.push_back(record);
    }
    records = read;
    return true;
}

std::string RecordBook::format(const std::vector<GameRecord>& records)
{
    std::ostringstream out;
    out << kHeader;
    int number = 0;
    for (const GameRecord& record : records)
        writeRecord(out, ++number, record);
    return out.str();
}

std::string RecordBook::today()
{
    const std::time_t now = static_cast<std::time_t>(zel::calendarSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}
