/*
 * Converts between UTF-8 bytes and code points and steps through text by character. decodeUtf8
 * alone decides where a character ends: nextCharacter calls it, and the backward step, the count
 * and the index lookup go through nextCharacter, so they agree on boundaries even in malformed
 * text. No state is kept between calls, so counting and indexing walk from the first byte each
 * time.
 */
#include "UI/FontText.h"

namespace zel {

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

char32_t decodeUtf8(const std::string& text, std::size_t& pos, std::size_t end)
{
    const unsigned char lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    int more = 0;
    char32_t value = 0;
    // The range the second byte must lie in rules out overlong forms,
    // surrogates and values past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of values below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        value = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        value = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return kReplacementCharacter;
    }
    for (int index = 0; index < more; ++index) {
        if (pos >= end)
            return kReplacementCharacter;
        const unsigned char byte = static_cast<unsigned char>(text[pos]);
        // The byte that does not fit stays unread and starts the next character: E2 82 41 gives
        // one replacement character for E2 82, then the letter A.
        if (index == 0 ? (byte < low || byte > high) : !isContinuation(byte))
            return kReplacementCharacter;
        // Each continuation byte appends six bits: C3 A9 starts with 3 and ends as (3 << 6) | 0x29
        // = 0xE9.
        value = (value << 6) | (byte & 0x3F);
        ++pos;
    }
    return value;
}

std::string encodeUtf8(char32_t codePoint)
{
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
        codePoint = kReplacementCharacter;
    std::string bytes;
    if (codePoint < 0x80) {
        bytes += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        bytes += static_cast<char>(0xC0 | (codePoint >> 6));
        bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        bytes += static_cast<char>(0xE0 | (codePoint >> 12));
        bytes += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (codePoint >> 18));
        bytes += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return bytes;
}

std::size_t nextCharacter(const std::string& text, std::size_t pos)
{
    if (pos >= text.size())
        return text.size();
    decodeUtf8(text, pos);
    return pos;
}

std::size_t previousCharacter(const std::string& text, std::size_t pos)
{
    if (pos > text.size())
        pos = text.size();
    // Walk forward from a little before pos: a character is at most four
    // bytes, and decoding from a lead byte finds the boundaries as the
    // forward reading sees them.
    std::size_t start = pos > 4 ? pos - 4 : 0;
    // A continuation byte may belong to a character begun earlier, so back up to a byte that must
    // start one.
    while (start > 0 && isContinuation(static_cast<unsigned char>(text[start])))
        --start;
    std::size_t previous = start;
    // For the bytes 61 C3 A9 and pos 3, previous becomes 0, then 1, where the last character
    // starts. A pos inside a character gives that character's own start.
    while (start < pos) {
        previous = start;
        start = nextCharacter(text, start);
    }
    return previous;
}

std::size_t characterCount(const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos = nextCharacter(text, pos))
        ++count;
    return count;
}

std::size_t characterOffset(const std::string& text, std::size_t index)
{
    std::size_t pos = 0;
    while (index > 0 && pos < text.size()) {
        pos = nextCharacter(text, pos);
        --index;
    }
    return pos;
}

} // namespace zel
