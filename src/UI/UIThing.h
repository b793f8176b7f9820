#pragma once

#include "Core/ListenerSet.h"
#include "Core/Assets/Handle.h"
#include "Graphics/Rect.h"
#include "UI/KeyEvent.h"
#include "UI/MouseCursor.h"
#include "UI/MouseEvent.h"
#include "UI/UIContext.h"

#include <SDL.h>

#include <string>

class AssetManager;
class Container;
class UISystem;
class DamageList;
class Display;
class IniSection;
class KeyListener;
class MouseListener;

/// A colour of four components, 0...255 each.
struct RGBAColor {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};

/// A colour written as "r, g, b" or "r, g, b, a" (split at commas and blanks):
/// a missing r, g or b reads 0, a missing a 255.
RGBAColor colorFromText(const std::string& text);
/// A rectangle written as "x, y, w, h" (split at commas, blanks, tabs and line
/// ends); anything but exactly four numbers gives (-1, -1, -1, -1).
Rect rectFromText(const std::string& text);

/// The base of every widget. A widget's rectangle is relative to its
/// parent's top-left corner; event positions are screen coordinates.
///
/// The virtual operations are declared in their fixed slot order, which
/// derived classes rely on; new ones go after them. A container never owns
/// its children: whoever creates a widget deletes it, after taking it out
/// of its parent.
class UIThing {
public:
    UIThing();
    /// Clears hoveredWidget when it points here, ends a pointer capture it
    /// holds and makes the focus handlers forget the widget. Does not leave
    /// the parent's list: the owner removes the widget first.
    virtual ~UIThing();

    virtual std::string getTypeName() const;
    virtual bool isContainer() const;
    /// Marks the widget dirty, then stores the text.
    virtual void setText(const std::string& text);
    virtual std::string getText() const;
    virtual bool isDirty() const;
    virtual void setDirty(bool dirty);
    /// The cursor shown while the pointer is over this widget: its own when
    /// set, else its parent's, else the root's. The reference stays good as
    /// long as the widget that owns the cursor.
    virtual MouseCursor& getMouseCursor();
    /// Draws the widget at its absolute position, over what the widgets
    /// below it drew; called by paint, within the display's clip.
    virtual void draw(Display& display) = 0;
    /// Appends the widget to its parent's list (the root's without a
    /// parent), on top of its siblings.
    virtual void show();
    /// Takes the widget out of its parent's list (the root's without a
    /// parent).
    virtual void hide();
    /// True when a widget drawn above this one covers it wholly.
    virtual bool isObscured() const;
    /// True when this widget's absolute rectangle lies wholly within other's.
    virtual bool isInside(const UIThing* other) const;
    /// True while this widget is the control with the keyboard focus (the
    /// focus handler the widget belongs to answers, FocusHandler::of) and
    /// its screen or dialog has not been hidden since it was shown.
    virtual bool hasFocus() const;
    /// Told by the focus handler when the widget gains or loses the focus;
    /// both do nothing here.
    virtual void gainFocus();
    virtual void loseFocus();
    /// The widget can take the keyboard focus (by a click or by Tab); true
    /// here, false for the decorations.
    virtual bool canFocus() const;
    /// Whether the focus frame (FocusFrame) marks the widget while it has
    /// the focus; true here, false for controls that show their focus in a
    /// way of their own (a board's cursor, a framed thumbnail).
    virtual bool showsFocusFrame() const;
    /// Marks the widget dirty, then stores the rectangle.
    virtual void setRect(const Rect& rect);

    /// The event operations: play the event's sound, fill in the event's
    /// source and id and notify the listeners over a copy of their set.
    /// mouseMoved also tracks the hovered widget; mouseEntered and
    /// mouseExited start and fade the over sound.
    virtual void mousePressed(const MouseEvent& event);
    virtual void mouseReleased(const MouseEvent& event);
    virtual void mouseClicked(const MouseEvent& event);
    virtual void mouseDoubleClicked(const MouseEvent& event);
    virtual void mouseMoved(const MouseEvent& event);
    virtual void mouseEntered(const MouseEvent& event);
    virtual void mouseExited(const MouseEvent& event);
    virtual void keyPressed(const KeyEvent& event);
    virtual void keyReleased(const KeyEvent& event);
    /// The widget's own font when set, else its parent's, else the root's;
    /// empty when nobody has one.
    virtual FontHandle getFont() const;

    /// What a focused control does with the keys the UI system moves the
    /// focus with. True when the control uses the arrow keys itself (lists,
    /// sliders, text boxes, the game's boards and browser); otherwise the
    /// arrows move the focus on to the next control. False here.
    virtual bool takesArrowKeys() const;
    /// True for the buttons: Enter and Space click the focused one. False
    /// here.
    virtual bool isButton() const;
    /// True for a container that only groups controls (a plain container, a
    /// dialog, the root): the focus is never on it, Tab walks through it to
    /// its children. False here and for a container that is one control of
    /// its own (a list).
    virtual bool isGrouping() const;
    /// True when a focused control uses Tab and Shift-Tab itself (the
    /// jigsaw board walks its pieces with them); the focus then stays. False
    /// here.
    virtual bool takesTabKey() const;

    /// Reads the properties every control shares from its section of a
    /// dialog definition: "Font", "Mouse", "BackgroundColor", "Position",
    /// "Id", "Text", "TextAsset" and the "SFX_" sound keys, in that order.
    void readProperties(IniSection& section);
    /// Repaints nothing.
    void setFont(const FontHandle& newFont);
    /// The cursor asset name, looked up in the context's asset manager; an
    /// empty name changes nothing; without an asset manager the cursor is
    /// not set.
    void setMouseCursor(const std::string& assetName);

    /// The event sounds, by sound asset name.
    void setPressSound(const std::string& assetName);
    void setReleaseSound(const std::string& assetName);
    void setClickSound(const std::string& assetName);
    void setDoubleClickSound(const std::string& assetName);
    void setMoveSound(const std::string& assetName);
    void setEnterSound(const std::string& assetName);
    void setExitSound(const std::string& assetName);
    void setKeyPressSound(const std::string& assetName);
    void setKeyReleaseSound(const std::string& assetName);
    /// Played from entering to leaving; repeats until the pointer leaves
    /// when loops is true, else once. Fades out over 250 ms on leaving.
    void setOverSound(const std::string& assetName, bool loops);

    /// x and y summed over the parent chain; w and h the widget's own.
    Rect getAbsoluteRect() const;

    /// Draws the widget from its sources into the display's current clip
    /// rectangle: nothing for an invisible widget or a leaf whose painted
    /// area misses the clip; otherwise its
    /// background colour, when it has one, then draw. The dirty flags are
    /// neither asked nor changed: a frame repaints every widget that covers
    /// a damaged rectangle.
    void paint(Display& display);
    /// The area, in logical coordinates, that paint may draw on: the
    /// rectangle with the pixel past its right and bottom edge that the
    /// display's inclusive boxes and lines reach. A widget that draws beyond
    /// its rectangle widens it, so that its damage and its repaint cover
    /// what it draws.
    virtual Rect paintedArea() const;
    /// Adds to damage the painted area of every visible widget of this subtree that needs a repaint: a
    /// dirty leaf, or a container made dirty itself. Invisible widgets and
    /// their children add nothing.
    void collectDamage(DamageList& damage) const;
    /// Makes every visible widget of this subtree clean; an invisible one
    /// keeps its flag for when it is shown again.
    void markClean();
    /// From now until the release of the last mouse button, every motion and
    /// release goes to this widget wherever the pointer is (see
    /// UISystem::capturePointer); nothing without a root.
    void capturePointer();

    /// Listeners are not owned; a listener added twice is notified once.
    void addMouseListener(MouseListener* listener);
    void removeMouseListener(MouseListener* listener);
    void addKeyListener(KeyListener* listener);
    void removeKeyListener(KeyListener* listener);

    /// The widget under the pointer, whose cursor is shown; null at start.
    static UIThing* hoveredWidget;

    /// Indices into sounds.
    enum EventSound {
        PressSound,
        ReleaseSound,
        ClickSound,
        DoubleClickSound,
        MoveSound,
        EnterSound,
        ExitSound,
        KeyPressSound,
        KeyReleaseSound,
        kEventSoundCount,
    };

    std::string name;
    std::string text;
    /// Empty: the widget uses an inherited font (see getFont).
    FontHandle font;
    Rect rect;
    /// Set by Container::addChild and kept when the widget is removed again.
    Container* parent = nullptr;
    /// An invisible widget is not painted but still takes input.
    bool visible = true;
    bool enabled = true;
    bool dirty = true;
    int id = -1;
    /// Filled behind the widget when its alpha is not 0.
    RGBAColor backgroundColor;
    zel::ListenerSet<MouseListener> mouseListeners;
    zel::ListenerSet<KeyListener> keyListeners;
    SoundEffectHandle sounds[kEventSoundCount];
    SoundEffectHandle overSound;
    bool overSoundLoops = false;
    /// readProperties has run.
    bool propertiesRead = false;
    /// Shown while the pointer is over this widget; empty: inherited.
    MouseCursor cursor;

    /// The root of the tree: the UI system of the widget's context, else its
    /// parent's root; null when neither has one.
    UISystem* root() const;

    /// The services the widget's creator gave it; see UIContext.
    const UIContext& context() const { return context_; }
    /// Replaces the services. Handles already taken from the old asset
    /// manager are kept.
    void setContext(const UIContext& context);

protected:
    UIThing(const UIThing&) = delete;
    UIThing& operator=(const UIThing&) = delete;

private:
    /// Fills in source and id and tells the mouse listeners through member.
    void notifyMouseListeners(const MouseEvent& event,
                              void (MouseListener::*member)(const MouseEvent&));
    void notifyKeyListeners(const KeyEvent& event, void (KeyListener::*member)(const KeyEvent&));
    void setSound(EventSound which, const std::string& assetName);
    /// Makes this widget the hovered one, telling the previous one it was
    /// left and this one it was entered.
    void trackHover(const MouseEvent& event);
    UIContext context_;
};
