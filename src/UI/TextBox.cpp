#include "UI/TextBox.h"

#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Graphics/Display.h"
#include "UI/Font.h"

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

void TextBox::setText(const std::string& newText)
{
    boxText = newText.substr(0, maxSize);
    cursor = static_cast<int>(boxText.size());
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
    if (boxText.size() > maxSize) {
        boxText.resize(maxSize);
        // The cursor stays within the shorter text, and the cut shows.
        cursor = std::min(cursor, static_cast<int>(boxText.size()));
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
    const int length = static_cast<int>(boxText.size());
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
            boxText.erase(static_cast<std::size_t>(cursor - 1), 1);
            --cursor;
        }
        break;
    case kDeleteKey:
        if (cursor < length)
            boxText.erase(static_cast<std::size_t>(cursor), 1);
        break;
    default:
        type(event.key, event.modifiers);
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

void TextBox::type(int key, std::uint16_t modifiers)
{
    if (boxText.size() >= maxSize || key < kFirstPrintable || key > kLastPrintable)
        return;
    char typed = static_cast<char>(key);
    if (modifiers & KMOD_SHIFT)
        typed = shiftedCharacter(typed);
    boxText.insert(static_cast<std::size_t>(cursor), 1, typed);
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
    const int insertion = std::max(0, std::min(cursor, static_cast<int>(boxText.size())));

    // The cursor's x within the box when the text is drawn from its start.
    int first = 0;
    int cursorOffset = font->textWidth(boxText, 0, insertion) + blankWidth;
    if (cursorOffset >= box.w) {
        // Scroll: the longest run of characters before the cursor that, with
        // the cursor after it, still fits inside the box.
        first = insertion;
        int runWidth = 0;
        while (first > 0) {
            const int wider = runWidth + font->textWidth(boxText, first - 1, 1);
            if (wider + blankWidth >= box.w)
                break;
            runWidth = wider;
            --first;
        }
        cursorOffset = runWidth + blankWidth;
        font->drawText(&display, boxText.substr(static_cast<std::size_t>(first),
                                                static_cast<std::size_t>(insertion - first)),
                       textX, textY, false);
    } else {
        font->drawText(&display, boxText, textX, textY, false);
    }

    if (hasFocus())
        display.drawVLine(box.x + cursorOffset, textY, font->getHeight(), kCursorGrey, kCursorGrey,
                          kCursorGrey, kCursorAlpha);
    display.popClipRect();
}
