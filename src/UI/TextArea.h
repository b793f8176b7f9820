#pragma once

#include "Core/ListenerSet.h"
#include "UI/TextListener.h"
#include "UI/UIThing.h"

#include <string>
#include <vector>

class Font;
class IniSection;

/// A longer text, word-wrapped to the area's width. A word "<BR>" (exactly
/// so, standing alone) breaks the line; carriage returns and line feeds
/// separate paragraphs, and blank lines are dropped. When there are more
/// lines than rows, the last ones are shown, so the text scrolls up as
/// lines are added. The area re-wraps on every repaint while dirty.
class TextArea : public UIThing {
public:
    TextArea();

    /// A text area for the dialog factory; reads "Indent" (indent only when
    /// its number is not 0). The common properties are read by the caller.
    static UIThing* createFromSection(IniSection& section, const UIContext& context);

    /// "TextArea".
    std::string getTypeName() const override;
    /// Marks the area dirty, stores the text and tells the text listeners.
    void setText(const std::string& text) override;
    /// Re-wraps the text, then draws the last lines that fit; without a font
    /// writes "<name> has no font" at Error and draws nothing.
    void draw(Display& display) override;
    /// A text area never takes the keyboard focus.
    bool canFocus() const override;

    /// With indent, a paragraph's first line and the line after a break
    /// start with two blanks, a line continued after wrapping with one.
    void setIndent(bool newIndent);

    /// Listeners are not owned; a listener added twice is told once.
    void addTextListener(TextListener* listener);
    void removeTextListener(TextListener* listener);

    zel::ListenerSet<TextListener> textListeners;
    /// The wrapped lines, rebuilt whenever the area is repainted while dirty.
    std::vector<std::string> lines;
    /// Inset in pixels on all sides.
    int margin = 5;
    /// Index of the first line shown.
    int firstLine = 0;
    bool indent = true;
    TextEvent textEvent;

private:
    /// Rebuilds lines from the text for the inner width; without a font
    /// every piece measures 0, so nothing wraps.
    void wrap(const Font* font);
    void notifyTextListeners();
};
