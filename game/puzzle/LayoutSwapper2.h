#pragma once

#include "Core/Loop/ThinkDelegate.h"
#include "game/puzzle/Layout.h"
#include "game/puzzle/PatternRect.h"
#include "game/puzzle/SwapBoard.h"
#include "game/records/SavedGame.h"

#include <string>
#include <vector>

class Sector;

/// The swap-mode board on the screen. Every 100 x 100 block of the picture
/// is cut by a pattern chosen at random from those the difficulty allows;
/// each rectangle becomes a sector holding one piece, and the pieces are
/// mixed. One left click selects a sector, a left click on another
/// exchanges the two pieces and counts a move; so does dragging one piece
/// onto another with the left button held. Any other button turns the piece
/// clicked. The rules are its SwapBoard's; the board draws them, grows the
/// pieces on think ticks and answers with sounds and highlights. The pieces
/// live on the picture's display; the sounds come from its context's assets.
class LayoutSwapper2 : public Layout {
public:
    /// Fixes the difficulty's patterns; no sectors until setPicture. The
    /// board plays its sounds through the asset manager of context.
    LayoutSwapper2(const UIContext& context, int difficulty, bool rotatable);
    /// Stops the growth; the rules delete the sectors and pieces.
    ~LayoutSwapper2() override;

    /// Each sector's piece scaled into the middle of the sector at its
    /// grown size, its outline with the grid on, the selection, then the
    /// hint highlight. The faded guide is never drawn here.
    void draw(Display& display) override;
    /// See the class comment.
    void mouseClicked(const MouseEvent& event) override;
    /// A left press remembers the sector of a possible drag.
    void mousePressed(const MouseEvent& event) override;
    /// A left release over another sector than the press's exchanges the
    /// two pieces, counts a move and clears the selection; the click that
    /// follows is taken by the drag.
    void mouseReleased(const MouseEvent& event) override;

    /// Cuts the picture into sectors and pieces and mixes them. Called
    /// once; the board does not keep the picture.
    void setPicture(Picture* picture) override;
    /// Cuts the picture into the sectors of spots instead of random patterns
    /// and gives each the piece and rotation spots name: a resumed game.
    /// The pieces grow into their sectors as after an exchange.
    void setPictureWithSectors(Picture* picture, const std::vector<SavedGame::SectorSpot>& spots);
    /// Every sector in order with the home and rotation of its piece.
    std::vector<SavedGame::SectorSpot> sectorSpots() const { return rules_.sectorSpots(); }
    /// Clears the selection and repaints.
    void deselect()
    {
        rules_.deselect();
        setDirty(true);
    }
    /// True when every sector has finished widening and holds its own
    /// piece upright.
    bool isSolved() override;
    /// Sends one full-width piece that is away or turned home upright,
    /// highlights its home and counts the hint. While a highlight is shown
    /// it only beeps; with nothing to mend it does nothing.
    ///
    /// With a sector selected the hint is graded: the first blinks the home
    /// of the selected piece and counts half a hint, a second within
    /// BoardScore::kSecondHintMs exchanges it home upright and counts the
    /// other half.
    void hint() override;
    /// The cursor is a point of the board; a step takes it into the next
    /// sector in that direction, when there is one.
    void moveCursor(int dx, int dy) override;
    /// The click rules on the sector under the cursor.
    void actAtCursor(int button) override;
    /// The sector under the cursor.
    Rect cursorRect() const override;

    const std::vector<Sector*>& sectors() const { return rules_.sectors(); }
    const std::vector<CuttingPattern>& patterns() const { return patterns_; }
    /// The sector picked first, or null.
    Sector* selected() const { return rules_.selected(); }
    bool isRotatable() const { return rotatable_; }

private:
    /// Cuts each rectangle of the picture into a sector with its own piece,
    /// in order.
    void cut(Picture* picture, const std::vector<Rect>& rects);
    /// Each sector takes the other's piece, both grow again; "snd_Swap".
    void exchange(Sector* first, Sector* second);
    /// Schedules the next growth step while a piece still grows.
    void keepGrowing();
    /// The growth timer's think: one step of every sector, repainting when a
    /// piece changed size; tells the listener when that finished the board.
    void growStep();
    void hintForSelected();
    /// Left: select, deselect or exchange; any other button: turn.
    void actOnSector(Sector* sector, int button);
    Sector* sectorAtBoardPoint(int x, int y) const;
    /// The first sector, in order, under the screen position; null if none.
    Sector* sectorAt(int x, int y) const;
    /// Plays the named sound asset once through the context's asset manager.
    void playSound(const std::string& assetName) const;

    SwapBoard rules_;
    std::vector<CuttingPattern> patterns_;
    TypeThinkDelegate<LayoutSwapper2> growthTimer_;
    /// The keyboard cursor, a point in board coordinates.
    int cursorX_ = 12;
    int cursorY_ = 12;
    /// The sector of the last left press while its button is down.
    Sector* dragFrom_ = nullptr;
    /// The last left release ended a drag; its click is no selection.
    bool dragEnded_ = false;
    bool rotatable_;
};
