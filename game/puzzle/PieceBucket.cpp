#include "game/puzzle/PieceBucket.h"

#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "UI/Label.h"
#include "UI/MouseEvent.h"
#include "game/puzzle/Piece.h"
#include "game/puzzle/PlaceSounds.h"
#include "game/puzzle/GameDialog.h"

#include <cstdlib>

namespace {

const int kLeftButton = 1;
const int kRightButton = 3;

} // namespace

const char* const PieceBucket::kMaxCountKey = "MaxCount";

PieceBucket::PieceBucket(IniSection& section)
    : maxCount_(std::atoi(section.value(kMaxCountKey).c_str()))
{
}

void PieceBucket::append(Piece* piece)
{
    pieces_.push_back(piece);
}

Piece* PieceBucket::takeShown()
{
    if (pieces_.empty())
        return nullptr;
    Piece* piece = pieces_.back();
    pieces_.pop_back();
    return piece;
}

Piece* PieceBucket::shownPiece() const
{
    return pieces_.empty() ? nullptr : pieces_.back();
}

void PieceBucket::draw(Display& display)
{
    if (countLabel_)
        countLabel_->setText(intToString(count()));
    if (Piece* piece = shownPiece()) {
        const Rect area = getAbsoluteRect();
        piece->draw(display, area.x, area.y);
    }
}

void PieceBucket::mousePressed(const MouseEvent& event)
{
    UIThing::mousePressed(event);
    if (event.button != kLeftButton)
        return;
    tookOnPress_ = false;
    if (heldPiece() || pieces_.empty() || !playScreen_)
        return;
    setDirty(true);
    giveShownPiece();
    tookOnPress_ = true;
    playScreen_->startPieceDrag();
}

void PieceBucket::giveShownPiece()
{
    playScreen_->setHeldPiece(takeShown(), this);
    playPlaceSound(kButtonSound);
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
    Piece* held = heldPiece();
    if (button == kRightButton) {
        if (!held && !pieces_.empty())
            pieces_.back()->rotate();
    } else if (button == kLeftButton) {
        if (held) {
            if (count() < maxCount_) {
                append(held);
                playScreen_->setHeldPiece(nullptr);
                playPlaceSound(kButtonSound);
            } else {
                playPlaceSound(kNotHereSound);
            }
        } else if (!pieces_.empty() && playScreen_) {
            giveShownPiece();
        }
    }
}

bool PieceBucket::takesArrowKeys() const
{
    return true;
}

void PieceBucket::actionPerformed(const ActionEvent& /*event*/)
{
    if (heldPiece())
        return;
    if (pieces_.size() > 1) {
        setDirty(true);
        pieces_.push_front(pieces_.back());
        pieces_.pop_back();
    }
    playPlaceSound(kButtonSound);
}

Piece* PieceBucket::heldPiece() const
{
    return playScreen_ ? playScreen_->heldPiece() : nullptr;
}
