#include "UI/TextBox.h"

#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Graphics/Display.h"
#include "UI/Font.h"
#include "UI/FontText.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char* const kTypeName = "TextBox";
const char* const kMaxSizeKey = "MaxSize";
const char* const kNoFontMessage = " has no font";
const char* const kBlank = " ";

/// The US layout's keys, each row followed by a zero byte: a character of
/// the first row and the one at the same index in the second are what the
/// key gives without and with a shift key. The number row comes first, then
/// the three letter rows from the top, each with its punctuation keys.
const char kUnshiftedRow[] = "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./";
const char kShiftedRow[] = "~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?";
constexpr int kShiftPairs = 47;
static_assert(sizeof(kUnshiftedRow) == kShiftPairs + 1, "one row of 47 keys");
static_assert(sizeof(kShiftedRow) == kShiftPairs + 1, "one row of 47 keys");

const int kCursorGrey = 127;
const int kCursorAlpha = 255;

} // namespace

TextBox::TextBox()
{
    textEvent.source = this;
}

UIThing* TextBox::createFromSection(IniSection& section, const UIContext& context)
{
    TextBox* box = new TextBox;
    box->setContext(context);
    const int limit = std::atoi(section.value(kMaxSizeKey).c_str());
    if (limit > 0)
        box->setMaxSize(static_cast<unsigned int>(limit));
    return box;
}

char TextBox::shiftedCharacter(char c)
{
    for (int index = 0; index < kShiftPairs; ++index)
        if (kUnshiftedRow[index] == c)
            return kShiftedRow[index];
    return c;
}

std::string TextBox::getTypeName() const
{
    return kTypeName;
}

std::size_t TextBox::byteOf(int index) const
{
    return zel::characterOffset(boxText, static_cast<std::size_t>(std::max(0, index)));
}

void TextBox::setText(const std::string& newText)
{
    boxText = newText.substr(0, zel::characterOffset(newText, maxSize));
    cursor = static_cast<int>(zel::characterCount(boxText));
    notifyTextListeners();
    setDirty(true);
}

std::string TextBox::getText() const
{
    return boxText;
}

void TextBox::setMaxSize(unsigned int n)
{
    maxSize = n;
    if (zel::characterCount(boxText) > maxSize) {
        boxText.resize(zel::characterOffset(boxText, maxSize));
        // The cursor stays within the shorter text, and the cut shows.
        cursor = std::min(cursor, static_cast<int>(maxSize));
        setDirty(true);
    }
}

void TextBox::addTextListener(TextListener* listener)
{
    if (listener)
        textListeners.add(listener);
}

void TextBox::removeTextListener(TextListener* listener)
{
    textListeners.remove(listener);
}

void TextBox::notifyTextListeners()
{
    textEvent.id = id;
    textListeners.notify(&TextListener::textValueChanged, textEvent);
}

void TextBox::keyPressed(const KeyEvent& event)
{
    setDirty(true);
    UIThing::keyPressed(event);
    // A key listener may have replaced the text.
    const int length = static_cast<int>(zel::characterCount(boxText));
    cursor = std::max(0, std::min(cursor, length));
    switch (event.key) {
    case kLeftKey:
        if (cursor > 0)
            --cursor;
        break;
    case kRightKey:
        if (cursor < length)
            ++cursor;
        break;
    case kHomeKey:
        cursor = 0;
        break;
    case kEndKey:
        cursor = length;
        break;
    case kBackspaceKey:
        if (cursor > 0) {
            const std::size_t before = byteOf(cursor - 1);
            boxText.erase(before, byteOf(cursor) - before);
            --cursor;
        }
        break;
    case kDeleteKey:
        if (cursor < length) {
            const std::size_t at = byteOf(cursor);
            boxText.erase(at, byteOf(cursor + 1) - at);
        }
        break;
    default:
        type(event);
        break;
    }
}

void TextBox::gainFocus()
{
    UIThing::gainFocus();
    setDirty(true);
}

void TextBox::loseFocus()
{
    UIThing::loseFocus();
    setDirty(true);
}

bool TextBox::takesArrowKeys() const
{
    return true;
}

void TextBox::type(const KeyEvent& event)
{
    if (zel::characterCount(boxText) >= maxSize)
        return;
    std::string typed;
    const char32_t character = event.character;
    if (character != 0) {
        // What the keyboard layout gives, shift and all; control characters
        // and what the font cannot draw are not typed.
        const bool control = character < kFirstPrintable || (character >= 0x7F && character < 0xA0);
        const FontHandle handle = getFont();
        const Font* font = handle.get();
        if (control || (character >= 0xD800 && character <= 0xDFFF) ||
            (font && font->isLoaded() && character != U' ' && !font->hasGlyph(character)))
            return;
        typed = zel::encodeUtf8(character);
    } else {
        if (event.key < kFirstPrintable || event.key > kLastPrintable)
            return;
        char key = static_cast<char>(event.key);
        if (event.modifiers & KMOD_SHIFT)
            key = shiftedCharacter(key);
        typed = std::string(1, key);
    }
    boxText.insert(byteOf(cursor), typed);
    ++cursor;
    notifyTextListeners();
}

void TextBox::draw(Display& display)
{
    const FontHandle handle = getFont();
    const Font* font = handle.get();
    if (!font) {
        maintLog(Error, name + kNoFontMessage);
        return;
    }

    const Rect box = getAbsoluteRect();
    display.pushClipRect(box);
    const int textX = box.x + marginLeft;
    const int textY = box.y + marginTop;
    const int blankWidth = font->textWidth(kBlank);
    const int insertion = std::max(0, std::min(cursor, static_cast<int>(zel::characterCount(boxText))));
    const std::size_t insertionByte = byteOf(insertion);

    // The cursor's x within the box when the text is drawn from its start.
    int cursorOffset = font->textWidth(boxText, 0, static_cast<int>(insertionByte)) + blankWidth;
    if (cursorOffset >= box.w) {
        // Scroll: the longest run of characters before the cursor that, with
        // the cursor after it, still fits inside the box.
        std::size_t first = insertionByte;
        int runWidth = 0;
        while (first > 0) {
            const std::size_t before = zel::previousCharacter(boxText, first);
            const int wider = runWidth + font->textWidth(boxText, static_cast<int>(before),
                                                         static_cast<int>(first - before));
            if (wider + blankWidth >= box.w)
                break;
            runWidth = wider;
            first = before;
        }
        cursorOffset = runWidth + blankWidth;
        font->drawText(&display, boxText.substr(first, insertionByte - first), textX, textY, false);
    } else {
        font->drawText(&display, boxText, textX, textY, false);
    }

    if (hasFocus())
        display.drawVLine(box.x + cursorOffset, textY, font->getHeight(), kCursorGrey, kCursorGrey,
                          kCursorGrey, kCursorAlpha);
    display.popClipRect();
}
