#pragma once

#include "Core/ListenerSet.h"
#include "Core/Assets/Handle.h"
#include "Graphics/SharedSkinHandle.h"
#include "UI/AdjustmentListener.h"
#include "UI/Container.h"
#include "UI/ItemListener.h"
#include "UI/VScrollBar.h"

#include <string>
#include <vector>

class IniSection;

/// A vertical list of text items with at most one selected item and a
/// scroll bar, its only child, 10 pixels wide along its right edge. Each
/// row is as high as the list's font; the selected row is drawn with the
/// highlight font and skin, or under a half-transparent white band.
/// Clicks, the up and down arrows and setSelected change the selection and
/// tell the item listeners; the bar's buttons, the arrows and setSelected
/// scroll.
///
/// Without a font (none named, or one whose image did not load) the list
/// shows no rows and writes its name and " has no font" at Error once, the
/// first time it needs the row count.
///
/// The list draws its bar itself, so it is dirty while its bar is, and
/// becoming clean makes the bar clean too.
class List : public Container, public AdjustmentListener {
public:
    struct Item {
        int data = 0;
        std::string text;
    };

    /// The list and its bar get context.
    explicit List(const UIContext& context = UIContext());

    /// The text as a row shows it in width pixels of font: whole when it
    /// fits, else cut after a whole character, with trailing blanks removed,
    /// and followed by "...".
    static std::string fitted(const Font& font, const std::string& text, int width);
    /// A list with "Margin" (5 when absent or empty), "LeftMargin",
    /// "HighlightFont" and "Highlight" of section, looked up in the
    /// context's asset manager.
    List(IniSection& section, const UIContext& context);

    /// A list built from section; see the constructor.
    static UIThing* createFromSection(IniSection& section, const UIContext& context);

    void addItem(int data, const std::string& itemText);
    /// Selects index and scrolls it into view (as the last visible row when
    /// it lies below them), then tells the item listeners. A negative index
    /// clears the selection without scrolling. An index past the items is
    /// refused with an Error line and changes nothing.
    void setSelected(int index);
    bool hasSelection() const;
    /// The selected item's text; empty without a selection. A selected index
    /// outside the items also gives an empty text, with an Error line.
    std::string getSelectedText() const;
    /// Listeners are not owned; a listener added twice is told once.
    void addItemListener(ItemListener* listener);
    /// When true (the default) a click below the last item clears the
    /// selection.
    void setDeselectOnEmptyClick(bool deselect);

    /// The rows that fit: (height - 2 * margin) / font height, 0 without a
    /// font (which is logged once).
    int visibleRows() const;

    std::string getTypeName() const override;
    /// A list is one control, not a grouping of its bar: it has the focus
    /// only while it is the focused control, and keeps the arrows for its
    /// selection.
    bool hasFocus() const override;
    bool isGrouping() const override;
    bool takesArrowKeys() const override;
    /// Sets the bar's range from the rows that fit, draws the visible rows
    /// and the bar. A
    /// text wider than its row is cut and ends in "...", and nothing is
    /// drawn outside the text area left of the bar.
    void draw(Display& display) override;
    /// Also places the bar along the right edge.
    void setRect(const Rect& newRect) override;
    /// The own flag too: the list repaints as a whole whatever made it dirty.
    bool isDirty() const override;
    /// False also cleans the bar, which the list's draw has drawn.
    void setDirty(bool newDirty) override;
    /// Button 1 on a row selects its item; below the last item it clears the
    /// selection when deselectOnEmptyClick. Then the click is routed like a
    /// container's, which hands it to the bar when it lies on it.
    void mouseClicked(const MouseEvent& event) override;
    /// The mouse wheel (buttons 4 and 5) scrolls the list by one row; then
    /// the press is routed like a container's.
    void mousePressed(const MouseEvent& event) override;
    /// Up and down move the selection by one and scroll it into view; every
    /// key then goes on as in a container (Tab moves the focus on).
    void keyPressed(const KeyEvent& event) override;

    // AdjustmentListener
    /// The bar's value becomes the first visible item; the list repaints.
    void adjustmentValueChanged(const AdjustmentEvent& event) override;

    int selected = -1;
    int first = 0;
    std::vector<Item> items;
    int margin = kDefaultMargin;
    int leftMargin = 0;
    bool deselectOnEmptyClick = true;
    zel::ListenerSet<ItemListener> itemListeners;
    VScrollBar bar;
    FontHandle highlightFont;
    SharedSkinHandle highlightSkin;
    ItemEvent itemEvent;

    static constexpr int kDefaultMargin = 5;
    static constexpr int kBarWidth = 10;

protected:
    void notifyItemListeners();
    int itemCount() const { return static_cast<int>(items.size()); }
    /// Keeps the bar's slider at the first visible item after the list
    /// scrolled by itself.
    void syncBar();
    /// The font height, or 0 without a usable font.
    int rowHeight() const;

private:
    mutable bool noFontLogged_ = false;
};
