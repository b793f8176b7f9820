#pragma once

#include <cstddef>
#include <string>

/// UTF-8 text as the fonts and the text controls read it. A byte sequence
/// that is not well-formed UTF-8 (a stray continuation byte, a sequence cut
/// short, an overlong form, a surrogate, a value past U+10FFFF, a lead byte
/// of five or more bytes) reads as one replacement character for its
/// longest valid start, so every byte belongs to exactly one character and
/// nothing is read past the end.
namespace zel {

constexpr char32_t kReplacementCharacter = 0xFFFD;

/// The character starting at byte pos of text[0, end) and the byte after
/// it; pos < end <= text.size().
char32_t decodeUtf8(const std::string& text, std::size_t& pos, std::size_t end);
inline char32_t decodeUtf8(const std::string& text, std::size_t& pos)
{
    return decodeUtf8(text, pos, text.size());
}

/// The UTF-8 bytes of a code point (the replacement character's for a
/// surrogate or a value past U+10FFFF).
std::string encodeUtf8(char32_t codePoint);

/// The byte where the character after the one at pos starts; text.size()
/// at the end.
std::size_t nextCharacter(const std::string& text, std::size_t pos);
/// The byte where the character before pos starts; 0 at the start.
std::size_t previousCharacter(const std::string& text, std::size_t pos);
/// Number of characters in text.
std::size_t characterCount(const std::string& text);
/// The byte where character index starts; text.size() past the last.
std::size_t characterOffset(const std::string& text, std::size_t index);

} // namespace zel
