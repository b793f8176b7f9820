/*
 * Runs a table of texts through StringTokenizer to check that it splits at any one character of
 * the delimiter set and drops empty pieces.
 */
#include "Core/StringTokenizer.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    const char* delimiters;
    std::vector<std::string> pieces;
};

TEST(StringTokenizer, SplitsAtAnyDelimiterWithoutEmptyPieces)
{
    const Case cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {",,a,,b,,", ",", {"a", "b"}},
        {"cache\\\\browser\\", "\\/", {"cache", "browser"}},
        {"10 20,30", " ,", {"10", "20", "30"}},
        {"", ",", {}},
        {",,,", ",", {}},
        {"whole", "", {"whole"}},
    };
    for (const Case& c : cases) {
        StringTokenizer tokenizer(c.text, c.delimiters);
        // Counted before the loop, which then still gets every piece, so counting must not use
        // tokens up.
        EXPECT_EQ(tokenizer.countTokens(), c.pieces.size()) << c.text;
        std::vector<std::string> pieces;
        while (tokenizer.hasMoreTokens())
            pieces.push_back(tokenizer.nextToken());
        EXPECT_EQ(pieces, c.pieces) << c.text;
        // Past the end the result is an empty string, not an error.
        EXPECT_EQ(tokenizer.nextToken(), "");
    }
}

} // namespace
