#pragma once

#include <cstddef>
#include <string>
#include <vector>

/// Splits a text at any of a set of delimiter characters, skipping empty
/// pieces as strtok does, and hands the pieces out from the front.
class StringTokenizer {
public:
    StringTokenizer(const std::string& text, const std::string& delimiters);

    bool hasMoreTokens() const { return next_ < tokens_.size(); }
    std::size_t countTokens() const { return tokens_.size() - next_; }
    /// The next piece, or "" when none is left.
    std::string nextToken();

    const std::vector<std::string>& tokens() const { return tokens_; }
    /// Every piece converted as atoi converts it (0 for a piece without
    /// leading digits).
    std::vector<int> integers() const;

private:
    std::vector<std::string> tokens_;
    std::size_t next_ = 0;
};
