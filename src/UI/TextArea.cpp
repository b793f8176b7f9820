/*
 * Wraps a text into lines and draws the last ones that fit. setText only stores the text and
 * notifies the listeners; the wrapping waits for draw, which has the font to measure with. So
 * lines and firstLine describe the text as of the last draw, not the last setText.
 */
#include "UI/TextArea.h"

#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Core/StringTokenizer.h"
#include "UI/Font.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char* const kTypeName = "TextArea";
const char* const kIndentKey = "Indent";
const char* const kBreakTag = "<BR>";
const char* const kNoFontMessage = " has no font";
const char* const kParagraphDelimiters = "\r\n";
const char* const kWordDelimiters = " ";
/// What a line starts with when the area indents.
const char* const kIndentText = " ";

} // namespace

TextArea::TextArea()
{
    textEvent.source = this;
}

UIThing* TextArea::createFromSection(IniSection& section, const UIContext& context)
{
    TextArea* area = new TextArea;
    area->setContext(context);
    // Text that is no number counts as 0, so such an area does not indent, although the member's
    // default is true.
    area->setIndent(std::atoi(section.value(kIndentKey).c_str()) != 0);
    return area;
}

std::string TextArea::getTypeName() const
{
    return kTypeName;
}

void TextArea::setText(const std::string& newText)
{
    setDirty(true);
    text = newText;
    // Comes after the text is stored, so listeners that read it get the new one.
    notifyTextListeners();
}

bool TextArea::canFocus() const
{
    return false;
}

void TextArea::setIndent(bool newIndent)
{
    indent = newIndent;
}

void TextArea::addTextListener(TextListener* listener)
{
    if (listener)
        textListeners.add(listener);
}

void TextArea::removeTextListener(TextListener* listener)
{
    textListeners.remove(listener);
}

void TextArea::notifyTextListeners()
{
    textEvent.id = id;
    textListeners.notify(&TextListener::textValueChanged, textEvent);
}

void TextArea::wrap(const Font* font)
{
    const int width = rect.w - 2 * margin;
    const auto measure = [font](const std::string& piece) {
        return font ? font->textWidth(piece) : 0;
    };
    const std::string lineStart = indent ? kIndentText : "";

    lines.clear();
    const StringTokenizer paragraphs(text, kParagraphDelimiters);
    for (const std::string& paragraph : paragraphs.tokens()) {
        const StringTokenizer words(paragraph, kWordDelimiters);
        std::string line = lineStart;
        for (const std::string& word : words.tokens()) {
            // The line is stored even if it holds no word, so two breaks in a row give a blank
            // row.
            if (word == kBreakTag) {
                lines.push_back(line);
                line = lineStart;
                continue;
            }
            const std::string candidate = line.empty() ? word : line + " " + word;
            // At 10 pixels a character and a width of 60, the indented "ab cd ef" becomes "  ab"
            // and " cd ef": "  ab cd" needs 70, while " cd ef" needs exactly 60 and still fits.
            // Words are never split.
            if (measure(candidate) > width) {
                lines.push_back(line);
                line = lineStart + word;
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
}

void TextArea::draw(Display& display)
{
    const FontHandle handle = getFont();
    const Font* font = handle.get();
    // Runs before the font check, so lines is rebuilt even when nothing can be drawn.
    wrap(font);

    const int lineCount = static_cast<int>(lines.size());
    const int height = font ? font->getHeight() : 0;
    // A height of 60 with margin 5 and a font height of 12 gives 50 / 12 = 4 rows; of 10 lines, 6
    // to 9 are then shown. A font height of 0 must not reach the division.
    const int rows = height > 0 ? std::max(0, (rect.h - 2 * margin) / height) : 0;
    firstLine = std::max(0, lineCount - rows);
    if (!font) {
        maintLog(Error, name + kNoFontMessage);
        return;
    }

    const Rect at = getAbsoluteRect();
    int y = at.y + margin;
    for (int index = firstLine; index < lineCount; ++index) {
        font->drawText(&display, lines[index], at.x + margin, y, false);
        y += height;
    }
}
