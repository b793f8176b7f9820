/*
 * Replays stored inputs through the fuzz functions as ordinary GoogleTest cases. A table pairs a
 * corpus folder with the function that takes its files, and the parameterised test runs once per
 * row. Within a row the files go through in path order, in one process, so state a function keeps
 * between calls carries over from file to file.
 */
#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Harness {
    // Doubles as the test's name suffix, so it may hold only letters, digits and underscores.
    const char* folder;
    int (*run)(const std::uint8_t*, std::size_t);
};

// GoogleTest prints the parameter through this; otherwise it would show the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const Harness& harness)
{
    return out << harness.folder;
}

const Harness kHarnesses[] = {
    {"packageReader", fuzz_targets::packageReader},
    {"iniIncludes", fuzz_targets::iniIncludes},
    {"imageGate", fuzz_targets::imageGate},
    {"fontCutter", fuzz_targets::fontCutter},
    {"waveCheck", fuzz_targets::waveCheck},
    {"manifestThumbnail", fuzz_targets::manifestThumbnail},
    {"records", fuzz_targets::records},
    {"savedGame", fuzz_targets::savedGame},
};

std::vector<std::filesystem::path> corpusFiles(const char* folder)
{
    std::vector<std::filesystem::path> files;
    // Throws when the folder does not exist, which fails the test; subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PIXAROON_FUZZ_CORPUS) / folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps the replay order the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

class CorpusReplayTest : public ::testing::TestWithParam<Harness> {};

// Every stored input of a harness, among them each fault it ever showed,
// runs through its function without a crash, a hang or a sanitizer report.
TEST_P(CorpusReplayTest, EveryStoredInputRunsThroughItsHarness)
{
    const std::vector<std::filesystem::path> files = corpusFiles(GetParam().folder);
    // Without this, an empty folder would pass with nothing replayed.
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Harnesses, CorpusReplayTest, ::testing::ValuesIn(kHarnesses),
                         [](const auto& info) { return std::string(info.param.folder); });

} // namespace
