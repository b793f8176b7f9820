#pragma once

#include "Core/ListenerSet.h"
#include "Core/Noncopyable.h"
#include "Core/Loop/ThinkDelegate.h"
#include "Core/Loop/WorkerPool.h"
#include "UI/ActionListener.h"
#include "UI/UIThing.h"

#include <functional>
#include <string>
#include <vector>

class BrowserItem;
class IniSection;

/// The pictures of one package as a grid of thumbnails, one page at a time.
/// Cells are 120 x 80: with the width W, height H and margin M there are
/// (W - 2M) / 120 columns and (H - 2M) / 80 rows, and the cells spread over
/// the inner area. Thumbnails are made in think ticks for the page in view
/// while the browser is not paused; pictures without one show the
/// placeholder. A click on a picture selects it and tells the action
/// listeners.
///
/// A browser too small for one cell has no pages, draws nothing and takes
/// every click as a click beside the pictures.
class PictureBrowser : public UIThing, private zel::Noncopyable {
public:
    static constexpr int kCellWidth = 120;
    static constexpr int kCellHeight = 80;
    /// The width of a thumbnail (a quarter of a 400 x 300 picture).
    static constexpr int kThumbnailWidth = 100;
    static constexpr int kThumbnailHeight = 75;

    /// What a picture's thumbnail shows beside the picture, as bits.
    enum Mark {
        SolvedInPlaceMode = 1,
        SolvedInSwapMode = 2,
        InProgress = 4,
        SolvedInJigsawMode = 8,
    };
    /// A ribbon's size and the room between two ribbons, in pixels.
    static constexpr int kRibbonWidth = 8;
    static constexpr int kRibbonHeight = 18;
    static constexpr int kRibbonPitch = 10;
    /// Written over the bottom of the thumbnail of a picture with a game
    /// in progress.
    static const char* const kInProgressText;
    /// Width of the frame around the picture under the pointer.
    static constexpr int kHoverFrame = 2;

    /// Reads "Margin" of the control's section and schedules the thumbnail
    /// work for the next think tick. The thumbnails are made on the
    /// context's display. The common properties are left to the dialog.
    PictureBrowser(IniSection& section, const UIContext& context);
    /// Deletes the items (releasing their thumbnails); the thumbnail work
    /// leaves the think schedule with the browser.
    ~PictureBrowser() override;

    /// Draws each picture of the page in view, its thumbnail, the broken
    /// mark when making it failed, or else the placeholder, at its own size
    /// in the middle of its cell, with a ribbon hanging from the
    /// thumbnail's top edge for each mode the picture was solved in (place
    /// mode at the right end, swap mode left of it, the jigsaw left of that)
    /// and, for a game in
    /// progress, a dark band along its bottom saying so in the browser's
    /// font; a gold frame goes around the picture under the pointer.
    void draw(Display& display) override;
    /// The keys while the browser has the focus: the arrows move the focused
    /// thumbnail (turning the page when it leaves the page), Enter and Space
    /// choose it as a click would.
    void keyPressed(const KeyEvent& event) override;
    /// The arrows move the focused thumbnail.
    bool takesArrowKeys() const override;
    /// The framed thumbnail shows the focus.
    bool showsFocusFrame() const override { return false; }
    /// Tracks the picture under the pointer (see hoveredPicture).
    void mouseMoved(const MouseEvent& event) override;
    void mouseExited(const MouseEvent& event) override;
    /// The caption of the picture under the pointer (or the keyboard's
    /// frame, see pointedPicture); empty when none.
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
    /// The index of the picture under the pointer, or -1.
    int hoveredPicture() const { return hovered; }
    /// The picture the keys point at: the focused thumbnail while the
    /// browser has the focus, else the one under the pointer; -1 for none.
    int pointedPicture() const;
    /// Selects picture index and tells the action listeners, or, for an
    /// index beside the pictures, clears the selection and tells nobody.
    void choose(int index);
    /// The name of picture index; empty outside the pictures.
    std::string nameAt(int index) const;
    /// The index of the picture in the cell under the screen position, or -1
    /// beside the pictures (the click mapping).
    int pictureAt(int x, int y) const;
    /// Not owned; a listener added twice is told once.
    void addActionListener(ActionListener* listener);

    int columns() const;
    int rows() const;
    int picturesPerPage() const;
    int pictureCount() const { return static_cast<int>(items.size()); }

    /// The thumbnail work of one think tick: the worker pool hands over the
    /// thumbnails that are ready (each becomes a texture here, on the main
    /// thread) and, unless paused, every picture of the page in view that
    /// has no thumbnail, has not failed to get one and is not waited for
    /// takes it from its valid cache file at once or else is asked of the
    /// pool, in display order. So a page fills as the workers
    /// finish, and no frame waits for a decode. The work schedules itself
    /// for the next tick only while the page waits for thumbnails and the
    /// browser runs; setPaused (false), a page turn, new pictures and
    /// released thumbnails schedule it again.
    void think();
    /// Thumbnails are made only while not paused; the owner sets it.
    /// Pausing drops the requests not delivered yet.
    void setPaused(bool pause);
    /// The pool the thumbnails are made on (not owned); the process's shared
    /// pool unless set. Requests made on the pool before are dropped.
    void setWorkerPool(zel::WorkerPool& pool);
    zel::WorkerPool& workerPool() const { return *pool_; }
    /// Pictures of the page in view still waiting for their thumbnails.
    int thumbnailsWaited() const;

    /// Thumbnails are made only while this is false; set through setPaused.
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
    /// The Mark bits of a picture, by name; set by the owner, none when
    /// empty.
    std::function<int(const std::string&)> marks;
    /// The thumbnail the arrows move, an index into items; on the page in
    /// view.
    int focusedPicture = 0;
    /// Filled with this browser and its id on every click on a picture.
    ActionEvent actionEvent;
    TypeThinkDelegate<PictureBrowser> thinker{this, &PictureBrowser::think};

private:
    void drawMarks(Display& display, int pictureMarks, int x, int y) const;
    /// A bright frame, two pixels wide, just inside the thumbnail at (x, y).
    void drawFocusFrame(Display& display, int x, int y) const;
    /// The hover frame, kHoverFrame pixels wide, just outside the w x h
    /// thumbnail at (x, y).
    void drawHoverFrame(Display& display, int x, int y, int w, int h) const;
    /// The first picture of the page in view and one past its last.
    int pageStart() const;
    int pageEnd() const;
    /// A picture of the page in view still waits for its thumbnail.
    bool pageHasWork() const;
    /// Drops every request not delivered yet.
    void cancelRequests();
    zel::WorkerPool* pool_ = &zel::WorkerPool::shared();
    /// Schedules the thumbnail work for the next tick.
    void scheduleWork();
};
