#pragma once

#include "Core/Noncopyable.h"
#include "UI/ActionListener.h"
#include "UI/UIThing.h"

#include <deque>

class IniSection;
class Label;
class Piece;
class GameDialog;

/// An on-deck bucket of place mode: pieces waiting beside the board, of
/// which the last one put in is shown, with a label showing the count. The
/// player takes the shown piece, drops a carried one in, turns the shown
/// one, and brings the next one to view with the bucket's cycle button, for
/// which the bucket is the action listener. Pieces stay the picture's.
class PieceBucket : public UIThing, public ActionListener, private zel::Noncopyable {
public:
    /// The dialog-definition key of the most pieces the bucket takes.
    static const char* const kMaxCountKey;

    /// Empty, holding at most "MaxCount" of section (read like atoi: absent
    /// or not a number is 0).
    explicit PieceBucket(IniSection& section);

    /// Puts piece at the back, as the shown piece; the caller has made sure
    /// there is room.
    void append(Piece* piece);
    /// Removes and returns the shown piece; null when empty.
    Piece* takeShown();
    /// The shown piece; null when empty.
    Piece* shownPiece() const;

    /// Sets the count label's text to the count, then draws the shown piece
    /// at the bucket's top-left corner; an empty bucket draws nothing else.
    void draw(Display& display) override;
    /// A left press with nothing carried hands the shown piece to the player
    /// at once ("snd_Button"), so that it can be dragged onto the board.
    void mousePressed(const MouseEvent& event) override;
    /// Left: drop the carried piece in when there is room ("snd_Button"),
    /// refuse it when full ("snd_NotHere"); the click that ends the press
    /// which took the piece changes nothing more. Right with nothing
    /// carried: turn the shown piece.
    void mouseClicked(const MouseEvent& event) override;
    /// The click rules above for button (1 left, 3 right); the play screen's
    /// number keys call it too.
    void act(int button);
    /// A bucket clicked into the focus keeps it against the arrows, as the
    /// board does: they do not walk the play screen's buttons.
    bool takesArrowKeys() const override;

    // ActionListener
    /// The cycle button: unless a piece is carried, brings the piece before
    /// the shown one to view by moving the shown one to the front, and plays
    /// "snd_Button".
    void actionPerformed(const ActionEvent& event) override;

    int count() const { return static_cast<int>(pieces_.size()); }
    int maxCount() const { return maxCount_; }
    /// Front to back; the back is the shown piece.
    const std::deque<Piece*>& pieces() const { return pieces_; }
    /// Not owned.
    void setPlayScreen(GameDialog* screen) { playScreen_ = screen; }
    /// Not owned.
    void setCountLabel(Label* label) { countLabel_ = label; }

private:
    Piece* heldPiece() const;
    /// Hands the shown piece to the player.
    void giveShownPiece();

    std::deque<Piece*> pieces_;
    int maxCount_ = 0;
    GameDialog* playScreen_ = nullptr;
    Label* countLabel_ = nullptr;
    /// The last left press on this bucket took the carried piece.
    bool tookOnPress_ = false;
};
