/*
 * Runs one game of the jigsaw on screen: it owns the cut, the board laid from it and the view that
 * shows the board, and ties them to the buttons, counters and clock. Either deal or resume must
 * build these three before there is anything to play. Keys and buttons go through the view to the
 * board, which reports joins and the solved picture back through the listener calls. Two scheduled
 * delegates drive the clock and the closing blink, and the owner learns of the end by asking
 * isFinished.
 */
#include "game/puzzle/jigsaw/JigsawGameDialog.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Loop/Clock.h"
#include "Core/Loop/ThinkScheduler.h"
#include "Core/MaintLog.h"
#include "Graphics/SharedSkinHandle.h"
#include "UI/Button.h"
#include "UI/Canvas.h"
#include "UI/DialogScreen.h"
#include "UI/KeyEvent.h"
#include "UI/Label.h"
#include "UI/UISystem.h"
#include "game/puzzle/BoardScore.h"
#include "game/puzzle/GameDialog.h"
#include "game/puzzle/PlaceSounds.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/jigsaw/JigsawBoard.h"
#include "game/puzzle/jigsaw/JigsawCut.h"
#include "game/puzzle/jigsaw/JigsawTableView.h"
#include "game/records/SavedGameJigsaw.h"

const char* const JigsawGameDialog::kTableName = "cvs_JigsawPlay_Table";
const char* const JigsawGameDialog::kHintCanvasName = "cvs_JigsawPlay_Hint";
const char* const JigsawGameDialog::kJoinedName = "lbl_JigsawPlay_Joined";
const char* const JigsawGameDialog::kEdgesName = "btn_JigsawPlay_Edges";
const char* const JigsawGameDialog::kBackground = "skn_dlg_PlayScreen_Swapper";
const char* const JigsawGameDialog::kJoinSound = "snd_Join";

namespace {

const char* const kQuitName = "btn_JigsawPlay_Quit";
const char* const kHintName = "btn_JigsawPlay_Hint";
const char* const kMovesName = "lbl_JigsawPlay_Moves";
const char* const kHintsName = "lbl_JigsawPlay_Hints";
const char* const kTimeName = "lbl_JigsawPlay_Time";
// Takes the count asked for and then the count played instead, in that order.
const char* const kBadCount = "A jigsaw of %d pieces cannot be cut; %d are played";
/// Mixed into the cut's seed for the deal, so that the two draw apart.
const std::uint32_t kDealSalt = 0x9e3779b9u;

} // namespace

JigsawGameDialog::JigsawGameDialog(IniFile* document, const std::string& sectionName, const Choices& choices,
                                   Picture& picture, const UIContext& context)
    : IniBasedDialog(document, sectionName, context), choices_(choices), picture_(picture),
      clockDelegate_(this, &JigsawGameDialog::refreshClock), finishDelegate_(this, &JigsawGameDialog::finishStep)
{
    int columns = 0;
    int rows = 0;
    // An unknown count falls back to the smallest one, 24. Since resume also stores a count only
    // after gridFor has accepted it, deal can rely on choices_.count having a grid.
    if (!JigsawCut::gridFor(choices_.count, columns, rows)) {
        maintLog(Warning, kBadCount, choices_.count, JigsawCut::kCounts[0]);
        choices_.count = JigsawCut::kCounts[0];
    }
    if (AssetManager* assets = context.assets)
        background = assets->getSkin(kBackground);
    hintCanvas_ = control<Canvas>(kHintCanvasName, Presence::Required, "Canvas control");
    if (hintCanvas_) {
        hintCanvas_->setTexture(picture.hintTexture());
        hintCanvas_->visible = choices_.hintImage;
        hintCanvas_->setDirty(true);
    }
    // The canvas in the layout just marks the table's place: its rectangle is copied, then it is
    // removed, and the view is later added at that rectangle.
    if (Canvas* placeholder = control<Canvas>(kTableName, Presence::Required, "Canvas control")) {
        tableRect_ = placeholder->rect;
        removeChild(placeholder);
    }
    for (const char* name : {kQuitName, kHintName, kEdgesName})
        if (Button* button = control<Button>(name, Presence::Optional))
            button->addActionListener(this);
    joinedLabel_ = control<Label>(kJoinedName, Presence::Optional);
    movesLabel_ = control<Label>(kMovesName, Presence::Optional);
    hintsLabel_ = control<Label>(kHintsName, Presence::Optional);
    timeLabel_ = control<Label>(kTimeName, Presence::Optional);
    startTime_ = zel::calendarSeconds();
    // Starts the clock's chain of runs; refreshClock schedules each following one itself.
    ThinkScheduler::instance().schedule(&clockDelegate_, 1);
}

// Takes things down against the order they were built in. The view is a child of this dialog but
// owned by view_, so it leaves the child list before it is destroyed; the board refers to the cut
// and so goes before it.
JigsawGameDialog::~JigsawGameDialog()
{
    if (view_)
        removeChild(view_.get());
    view_.reset();
    board_.reset();
    cut_.reset();
}

// Makes a new board over the current cut, with all pieces home until deal spreads them. The cut
// must exist already.
void JigsawGameDialog::lay()
{
    if (view_)
        removeChild(view_.get());
    view_.reset();
    board_ = std::make_unique<JigsawBoard>(*cut_, JigsawBoard::roomyTable(*cut_), choices_.turning);
    board_->setListener(this);
}

// The same seed with the same choices brings back the same cut and the same spread. The time
// played is not reset here: it runs from the constructor or from resume.
void JigsawGameDialog::deal(std::uint32_t seed)
{
    int columns = 0;
    int rows = 0;
    JigsawCut::gridFor(choices_.count, columns, rows);
    // The board holds a reference to the cut, so it goes before the cut is replaced.
    board_.reset();
    cut_ = std::make_unique<JigsawCut>(Picture::kWidth, Picture::kHeight, columns, rows, seed);
    lay();
    board_->deal(seed ^ kDealSalt);
    view_ = std::make_unique<JigsawTableView>(context(), *board_, picture_);
    view_->setRect(tableRect_);
    view_->setShowGuide(choices_.guide);
    addChild(view_.get());
    showCounters();
}

// A game of another mode or with an unknown count is refused before anything changes. When the
// board refuses the places, the choices are already those of the kept game and the board, cut and
// view are gone; closed() then holds until deal builds new ones.
bool JigsawGameDialog::resume(const SavedGame& game)
{
    int columns = 0;
    int rows = 0;
    if (!game.jigsawMode || !JigsawCut::gridFor(game.jigsaw.count, columns, rows))
        return false;
    choices_.count = game.jigsaw.count;
    choices_.turning = game.rotatable;
    choices_.guide = game.guide;
    choices_.hintImage = game.hintImage;
    board_.reset();
    cut_ = std::make_unique<JigsawCut>(Picture::kWidth, Picture::kHeight, columns, rows, game.jigsaw.seed);
    if (view_)
        removeChild(view_.get());
    view_.reset();
    // Kept positions are table pixels, so the kept table is used and not a fresh roomyTable.
    const JigsawBoard::Table table{game.jigsaw.tableWidth, game.jigsaw.tableHeight, game.jigsaw.frameX,
                                   game.jigsaw.frameY};
    board_ = std::make_unique<JigsawBoard>(*cut_, table, choices_.turning);
    if (!SavedGameJigsaw::resume(game, *board_)) {
        board_.reset();
        cut_.reset();
        return false;
    }
    // Listening starts after the places are in, so restoring them plays no join sounds.
    board_->setListener(this);
    view_ = std::make_unique<JigsawTableView>(context(), *board_, picture_);
    view_->setRect(tableRect_);
    view_->setShowGuide(choices_.guide);
    addChild(view_.get());
    if (hintCanvas_)
        hintCanvas_->visible = choices_.hintImage;
    // Moves the start back by the time already played: with 90 seconds kept and a clock at 1000,
    // the start is 910 and the elapsed time 90.
    startTime_ = zel::calendarSeconds() - game.seconds;
    if (timeLabel_)
        timeLabel_->setText(timeText());
    showCounters();
    setDirty(true);
    return true;
}

SavedGame JigsawGameDialog::keep(const std::string& pictureName)
{
    SavedGame game;
    game.picture = pictureName;
    game.fingerprint = picture_.fingerprint();
    game.guide = choices_.guide;
    game.hintImage = choices_.hintImage;
    game.seconds = elapsedSeconds();
    if (board_) {
        // A group in hand is let go first, so that the places kept are those after it has joined
        // or gone home. This acts on the running game and counts as a move.
        if (board_->heldPiece() >= 0)
            board_->release();
        SavedGameJigsaw::keep(*board_, game);
    }
    return game;
}

std::string JigsawGameDialog::timeText() const
{
    return GameDialog::formatTime(elapsedSeconds());
}

// Measured from the calendar clock, so time goes on while the quit question is open.
int JigsawGameDialog::elapsedSeconds() const
{
    return static_cast<int>(zel::calendarSeconds() - startTime_);
}

// Asking has a side effect: once the board is solved, this call starts the closing sequence, so
// the owner has to keep asking. state_ leaves kPlaying only when the first finishStep runs; until
// then another ask sets the sequence up from its beginning again.
bool JigsawGameDialog::isFinished()
{
    if (state_ == GameDialog::kPlaying && boardSolved_) {
        finishSteps_ = 0;
        blink_ = false;
        ThinkScheduler::instance().schedule(&finishDelegate_, 1);
    }
    return state_ == GameDialog::kFinished;
}

// Asks the board itself as well, because state_ still says kPlaying between the last piece going
// home and the first finishStep.
bool JigsawGameDialog::closed() const
{
    return !board_ || state_ != GameDialog::kPlaying || board_->isSolved();
}

// Sets a label only when its text differs, so it can be called after every input without needless
// changes. Each label may be absent from the layout.
void JigsawGameDialog::showCounters()
{
    if (!board_)
        return;
    if (joinedLabel_ && joinedLabel_->getText() != board_->joinedText())
        joinedLabel_->setText(board_->joinedText());
    if (movesLabel_ && movesLabel_->getText() != intToString(board_->moves()))
        movesLabel_->setText(intToString(board_->moves()));
    const std::string hints = BoardScore::hintsText(board_->hintHalves());
    if (hintsLabel_ && hintsLabel_->getText() != hints)
        hintsLabel_->setText(hints);
}

// Draws the closing skin over the finished dialog at the table's top-left corner, in those steps
// of the closing sequence where blink_ is on.
void JigsawGameDialog::draw(Display& display)
{
    IniBasedDialog::draw(display);
    AssetManager* assets = context().assets;
    if (state_ != GameDialog::kFinishing || !blink_ || !assets || !view_)
        return;
    SharedSkinHandle skin = assets->getSkin(GameDialog::kYouDidItSkin);
    const Rect at = view_->getAbsoluteRect();
    skin.draw(display, at.x, at.y, false);
}

void JigsawGameDialog::show()
{
    IniBasedDialog::show();
    if (UISystem* ui = context().ui; ui && view_)
        ui->focusHandler.focus(view_.get());
}

void JigsawGameDialog::keyPressed(const KeyEvent& event)
{
    switch (event.key) {
    case SDLK_h:
        askHint();
        return;
    case SDLK_e:
        gatherEdges();
        return;
    case SDLK_ESCAPE:
        requestQuit();
        return;
    default:
        break;
    }
    // The board's keys reach it wherever the focus is.
    const bool boardKey = event.key == SDLK_TAB || event.key == SDLK_LEFT || event.key == SDLK_RIGHT ||
                          event.key == SDLK_UP || event.key == SDLK_DOWN || event.key == SDLK_r ||
                          ((event.key == SDLK_RETURN || event.key == SDLK_SPACE) && view_ && view_->hasFocus());
    // Return and space count as board keys only while the view has the focus; otherwise they go to
    // the base dialog. On a closed board the board keys are swallowed and not passed on.
    if (boardKey && view_) {
        if (!closed())
            view_->keyPressed(event);
    } else {
        IniBasedDialog::keyPressed(event);
    }
    showCounters();
}

// Dropping a group counts a move even when nothing joins and no listener call comes, so the
// counters are refreshed here too.
void JigsawGameDialog::mouseReleased(const MouseEvent& event)
{
    IniBasedDialog::mouseReleased(event);
    showCounters();
}

void JigsawGameDialog::piecesJoined(int, int)
{
    playPlaceSound(*this, kJoinSound);
    showCounters();
}

void JigsawGameDialog::groupHome(int)
{
    playPlaceSound(*this, kJoinSound);
    showCounters();
}

// Called from within the board's own move, so it just notes the end and stops play; isFinished
// starts the closing sequence later.
void JigsawGameDialog::boardSolved()
{
    boardSolved_ = true;
    if (view_)
        view_->setPlayable(false);
}

// After a quit request the focus stays off the table while the question is open, so that the
// question's screen keeps it.
void JigsawGameDialog::actionPerformed(const ActionEvent& event)
{
    switch (event.id) {
    case GameDialog::kQuitId:
        requestQuit();
        break;
    case GameDialog::kHintId:
        askHint();
        break;
    case kEdgesId:
        gatherEdges();
        break;
    default:
        break;
    }
    // The keys go back to the table after a button.
    if (UISystem* ui = context().ui; ui && view_ && !askingToQuit_)
        ui->focusHandler.focus(view_.get());
}

// The time passed on lets the board tell a second ask for the same piece from a new one. A hint
// can add to the hints and the joined pieces, hence the counters.
void JigsawGameDialog::askHint()
{
    if (closed())
        return;
    view_->hint(zel::milliseconds());
    showCounters();
}

void JigsawGameDialog::gatherEdges()
{
    if (closed())
        return;
    view_->gatherEdges();
    showCounters();
}

// Without a confirmation dialog the request stands at once; otherwise a question is put up and
// quitAnswered decides. quitRequested_ is just a flag, and nothing here closes the dialog.
void JigsawGameDialog::requestQuit()
{
    if (!quitConfirmation) {
        quitRequested_ = true;
        return;
    }
    UISystem* ui = context().ui;
    if (!ui || askingToQuit_)
        return;
    // The group is dropped before the question takes over the input, so none stays in hand behind
    // it.
    if (board_ && board_->heldPiece() >= 0)
        board_->release();
    // Keeps a second request from stacking another question on the first. The callback below holds
    // this dialog's pointer, so the dialog must outlive the pushed screen.
    askingToQuit_ = true;
    ui->screens.push(std::make_unique<DialogScreen>(*quitConfirmation, [this](int answer) { quitAnswered(answer); }));
}

// Any answer but kQuitConfirmed goes on with the game and gives the focus back to the table.
void JigsawGameDialog::quitAnswered(int answer)
{
    askingToQuit_ = false;
    if (answer == GameDialog::kQuitConfirmed) {
        quitRequested_ = true;
        return;
    }
    setDirty(true);
    if (UISystem* ui = context().ui; ui && view_)
        ui->focusHandler.focus(view_.get());
}

// Books its own next run every time, and the shown time stands still while the closing sequence
// runs.
void JigsawGameDialog::refreshClock()
{
    if (timeLabel_ && state_ != GameDialog::kFinishing) {
        const std::string shown = timeText();
        if (timeLabel_->getText() != shown)
            timeLabel_->setText(shown);
    }
    ThinkScheduler::instance().schedule(&clockDelegate_, GameDialog::kClockTicks);
}

// One step of the closing blink. isFinished starts it with blink_ off, so the first step turns the
// skin on. The count is tested before it is raised: if kFinishSteps were 10, the twelfth run would
// be the first to see 11 and set kFinished. Later runs find a still higher count, so the state
// stays finished.
void JigsawGameDialog::finishStep()
{
    setDirty(true);
    state_ = GameDialog::kFinishing;
    if (finishSteps_ > GameDialog::kFinishSteps)
        state_ = GameDialog::kFinished;
    ThinkScheduler::instance().schedule(&finishDelegate_, GameDialog::kFinishStepTicks);
    blink_ = !blink_;
    ++finishSteps_;
}
