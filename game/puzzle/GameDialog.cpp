/*
 * Runs one game on the play screen, from the choices made in the preview to the end of the closing
 * effect. The constructor builds a place or a swap board and puts it where the layout canvas was;
 * setPicture or resume then gives it the picture. Mouse and key events are first checked against
 * the solved and paused states, then go to the board, the buckets or the base dialog. The board
 * reports back through movesChanged, heldPieceChanged and boardSolved. Think delegates that
 * schedule themselves again refresh the time, watch for pauses and waiting hints, and step the
 * finish, which isFinished starts.
 */
#include "game/puzzle/GameDialog.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Assets/TextCatalogue.h"
#include "Core/Loop/Clock.h"
#include "Core/Loop/ZK_Game.h"
#include "Core/MaintLog.h"
#include "Core/Loop/ThinkScheduler.h"
#include "Graphics/SharedSkinHandle.h"
#include "UI/Button.h"
#include "UI/Canvas.h"
#include "UI/DialogScreen.h"
#include "UI/FocusHandler.h"
#include "UI/KeyEvent.h"
#include "UI/Label.h"
#include "UI/MouseEvent.h"
#include "UI/RadioButtonGroup.h"
#include "UI/ToggleButton.h"
#include "UI/UISystem.h"
#include "game/library/ChooseModeDlg.h"
#include "game/puzzle/LayoutPuzzle.h"
#include "game/puzzle/LayoutSwapper2.h"
#include "game/puzzle/PieceBucket.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/Piece.h"

#include <boost/format.hpp>

#include <algorithm>
#include <memory>

namespace {

const int kLeftButton = 1;
const int kRightButton = 3;

bool isChecked(const ToggleButton* toggle)
{
    return toggle && toggle->checked;
}

// A missing group reads as -1, the same as an id no difficulty button has, so callers need one
// range check for both.
int selectedId(const RadioButtonGroup* group)
{
    return group ? group->selectedId() : -1;
}

} // namespace

const char* const GameDialog::kHintCanvasName = "cvs_PlayScreen_Hint";
const char* const GameDialog::kLayoutCanvasName = "cvs_PlayScreen_Layout";
const char* const GameDialog::kQuitName = "btn_PlayScreen_Quit";
const char* const GameDialog::kHintName = "btn_PlayScreen_Hint";
const char* const GameDialog::kShowGridName = "tgl_PlayScreen_ShowGrid";
const char* const GameDialog::kMovesName = "lbl_PlayScreen_Moves";
const char* const GameDialog::kHintsName = "lbl_PlayScreen_Hints";
const char* const GameDialog::kTimeName = "lbl_PlayScreen_Time";
const char* const GameDialog::kPlaceHelpName = "lbl_PlayScreen_HelpPlace";
const char* const GameDialog::kSwapHelpName = "lbl_PlayScreen_HelpSwap";
const char* const GameDialog::kBucketNameFormat = "cus_PlayScreen_OnDeck%d";
const char* const GameDialog::kCycleNameFormat = "btn_PlayScreen_OnDeck%d_Cycle";
const char* const GameDialog::kCountNameFormat = "lbl_PlayScreen_OnDeck%d_Count";
const char* const GameDialog::kPlaceBackground = "skn_dlg_PlayScreen_Puzzle";
const char* const GameDialog::kSwapBackground = "skn_dlg_PlayScreen_Swapper";
const char* const GameDialog::kYouDidItSkin = "skn_fx_YouDidIt";
const char* const GameDialog::kTimeFormat = "%d:%02d:%02d";
const char* const GameDialog::kPausedName = "lbl_PlayScreen_Paused";
const char* const GameDialog::kPauseCauseName = "lbl_PlayScreen_PauseCause";
const char* const GameDialog::kPausedByPlayerText = "Press P to play on";
const char* const GameDialog::kPausedByWindowText = "Paused while the window was away. Press P to play on";

namespace {

const char* const kPausedMessage = "play paused: %s";
const char* const kPlayOnMessage = "play goes on at %s";

} // namespace

GameDialog::GameDialog(IniFile* document, const std::string& sectionName, ChooseModeDlg* preview,
                       const UIContext& context)
    : IniBasedDialog(document, sectionName, context),
      clockDelegate_(this, &GameDialog::refreshClock),
      finishDelegate_(this, &GameDialog::finishStep), watchDelegate_(this, &GameDialog::watch)
{
    AssetManager* assets = context.assets;

    hintCanvas_ = control<Canvas>(kHintCanvasName, Presence::Required, "Canvas control");
    const bool rotatable = preview && isChecked(preview->rotateToggle);
    rotatable_ = rotatable;
    placeMode_ = preview && selectedId(preview->modeGroup) == ChooseModeDlg::kPlaceModeId;
    if (placeMode_) {
        if (assets)
            background = assets->getSkin(kPlaceBackground);
        // The buckets must be collected before the board is built, because setBuckets hands it the
        // finished list.
        wireBuckets();
        // The difficulty chooses the grid; without a choice it is 8 x 6.
        const int size = preview ? selectedId(preview->difficultyGroup) - ChooseModeDlg::kFirstDifficultyId : -1;
        const PlaceGrid grid = PlaceGrid::ofSize(size);
        // The size is read back from the grid instead of kept as asked for, so that a saved game
        // records the grid in play even when no difficulty was checked.
        placeSize_ = grid.size();
        placeBoard_ = new LayoutPuzzle(context, rotatable, grid);
        placeBoard_->setBuckets(buckets_);
        board_ = placeBoard_;
    } else {
        if (assets)
            background = assets->getSkin(kSwapBackground);
        hideBuckets();
        // Without a checked difficulty the easiest one is played.
        int difficulty = preview ? selectedId(preview->difficultyGroup) - ChooseModeDlg::kFirstDifficultyId : 0;
        if (difficulty < 0 || difficulty >= ChooseModeDlg::kDifficultyLevels)
            difficulty = 0;
        board_ = new LayoutSwapper2(context, difficulty, rotatable);
        difficulty_ = difficulty;
    }

    if (hintCanvas_) {
        hintCanvas_->setDirty(true);
        hintCanvas_->visible = preview && isChecked(preview->hintToggle);
    }
    // Both help texts may be in the dialog; the one for the mode not being played is hidden.
    if (Label* otherHelp = control<Label>(placeMode_ ? kSwapHelpName : kPlaceHelpName, Presence::Optional))
        otherHelp->hide();
    showGuide_ = preview && isChecked(preview->guideToggle);
    hintImage_ = preview && isChecked(preview->hintToggle);
    board_->setShowGuide(showGuide_);

    for (const char* name : {kQuitName, kHintName})
        if (Button* button = control<Button>(name, Presence::Optional))
            button->addActionListener(this);

    Canvas* placeholder = control<Canvas>(kLayoutCanvasName, Presence::Required, "Canvas control");
    // The placeholder lends the board its rectangle and leaves the dialog afterwards, so the
    // dialog definition decides where the board lies.
    if (placeholder)
        board_->setRect(placeholder->rect);
    addChild(board_);
    board_->setListener(this);
    if (placeholder)
        removeChild(placeholder);

    timeLabel_ = control<Label>(kTimeName, Presence::Optional);
    // Counting starts at once for a new game; resume starts the clock again with the saved
    // seconds.
    clock_.start();
    pausedLabel_ = control<Label>(kPausedName, Presence::Optional);
    pauseCauseLabel_ = control<Label>(kPauseCauseName, Presence::Optional);
    // The panel lies over the board's place, after the board, so that the
    // board keeps the clicks (hits go to the first child under the pointer).
    for (Label* panel : {pausedLabel_, pauseCauseLabel_}) {
        if (!panel)
            continue;
        panel->visible = false;
        removeChild(panel);
        addChild(panel);
    }
    hintsLabel_ = control<Label>(kHintsName, Presence::Optional);
    movesLabel_ = control<Label>(kMovesName, Presence::Optional);

    gridToggle_ = control<ToggleButton>(kShowGridName, Presence::Optional);
    if (gridToggle_)
        gridToggle_->addActionListener(this);

    ThinkScheduler::instance().schedule(&clockDelegate_, 1);
    ThinkScheduler::instance().schedule(&watchDelegate_, 1);
}

// The board is taken out of the children before it is deleted, so the base class, destroyed after
// this body, holds no pointer to it. placeBoard_ is the same object under another type and must
// not be deleted as well.
GameDialog::~GameDialog()
{
    removeChild(board_);
    delete board_;
}

// Collects the buckets in number order and connects each to its count label and cycle button. The
// bucket itself listens to its cycle button, so those clicks do not pass through actionPerformed.
void GameDialog::wireBuckets()
{
    for (int n = 1; n <= LayoutPuzzle::kBuckets; ++n) {
        auto* bucket = control<PieceBucket>((boost::format(kBucketNameFormat) % n).str(), Presence::Required,
                                            "PieceBucket control");
        auto* cycle = control<Button>((boost::format(kCycleNameFormat) % n).str(), Presence::Optional);
        auto* count = control<Label>((boost::format(kCountNameFormat) % n).str(), Presence::Optional);
        // A missing bucket leaves no null entry, which keeps every pointer in buckets_ usable.
        // Entry n - 1 is bucket n as long as no bucket before it is missing.
        if (!bucket)
            continue;
        buckets_.push_back(bucket);
        bucket->setCountLabel(count);
        if (cycle)
            cycle->addActionListener(bucket);
    }
}

void GameDialog::hideBuckets()
{
    // Looking the parts up as plain UIThing lets one loop hide buckets, buttons and labels alike.
    for (int n = 1; n <= LayoutPuzzle::kBuckets; ++n)
        for (const char* format : {kBucketNameFormat, kCycleNameFormat, kCountNameFormat})
            if (UIThing* part = control<UIThing>((boost::format(format) % n).str(), Presence::Optional))
                part->hide();
}

void GameDialog::setPicture(Picture* picture)
{
    // The pointer is kept for keep, which reads the fingerprint from it; the dialog does not
    // delete the picture.
    picture_ = picture;
    board_->setPicture(picture);
    if (hintCanvas_ && picture)
        hintCanvas_->setTexture(picture->hintTexture());
}

// Lays out a saved game and returns whether the board took it. On false the picture is set, but
// the counters and the clock are left as they were, so the screen still holds a new game. A save
// of the other mode ends this way too: laid stays false because neither branch places anything.
bool GameDialog::resume(Picture* picture, const SavedGame& game)
{
    picture_ = picture;
    bool laid = false;
    if (auto* swap = dynamic_cast<LayoutSwapper2*>(board_); swap && !game.placeMode) {
        swap->setPictureWithSectors(picture, game.sectors);
        // The swap board reports no result, so equal sector counts stand for success.
        laid = swap->sectors().size() == game.sectors.size();
    } else {
        board_->setPicture(picture);
        if (placeBoard_ && game.placeMode)
            laid = placeBoard_->placePieces(game.pieces);
    }
    if (hintCanvas_ && picture)
        hintCanvas_->setTexture(picture->hintTexture());
    if (!laid)
        return false;
    // The restored move count reaches its label through movesChanged; hints have no such call, so
    // their label is set here.
    board_->restoreCounters(game.moves, game.hintHalves);
    if (hintsLabel_)
        hintsLabel_->setText(Layout::hintsText(game.hintHalves));
    clock_.start(game.seconds);
    // Placing the saved pieces can already have reported the board solved. That hold came before
    // the clock was started with the saved time, so it is set again.
    if (boardSolved_)
        clock_.hold(PlayClock::kSolved);
    if (timeLabel_)
        timeLabel_->setText(timeText());
    setDirty(true);
    return true;
}

// Builds the saved form of the running game. This is not a pure read: a piece in the hand goes
// back and a selected sector is deselected, so that the saved spots describe a board at rest.
SavedGame GameDialog::keep(const std::string& pictureName)
{
    SavedGame game;
    game.picture = pictureName;
    game.fingerprint = picture_ ? picture_->fingerprint() : 0;
    game.placeMode = placeMode_;
    game.difficulty = difficulty_;
    game.placeSize = placeSize_;
    game.rotatable = rotatable_;
    game.guide = showGuide_;
    game.hintImage = hintImage_;
    game.moves = board_->moves();
    game.hintHalves = board_->hintHalves();
    game.seconds = elapsedSeconds();
    if (LayoutPuzzle* place = placeBoard_) {
        if (Piece* held = heldPiece()) {
            // The hand is emptied before the piece is put back, so the piece is at no time both
            // held and placed.
            setHeldPiece(nullptr);
            place->putBack(held);
        }
        game.pieces = place->pieceSpots();
    } else if (auto* swap = dynamic_cast<LayoutSwapper2*>(board_)) {
        swap->deselect();
        game.sectors = swap->sectorSpots();
    }
    return game;
}

void GameDialog::setHeldPiece(Piece* piece, PieceBucket* from)
{
    // Without a source bucket the board gets null for the contents. In swap mode the call does
    // nothing, and heldPiece stays null there.
    if (placeBoard_)
        placeBoard_->placeBoard().setHeldPiece(piece, from ? &from->contents() : nullptr);
}

Piece* GameDialog::heldPiece() const
{
    return placeBoard_ ? placeBoard_->placeBoard().heldPiece() : nullptr;
}

bool GameDialog::pieceDragged() const
{
    return placeBoard_ && placeBoard_->placeBoard().isDragged();
}

void GameDialog::returnHeldPiece()
{
    if (placeBoard_)
        placeBoard_->returnHeldPiece();
}

void GameDialog::movesChanged(int moves)
{
    setMoves(moves);
}

void GameDialog::heldPieceChanged(Piece* piece)
{
    // An empty hand ends carrying by keys, so the next piece taken with the mouse appears at the
    // pointer.
    if (!piece)
        keysCarry_ = false;
    showHeldPiece();
}

// Shows the held piece in one place at most: at the board's cursor while the keys carry it,
// otherwise at the pointer. The other place gets texture 0, and both do while paused. Call it
// after any change of keysCarry_ or paused_, since neither tells the display by itself.
void GameDialog::showHeldPiece()
{
    Piece* piece = heldPiece();
    const int texture = piece ? piece->currentTexture() : 0;
    const bool atCursor = keysCarry_ && placeBoard_;
    // The paused board hides the piece in hand too.
    if (UISystem* ui = context().ui)
        ui->setCarriedImage(atCursor || paused_ ? 0 : texture);
    board_->setPieceAtCursor(atCursor && !paused_ ? texture : 0);
}

void GameDialog::mouseMoved(const MouseEvent& event)
{
    IniBasedDialog::mouseMoved(event);
    // The first movement of the mouse hands a piece carried by keys over to the pointer; later
    // movements have nothing to change.
    if (!keysCarry_)
        return;
    keysCarry_ = false;
    showHeldPiece();
}

void GameDialog::boardSolved()
{
    boardSolved_ = true;
    clock_.hold(PlayClock::kSolved);
    // Hints still queued have no piece left to show.
    waitingHints_ = 0;
    if (timeLabel_)
        timeLabel_->setText(timeText());
}

void GameDialog::setMoves(int n)
{
    if (movesLabel_)
        movesLabel_->setText(intToString(n));
}

std::string GameDialog::timeText() const
{
    return formatTime(elapsedSeconds());
}

int GameDialog::elapsedSeconds() const
{
    return clock_.seconds();
}

// Hours are not wrapped: 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, shown
// as "1:02:05".
std::string GameDialog::formatTime(int seconds)
{
    return (boost::format(kTimeFormat) % (seconds / 3600) % (seconds / 60 % 60) % (seconds % 60)).str();
}

// Asking also drives the ending, so the owner has to keep polling. After a solved board the first
// poll schedules finishStep, and later polls report true once the steps have run out. A cut-short
// game skips the effect and is finished at once.
bool GameDialog::isFinished()
{
    if (cutShort_) {
        ThinkScheduler::instance().unschedule(&finishDelegate_);
        state_ = kFinished;
    }
    // The state remains kPlaying until the first finishStep runs; a poll before that merely sets
    // the same starting values again.
    if (state_ == kPlaying && boardSolved_) {
        finishSteps_ = 0;
        blink_ = false;
        ThinkScheduler::instance().schedule(&finishDelegate_, 1);
    }
    return state_ == kFinished;
}

void GameDialog::draw(Display& display)
{
    IniBasedDialog::draw(display);
    AssetManager* assets = context().assets;
    // The effect shows on every second finish step, as blink_ flips, and is drawn after the dialog
    // so that it lies over the board.
    if (state_ != kFinishing || !blink_ || !assets)
        return;
    SharedSkinHandle skin = assets->getSkin(kYouDidItSkin);
    const Rect at = board_->getAbsoluteRect();
    skin.draw(display, at.x, at.y, false);
}

bool GameDialog::boardClosed()
{
    return state_ != kPlaying || board_->isSolved();
}

bool GameDialog::closedBoardUnder(const MouseEvent& event)
{
    // Events carry screen positions while findChildAt takes positions inside the dialog, hence the
    // subtraction.
    return findChildAt(event.x - rect.x, event.y - rect.y) == board_ && boardClosed();
}

// Tells whether a pause swallows the event. The board's place and the buckets are blocked, while
// buttons such as Quit still work. A click on the board's place also ends the pause; presses and
// releases pass click as false, so one full click resumes once.
bool GameDialog::pausedUnder(const MouseEvent& event, bool click)
{
    if (!paused_)
        return false;
    const Rect at = board_->getAbsoluteRect();
    // The hidden board is tested by its rectangle, right and bottom edges excluded: at x 10 and
    // width 400, pixels 10 to 409 count.
    if (event.x >= at.x && event.x < at.x + at.w && event.y >= at.y && event.y < at.y + at.h) {
        if (click)
            playOn();
        return true;
    }
    UIThing* under = findChildAt(event.x - rect.x, event.y - rect.y);
    // With no child under the pointer the search looks for null, which buckets_ does not contain,
    // so the event passes.
    return std::find(buckets_.begin(), buckets_.end(), under) != buckets_.end();
}

void GameDialog::mousePressed(const MouseEvent& event)
{
    // Using the mouse takes the piece over from the keys, even when the pointer has not moved
    // since.
    if (keysCarry_) {
        keysCarry_ = false;
        showHeldPiece();
    }
    if (!closedBoardUnder(event) && !pausedUnder(event, false))
        IniBasedDialog::mousePressed(event);
    // A piece dragged out of a bucket hears its release wherever it comes,
    // outside the window too, so the drag always ends.
    if (pieceDragged())
        capturePointer();
}

void GameDialog::mouseReleased(const MouseEvent& event)
{
    if (!closedBoardUnder(event) && !pausedUnder(event, false))
        IniBasedDialog::mouseReleased(event);
    // Whatever lay under the release has seen the end of a drag.
    if (placeBoard_)
        placeBoard_->placeBoard().endDrag();
}

void GameDialog::mouseClicked(const MouseEvent& event)
{
    if (closedBoardUnder(event) || pausedUnder(event, true))
        return;
    // With a piece in the hand the right button turns it wherever the click lands, so the thing
    // under the pointer does not get the click.
    if (event.button == kRightButton && heldPiece()) {
        turn();
        return;
    }
    IniBasedDialog::mouseClicked(event);
}

void GameDialog::show()
{
    IniBasedDialog::show();
    if (UISystem* ui = context().ui)
        ui->focusHandler.focus(board_);
}

// The order of the checks is the rule here: Escape and P come before the paused check and work
// during a pause, the keys after it do not. Keys not handled here go to the base dialog.
void GameDialog::keyPressed(const KeyEvent& event)
{
    const int key = event.key;
    if (key == SDLK_ESCAPE) {
        returnHeldPiece();
        // If the piece could not go home it is still in the hand, and the quit is dropped rather
        // than asked with a piece in the air.
        if (!heldPiece())
            requestQuit();
        return;
    }
    if (key == SDLK_p) {
        if (paused_)
            playOn();
        else
            pause(PauseCause::Player);
        return;
    }
    // While paused only Tab walks the buttons; the hidden board takes nothing.
    if (paused_ && key != SDLK_TAB)
        return;
    if (key >= '1' && key < '1' + LayoutPuzzle::kBuckets) {
        // Key '3' gives n = 3 and so buckets_[2]. Digits are used up here even in swap mode or on
        // a solved board.
        const int n = key - '0';
        if (placeMode_ && n <= static_cast<int>(buckets_.size()) && buckets_[n - 1] && !boardClosed()) {
            // The flag is set before the bucket acts, because the bucket's change of the hand is
            // reported during act and must already draw at the cursor. If the hand ends up empty,
            // heldPieceChanged clears the flag again.
            keysCarry_ = true;
            buckets_[n - 1]->act(kLeftButton);
            showHeldPiece();
        }
        return;
    }
    switch (key) {
    case SDLK_r:
        turn();
        return;
    case SDLK_h:
        askHint();
        return;
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_LEFT:
    case SDLK_RIGHT:
        // Arrows belong to the board even when a button has the focus, so the focus moves there
        // first and a following Enter acts on the board.
        if (UISystem* ui = context().ui; ui && !board_->hasFocus())
            ui->focusHandler.focus(board_);
        board_->keyPressed(event);
        return;
    case SDLK_RETURN:
    case SDLK_SPACE:
        // With the focus on a button, Enter presses that button and the held piece stays at the
        // pointer.
        if (board_->hasFocus())
            keysCarry_ = true;
        IniBasedDialog::keyPressed(event);
        showHeldPiece();
        return;
    default:
        IniBasedDialog::keyPressed(event);
    }
}

void GameDialog::turn()
{
    if (boardClosed())
        return;
    // An empty hand turns what lies at the board's cursor. This is also the path of swap mode,
    // where heldPiece is null, so placeBoard_ can be used unchecked below.
    if (!heldPiece()) {
        board_->actAtCursor(kRightButton);
        return;
    }
    // The refusal is shown at the cursor when the keys carry the piece; with the mouse an empty
    // rectangle is passed.
    if (placeBoard_->placeBoard().turnHeldPiece() == PlaceBoard::Outcome::Refused)
        board_->refuse(keysCarry_ ? board_->cursorRect() : Rect{});
}

// Gives a hint at once or queues it while another is showing. At most kHintQueue requests wait;
// one more is refused at the place of the current hint. watch works the queue off.
void GameDialog::askHint()
{
    if (boardClosed() || paused_)
        return;
    // The queue must be empty too, or a new request could overtake those waiting when a hint has
    // just ended.
    if (!board_->hintShowing() && waitingHints_ == 0) {
        giveHint();
        return;
    }
    if (waitingHints_ >= kHintQueue) {
        board_->refuse(board_->hintRect());
        return;
    }
    ++waitingHints_;
}

void GameDialog::giveHint()
{
    board_->hint();
    // The count is read after the hint, as a hint can add a half or a whole.
    if (hintsLabel_)
        hintsLabel_->setText(Layout::hintsText(board_->hintHalves()));
}

void GameDialog::pause(PauseCause cause)
{
    // The first cause wins: losing the window during the player's own pause does not change the
    // text.
    if (paused_ || boardClosed())
        return;
    paused_ = true;
    clock_.hold(PlayClock::kPaused);
    // Hiding the board keeps a pause from being used to study it.
    board_->visible = false;
    const bool byPlayer = cause == PauseCause::Player;
    const char* why = byPlayer ? kPausedByPlayerText : kPausedByWindowText;
    if (pausedLabel_)
        pausedLabel_->visible = true;
    if (pauseCauseLabel_) {
        pauseCauseLabel_->setText(messageOf(context().assets, byPlayer ? "PausedByPlayer" : "PausedByWindow", why));
        pauseCauseLabel_->visible = true;
    }
    showHeldPiece();
    setDirty(true);
    maintLog(Inform, kPausedMessage, why);
}

void GameDialog::playOn()
{
    if (!paused_)
        return;
    paused_ = false;
    // Only the pause's hold is named here; a question or a solved board has its own.
    clock_.release(PlayClock::kPaused);
    board_->visible = true;
    // The panel lies over the board's place, after the board, so that the
    // board keeps the clicks (hits go to the first child under the pointer).
    for (Label* panel : {pausedLabel_, pauseCauseLabel_}) {
        if (!panel)
            continue;
        panel->visible = false;
        removeChild(panel);
        addChild(panel);
    }
    showHeldPiece();
    setDirty(true);
    board_->setDirty(true);
    maintLog(Inform, kPlayOnMessage, timeText().c_str());
}

void GameDialog::watchWindow(const ZK_Game* game)
{
    window_ = game;
    // Taking the current count as seen means that focus losses from before this call do not pause
    // the game.
    if (game)
        seenFocusLosses_ = game->focusLosses;
}

// Runs every tick and compares states instead of waiting for events, so hold and release are
// called repeatedly with the same cause. The window check comes before the hints, so a hint does
// not start on the tick that pauses the game.
void GameDialog::watch()
{
    UISystem* ui = context().ui;
    // The flag is tested besides the modal screen, so the clock stays held from the request until
    // quitAnswered, whatever screen is on top.
    if ((ui && ui->topModal()) || askingToQuit_)
        clock_.hold(PlayClock::kQuestion);
    else
        clock_.release(PlayClock::kQuestion);
    if (window_ && window_->focusLosses != seenFocusLosses_) {
        // The count is stored before pausing, so several losses between two ticks cause one pause
        // and playOn is not undone on the next tick.
        seenFocusLosses_ = window_->focusLosses;
        pause(PauseCause::Window);
    }
    if (boardClosed())
        waitingHints_ = 0;
    // One hint leaves the queue per tick, and the next waits until it is no longer showing.
    if (waitingHints_ > 0 && !paused_ && !board_->hintShowing()) {
        --waitingHints_;
        giveHint();
    }
    ThinkScheduler::instance().schedule(&watchDelegate_, 1);
}

void GameDialog::actionPerformed(const ActionEvent& event)
{
    switch (event.id) {
    case kQuitId:
        // The piece in the hand goes home first, so that the question is
        // asked about the board as the player will see it when going on.
        returnHeldPiece();
        if (!heldPiece())
            requestQuit();
        break;
    case kHintId:
        askHint();
        break;
    case kShowGridId:
        board_->setShowGrid(gridToggle_ && gridToggle_->checked);
        board_->setDirty(true);
        break;
    default:
        break;
    }
}

// Ends in one of three ways: a solved game is cut short, a dialog without a confirmation sets
// quitRequested_ directly, and otherwise the question is put on the screen stack and quitAnswered
// decides.
void GameDialog::requestQuit()
{
    // A solved game is not left but finished: nothing to keep, nothing to ask.
    if (boardSolved_) {
        cutShort_ = true;
        return;
    }
    if (!quitConfirmation) {
        quitRequested_ = true;
        return;
    }
    UISystem* ui = context().ui;
    // A second request while the question is open must not push another one.
    if (!ui || askingToQuit_)
        return;
    askingToQuit_ = true;
    clock_.hold(PlayClock::kQuestion);
    // The callback keeps a plain pointer to this dialog, so the dialog has to live until the
    // question is answered.
    ui->screens.push(std::make_unique<DialogScreen>(*quitConfirmation, [this](int answer) { quitAnswered(answer); }));
}

void GameDialog::quitAnswered(int answer)
{
    askingToQuit_ = false;
    clock_.release(PlayClock::kQuestion);
    // Any answer other than kQuitConfirmed goes on with the game.
    if (answer == kQuitConfirmed) {
        quitRequested_ = true;
        return;
    }
    setDirty(true);
    // The confirmation took the focus; the keys go back to the board.
    if (UISystem* ui = context().ui)
        ui->focusHandler.focus(board_);
}

void GameDialog::refreshClock()
{
    // The label repaints only when the text changes, once a second.
    if (timeLabel_ && state_ != kFinishing) {
        const std::string shown = timeText();
        if (timeLabel_->getText() != shown)
            timeLabel_->setText(shown);
    }
    ThinkScheduler::instance().schedule(&clockDelegate_, kClockTicks);
}

// One step of the closing effect: locks the grid off, flips the blink and counts. With
// kFinishSteps = n, calls 1 to n + 1 leave the state at kFinishing and call n + 2 sets kFinished,
// because the count is tested before it is raised.
void GameDialog::finishStep()
{
    setDirty(true);
    board_->setShowGrid(false);
    board_->setDirty(true);
    // The grid box shows the grid as it is: off, and no longer to be turned on.
    if (gridToggle_ && (gridToggle_->checked || gridToggle_->enabled)) {
        gridToggle_->setChecked(false);
        gridToggle_->enabled = false;
    }
    state_ = kFinishing;
    if (finishSteps_ > kFinishSteps)
        state_ = kFinished;
    ThinkScheduler::instance().schedule(&finishDelegate_, kFinishStepTicks);
    blink_ = !blink_;
    ++finishSteps_;
}
