/*
 * The constructor cuts the whole text at once; nextToken then moves a cursor through the stored
 * pieces, while integers converts them all, including those already handed out.
 */
#include "Core/StringTokenizer.h"

#include <cstdlib>

StringTokenizer::StringTokenizer(const std::string& text, const std::string& delimiters)
{
    std::size_t start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        std::size_t end = text.find_first_of(delimiters, start);
        tokens_.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // For "a,,b" split at ",", end is 1 and the next start is 3, so the run of delimiters
        // yields no empty piece.
        start = end == std::string::npos ? end : text.find_first_not_of(delimiters, end);
    }
}

std::string StringTokenizer::nextToken()
{
    return hasMoreTokens() ? tokens_[next_++] : std::string();
}

std::vector<int> StringTokenizer::integers() const
{
    std::vector<int> values;
    for (const std::string& token : tokens_)
        values.push_back(std::atoi(token.c_str()));
    return values;
}
