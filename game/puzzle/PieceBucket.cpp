/*
 * Connects a bucket's contents to the mouse, the place rules and the screen. A left press can take
 * the shown piece and start a drag; the click that follows is then swallowed, and other clicks go
 * through act to the place board. The board's outcome decides between the button sound and the
 * refusal mark. The cycle button works on the contents directly.
 */
#include "game/puzzle/PieceBucket.h"

#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "UI/Label.h"
#include "UI/MouseEvent.h"
#include "Graphics/Display.h"
#include "game/puzzle/BoardGrid.h"
#include "game/puzzle/Piece.h"
#include "game/puzzle/PlaceBoard.h"
#include "game/puzzle/PlaceSounds.h"

#include <cstdlib>

namespace {

const int kLeftButton = 1;
const int kRightButton = 3;

} // namespace

const char* const PieceBucket::kMaxCountKey = "MaxCount";

PieceBucket::PieceBucket(IniSection& section)
    : contents_(std::atoi(section.value(kMaxCountKey).c_str())), definedMaxCount_(contents_.maxCount()),
      refusal_(*this)
{
}

void PieceBucket::fitTo(int squares)
{
    const int standard = BoardGrid::kSquares;
    // Adding standard - 1 before dividing rounds up: a maximum of 5 on 12 squares gives (60 + 47)
    // / 48 = 2. Scaling starts from the defined maximum, so repeated calls do not compound.
    contents_.setMaxCount(squares > 0 ? (definedMaxCount_ * squares + standard - 1) / standard : 0);
}

void PieceBucket::draw(Display& display)
{
    if (countLabel_)
        countLabel_->setText(intToString(count()));
    if (Piece* piece = shownPiece()) {
        const Rect area = getAbsoluteRect();
        const int texture = piece->currentTexture();
        const TextureSize size = display.textureSize(texture);
        if (size.width > area.w || size.height > area.h)
            display.drawScaled(texture, area);
        else if (size.width < area.w || size.height < area.h)
            piece->draw(display, area.x + (area.w - size.width) / 2, area.y + (area.h - size.height) / 2);
        else
            piece->draw(display, area.x, area.y);
    }
    // Drawn last so that the mark lies over the piece.
    refusal_.draw(display);
}

void PieceBucket::mousePressed(const MouseEvent& event)
{
    UIThing::mousePressed(event);
    if (event.button != kLeftButton)
        return;
    // Cleared before the early return below, or an old press could swallow the click of this one.
    tookOnPress_ = false;
    // With a piece in hand the press does nothing, leaving the drop to the click.
    if (!board_ || board_->heldPiece() || count() == 0)
        return;
    setDirty(true);
    board_->actOnBucket(contents_, PlaceBoard::Action::Use);
    playPlaceSound(*this, kButtonSound);
    tookOnPress_ = true;
    board_->startDrag();
}

void PieceBucket::mouseClicked(const MouseEvent& event)
{
    // The press already took the piece (the start of a drag): its click
    // must not drop it straight back.
    if (event.button == kLeftButton && tookOnPress_) {
        tookOnPress_ = false;
        setDirty(true);
        return;
    }
    act(event.button);
}

void PieceBucket::act(int button)
{
    setDirty(true);
    if (!board_) {
        // Without the rules there is no hand: only turning is left.
        if (button == kRightButton && shownPiece())
            shownPiece()->rotate();
        return;
    }
    if (button != kLeftButton && button != kRightButton)
        return;
    const auto action = button == kLeftButton ? PlaceBoard::Action::Use : PlaceBoard::Action::Turn;
    switch (board_->actOnBucket(contents_, action)) {
    case PlaceBoard::Outcome::PickedUp:
    case PlaceBoard::Outcome::Stored: playPlaceSound(*this, kButtonSound); break;
    // The mark takes bucket coordinates, hence the origin at 0, 0.
    case PlaceBoard::Outcome::Refused: refusal_.show(Rect{0, 0, rect.w, rect.h}); break;
    default: break;
    }
}

bool PieceBucket::takesArrowKeys() const
{
    return true;
}

void PieceBucket::actionPerformed(const ActionEvent& /*event*/)
{
    if (board_ && board_->heldPiece())
        return;
    if (contents_.cycle())
        setDirty(true);
    // Sounds even when fewer than two pieces left nothing to cycle.
    playPlaceSound(*this, kButtonSound);
}
