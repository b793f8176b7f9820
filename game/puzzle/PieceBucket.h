#pragma once

#include "Core/Noncopyable.h"
#include "UI/ActionListener.h"
#include "UI/UIThing.h"
#include "game/puzzle/OnDeckBucket.h"
#include "game/puzzle/RefusalMark.h"

#include <deque>

class IniSection;
class Label;
class Piece;
class PlaceBoard;

/// An on-deck bucket of place mode on the screen: it draws its contents
/// (the last piece put in is shown), with a label showing the count, and
/// turns the player's clicks into the place rules' operations on them. The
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

    /// See OnDeckBucket::append.
    void append(Piece* piece) { contents_.append(piece); }
    /// See OnDeckBucket::takeShown.
    Piece* takeShown() { return contents_.takeShown(); }
    /// See OnDeckBucket::shownPiece.
    Piece* shownPiece() const { return contents_.shownPiece(); }

    /// Makes the bucket hold its share of a game of squares pieces: "MaxCount"
    /// is its share of the 48 of the 8 x 6 grid, and a grid of other squares
    /// scales it in proportion, rounded up (8 becomes 2 for 12 squares and 18
    /// for 108).
    void fitTo(int squares);

    /// Sets the count label's text to the count, then draws the shown piece
    /// at the bucket's top-left corner: one larger than the bucket is fitted
    /// into it, a smaller one is centred in it. An empty bucket draws
    /// nothing else.
    void draw(Display& display) override;
    /// A left press with nothing carried hands the shown piece to the player
    /// at once ("snd_Button"), so that it can be dragged onto the board.
    void mousePressed(const MouseEvent& event) override;
    /// Left: drop the carried piece in when there is room ("snd_Button"),
    /// refuse it when full; the click that ends the press which took the
    /// piece changes nothing more. Right with nothing carried: turn the
    /// shown piece, refused when it cannot turn. A refusal sounds "no" and
    /// marks the bucket briefly (RefusalMark).
    void mouseClicked(const MouseEvent& event) override;
    /// The click rules above for button (1 left, 3 right); the play screen's
    /// number keys call it too.
    void act(int button);
    /// A bucket clicked into the focus keeps it against the arrows, as the
    /// board does: they do not walk the play screen's buttons.
    bool takesArrowKeys() const override;
    /// The refusal mark in bucket coordinates; all zero while none is shown.
    const Rect& refusalRect() const { return refusal_.rect(); }

    // ActionListener
    /// The cycle button: unless a piece is carried, brings the piece before
    /// the shown one to view by moving the shown one to the front, and plays
    /// "snd_Button".
    void actionPerformed(const ActionEvent& event) override;

    int count() const { return contents_.count(); }
    int maxCount() const { return contents_.maxCount(); }
    /// Front to back; the back is the shown piece.
    const std::deque<Piece*>& pieces() const { return contents_.pieces(); }
    /// What the bucket holds.
    OnDeckBucket& contents() { return contents_; }
    /// The place rules the bucket's clicks go to, which hold the piece in
    /// hand; not owned. Without them the bucket takes no clicks.
    void setPlaceBoard(PlaceBoard* board) { board_ = board; }
    /// Not owned.
    void setCountLabel(Label* label) { countLabel_ = label; }

private:
    OnDeckBucket contents_;
    /// "MaxCount" of the definition.
    int definedMaxCount_;
    PlaceBoard* board_ = nullptr;
    Label* countLabel_ = nullptr;
    /// The last left press on this bucket took the carried piece.
    bool tookOnPress_ = false;
    RefusalMark refusal_;
};
