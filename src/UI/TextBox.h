#pragma once

#include "Core/ListenerSet.h"
#include "UI/TextListener.h"
#include "UI/UIThing.h"

#include <limits>
#include <string>

class IniSection;

/// A one-line text entry of UTF-8 text with an insertion cursor, the
/// editing keys Left, Right, Home, End, Backspace and Delete (all by
/// character, never inside one), and typing: the character SDL reports for
/// the key (any the box's font has a glyph for), or, for a key event
/// without one, the printable characters 32 to 126 with a shift key giving
/// the US layout's shifted character. The text holds at most maxSize
/// characters. The box keeps its own text; the widget's text is not used.
class TextBox : public UIThing {
public:
    TextBox();

    /// A text box for the dialog factory; reads "MaxSize" (a limit only when
    /// its number is > 0). The common properties are read by the caller.
    static UIThing* createFromSection(IniSection& section, const UIContext& context);

    /// The shifted partner of c on the US layout; c itself when it has none
    /// (the blank, capitals and the shifted symbols themselves).
    static char shiftedCharacter(char c);

    /// "TextBox".
    std::string getTypeName() const override;
    /// Keeps the first maxSize characters, puts the cursor at the end, tells
    /// the text listeners and marks the box dirty.
    void setText(const std::string& text) override;
    std::string getText() const override;
    /// Draws the text inside the box, clipped to it, and the cursor while the
    /// box has the focus. When the cursor would fall at or past the box's
    /// right edge, only the characters before the cursor are drawn, from the
    /// first one that leaves the cursor inside the box. Without a font
    /// writes "<name> has no font" at Error and draws nothing.
    void draw(Display& display) override;
    /// Marks the box dirty and runs the widget's own key handling (sound,
    /// key listeners), then edits: see the class comment. Only typing tells
    /// the text listeners; typing into a full box is ignored.
    void keyPressed(const KeyEvent& event) override;
    /// Focus changes mark the box dirty, so that the cursor appears and
    /// disappears with the focus in the next frame.
    void gainFocus() override;
    void loseFocus() override;
    /// The arrows move the cursor.
    bool takesArrowKeys() const override;

    /// A longer text is cut to n characters.
    void setMaxSize(unsigned int n);

    /// Listeners are not owned; a listener added twice is told once.
    void addTextListener(TextListener* listener);
    void removeTextListener(TextListener* listener);

    static constexpr int kLeftKey = 276;
    static constexpr int kRightKey = 275;
    static constexpr int kHomeKey = 278;
    static constexpr int kEndKey = 279;
    static constexpr int kBackspaceKey = 8;
    static constexpr int kDeleteKey = 127;
    static constexpr int kFirstPrintable = 32;
    static constexpr int kLastPrintable = 126;

    zel::ListenerSet<TextListener> textListeners;
    TextEvent textEvent;
    /// Most characters the text may hold; unlimited at first.
    unsigned int maxSize = std::numeric_limits<unsigned int>::max();
    int marginTop = 5;
    int marginLeft = 5;
    /// The box's own text.
    std::string boxText;
    /// Character index of the insertion point, 0 to the text's length.
    int cursor = 0;

private:
    /// Inserts the typed character at the cursor when the box has room and
    /// it is printable: the event's character, else the key, with a shift
    /// modifier its shifted partner.
    void type(const KeyEvent& event);
    /// Byte where the character at index starts.
    std::size_t byteOf(int index) const;
    void notifyTextListeners();
};
