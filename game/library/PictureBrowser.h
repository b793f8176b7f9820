#pragma once

#include "Core/ListenerSet.h"
#include "Core/Noncopyable.h"
#include "Core/ThinkDelegate.h"
#include "UI/ActionListener.h"
#include "UI/UIThing.h"

#include <string>
#include <vector>

class BrowserItem;
class IniSection;

/// The pictures of one package as a grid of thumbnails, one page at a time.
/// Cells are 120 x 80: with the width W, height H and margin M there are
/// (W - 2M) / 120 columns and (H - 2M) / 80 rows, and the cells spread over
/// the inner area. Thumbnails are made one per think tick for the page in
/// view while the browser is not paused; pictures without one show the
/// placeholder. A click on a picture selects it and tells the action
/// listeners.
///
/// A browser too small for one cell has no pages, draws nothing and takes
/// every click as a click beside the pictures.
class PictureBrowser : public UIThing, private zel::Noncopyable {
public:
    static constexpr int kCellWidth = 120;
    static constexpr int kCellHeight = 80;
    /// Width of the frame around the picture under the pointer.
    static constexpr int kHoverFrame = 2;

    /// Reads "Margin" of the control's section and schedules the thumbnail
    /// work for the next think tick. The common properties are left to the
    /// dialog.
    explicit PictureBrowser(IniSection& section);
    /// Deletes the items (releasing their thumbnails); the thumbnail work
    /// leaves the think schedule with the browser.
    ~PictureBrowser() override;

    /// Draws each picture of the page in view, its thumbnail, the broken
    /// mark when making it failed, or else the placeholder, at its own size
    /// in the middle of its cell, and a gold frame around the picture under
    /// the pointer.
    void draw(Display& display) override;
    /// Follows the picture under the pointer, by the cells of the clicks.
    void mouseMoved(const MouseEvent& event) override;
    void mouseExited(const MouseEvent& event) override;
    /// The caption of the picture under the pointer; empty when none.
    std::string hoveredCaption() const;
    /// The widget's own click handling; then the click selects the picture
    /// of the cell under it and tells the action listeners, or, beside the
    /// pictures, clears the selection and tells nobody. The hit cells divide
    /// the whole widget, margin included; the strip a division leaves over
    /// belongs to the last column or row.
    void mouseClicked(const MouseEvent& event) override;

    /// Deletes every item and goes back to the first page. The selection is
    /// kept; selectedName reads it as none when it lies beyond the pictures.
    void clear();
    void addPicture(const std::string& pictureName);
    /// The number of pictures over the pictures per page, rounded up.
    int pageCount() const;
    /// Both release the thumbnails and turn the page, when there is one to
    /// turn to.
    void nextPage();
    void previousPage();
    /// Every item with a thumbnail releases it.
    void releaseThumbnails();
    /// The name of the picture clicked last; empty for none.
    std::string selectedName() const;
    /// Not owned; a listener added twice is told once.
    void addActionListener(ActionListener* listener);

    int columns() const;
    int rows() const;
    int picturesPerPage() const;
    int pictureCount() const { return static_cast<int>(items.size()); }

    /// Runs once per think tick: unless paused, the first picture of the page
    /// in view that has no thumbnail (and has not failed to get one) gets it.
    /// Then schedules itself for the next tick.
    void think();

    /// Thumbnails are made only while this is false; the owner sets it.
    bool paused = true;
    int margin = 0;
    /// Owned, in display order.
    std::vector<BrowserItem*> items;
    /// The picture names, parallel to items.
    std::vector<std::string> names;
    /// The picture clicked last; -1 for none.
    int selected = -1;
    /// The index of the picture under the pointer; -1 for none.
    int hovered = -1;
    /// The page in view, from 0.
    int page = 0;
    zel::ListenerSet<ActionListener> actionListeners;
    /// Filled with this browser and its id on every click on a picture.
    ActionEvent actionEvent;
    TypeThinkDelegate<PictureBrowser> thinker{this, &PictureBrowser::think};

private:
    /// The first picture of the page in view and one past its last.
    int pageStart() const;
    /// The index of the picture whose hit cell holds (x, y), or -1.
    int indexAt(int x, int y) const;
    void setHovered(int index);
    int pageEnd() const;
};
