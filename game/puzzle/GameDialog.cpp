#include "game/puzzle/GameDialog.h"

#include "Core/AssetManager.h"
#include "Core/Clock.h"
#include "Core/MaintLog.h"
#include "Core/ThinkScheduler.h"
#include "Core/ZK_Game.h"
#include "Graphics/SharedSkinHandle.h"
#include "UI/Button.h"
#include "UI/Canvas.h"
#include "UI/Label.h"
#include "UI/MouseEvent.h"
#include "UI/RadioButtonGroup.h"
#include "UI/ToggleButton.h"
#include "game/library/ChooseModeDlg.h"
#include "game/puzzle/LayoutPuzzle.h"
#include "game/puzzle/LayoutSwapper2.h"
#include "game/puzzle/PieceBucket.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/Piece.h"

#include <boost/format.hpp>

namespace {

const int kRightButton = 3;

bool isChecked(const ToggleButton* toggle)
{
    return toggle && toggle->checked;
}

int selectedId(const RadioButtonGroup* group)
{
    return group ? group->selectedId() : -1;
}

UISystem* uiSystem()
{
    ZK_Game* game = ZK_Game::instance();
    return game ? &game->ui : nullptr;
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
const char* const GameDialog::kBucketNameFormat = "cus_PlayScreen_OnDeck%d";
const char* const GameDialog::kCycleNameFormat = "btn_PlayScreen_OnDeck%d_Cycle";
const char* const GameDialog::kCountNameFormat = "lbl_PlayScreen_OnDeck%d_Count";
const char* const GameDialog::kPlaceBackground = "skn_dlg_PlayScreen_Puzzle";
const char* const GameDialog::kSwapBackground = "skn_dlg_PlayScreen_Swapper";
const char* const GameDialog::kYouDidItSkin = "skn_fx_YouDidIt";
const char* const GameDialog::kTimeFormat = "%d:%02d:%02d";

GameDialog::GameDialog(IniFile* document, const std::string& sectionName, ChooseModeDlg* preview)
    : IniBasedDialog(document, sectionName),
      clockDelegate_(this, &GameDialog::refreshClock),
      finishDelegate_(this, &GameDialog::finishStep)
{
    ZK_Game* game = ZK_Game::instance();
    AssetManager* assets = game ? game->assets : nullptr;

    hintCanvas_ = control<Canvas>(kHintCanvasName, Presence::Required, "Canvas control");
    const bool rotatable = preview && isChecked(preview->rotateToggle);
    if (preview && selectedId(preview->modeGroup) == ChooseModeDlg::kPlaceModeId) {
        if (assets)
            background = assets->getSkin(kPlaceBackground);
        wireBuckets();
        auto* placeBoard = new LayoutPuzzle(rotatable);
        placeBoard->setBuckets(buckets_);
        board_ = placeBoard;
    } else {
        if (assets)
            background = assets->getSkin(kSwapBackground);
        hideBuckets();
        // Without a checked difficulty the easiest one is played.
        int difficulty = preview ? selectedId(preview->difficultyGroup) - ChooseModeDlg::kFirstDifficultyId : 0;
        if (difficulty < 0 || difficulty >= ChooseModeDlg::kDifficultyLevels)
            difficulty = 0;
        board_ = new LayoutSwapper2(difficulty, rotatable);
    }

    if (hintCanvas_) {
        hintCanvas_->setDirty(true);
        hintCanvas_->visible = preview && isChecked(preview->hintToggle);
    }
    showGuide_ = preview && isChecked(preview->guideToggle);

    for (const char* name : {kQuitName, kHintName})
        if (Button* button = control<Button>(name, Presence::Optional))
            button->addActionListener(this);

    Canvas* placeholder = control<Canvas>(kLayoutCanvasName, Presence::Required, "Canvas control");
    if (placeholder)
        board_->setRect(placeholder->rect);
    addChild(board_);
    board_->setPlayScreen(this);
    if (placeholder)
        removeChild(placeholder);

    timeLabel_ = control<Label>(kTimeName, Presence::Optional);
    startTime_ = zel::calendarSeconds();
    hintsLabel_ = control<Label>(kHintsName, Presence::Optional);
    movesLabel_ = control<Label>(kMovesName, Presence::Optional);

    gridToggle_ = control<ToggleButton>(kShowGridName, Presence::Optional);
    if (gridToggle_)
        gridToggle_->addActionListener(this);

    ThinkScheduler::instance().schedule(&clockDelegate_, 1);
}

GameDialog::~GameDialog()
{
    removeChild(board_);
    delete board_;
}

void GameDialog::wireBuckets()
{
    for (int n = 1; n <= LayoutPuzzle::kBuckets; ++n) {
        auto* bucket = control<PieceBucket>((boost::format(kBucketNameFormat) % n).str(), Presence::Required,
                                            "PieceBucket control");
        auto* cycle = control<Button>((boost::format(kCycleNameFormat) % n).str(), Presence::Optional);
        auto* count = control<Label>((boost::format(kCountNameFormat) % n).str(), Presence::Optional);
        if (!bucket)
            continue;
        buckets_.push_back(bucket);
        bucket->setPlayScreen(this);
        bucket->setCountLabel(count);
        if (cycle)
            cycle->addActionListener(bucket);
    }
}

void GameDialog::hideBuckets()
{
    for (int n = 1; n <= LayoutPuzzle::kBuckets; ++n)
        for (const char* format : {kBucketNameFormat, kCycleNameFormat, kCountNameFormat})
            if (UIThing* part = control<UIThing>((boost::format(format) % n).str(), Presence::Optional))
                part->hide();
}

void GameDialog::setPicture(Picture* picture)
{
    picture_ = picture;
    board_->setPicture(picture);
    if (hintCanvas_ && picture)
        hintCanvas_->setTexture(picture->hintTexture());
}

void GameDialog::setHeldPiece(Piece* piece, PieceBucket* from)
{
    if (UISystem* ui = uiSystem())
        ui->setCarriedImage(piece ? piece->currentTexture() : 0);
    heldPiece_ = piece;
    heldFrom_ = piece ? from : nullptr;
}

void GameDialog::returnHeldPiece()
{
    if (!heldPiece_)
        return;
    PieceBucket* target = heldFrom_ && heldFrom_->count() < heldFrom_->maxCount() ? heldFrom_ : nullptr;
    for (std::size_t n = 0; !target && n < buckets_.size(); ++n)
        if (buckets_[n]->count() < buckets_[n]->maxCount())
            target = buckets_[n];
    if (!target)
        return;
    target->append(heldPiece_);
    target->setDirty(true);
    setHeldPiece(nullptr);
}

void GameDialog::setMoves(int n)
{
    if (movesLabel_)
        movesLabel_->setText(intToString(n));
}

std::string GameDialog::timeText() const
{
    const long long elapsed = zel::calendarSeconds() - startTime_;
    return (boost::format(kTimeFormat) % (elapsed / 3600) % (elapsed / 60 % 60) % (elapsed % 60)).str();
}

bool GameDialog::isFinished()
{
    if (state_ == kPlaying && board_->isSolved()) {
        finishSteps_ = 0;
        blink_ = false;
        ThinkScheduler::instance().schedule(&finishDelegate_, 1);
    }
    return state_ == kFinished;
}

void GameDialog::draw(Display& display)
{
    IniBasedDialog::draw(display);
    ZK_Game* game = ZK_Game::instance();
    if (state_ != kFinishing || !blink_ || !game || !game->assets)
        return;
    SharedSkinHandle skin = game->assets->getSkin(kYouDidItSkin);
    const Rect at = board_->getAbsoluteRect();
    skin.draw(display, at.x, at.y, false);
}

bool GameDialog::boardClosed()
{
    return state_ != kPlaying || board_->isSolved();
}

bool GameDialog::closedBoardUnder(const MouseEvent& event)
{
    return findChildAt(event.x - rect.x, event.y - rect.y) == board_ && boardClosed();
}

void GameDialog::mousePressed(const MouseEvent& event)
{
    if (!closedBoardUnder(event))
        IniBasedDialog::mousePressed(event);
}

void GameDialog::mouseReleased(const MouseEvent& event)
{
    if (!closedBoardUnder(event))
        IniBasedDialog::mouseReleased(event);
    // Whatever lay under the release has seen the end of a drag.
    pieceDragged_ = false;
}

void GameDialog::mouseClicked(const MouseEvent& event)
{
    if (closedBoardUnder(event))
        return;
    if (event.button == kRightButton && heldPiece_) {
        heldPiece_->rotate();
        if (UISystem* ui = uiSystem())
            ui->setCarriedImage(heldPiece_->currentTexture());
        return;
    }
    IniBasedDialog::mouseClicked(event);
}

void GameDialog::actionPerformed(const ActionEvent& event)
{
    switch (event.id) {
    case kQuitId:
        // The piece in the hand goes home first, so that the question is
        // asked about the board as the player will see it when going on.
        returnHeldPiece();
        if (!heldPiece_)
            requestQuit();
        break;
    case kHintId:
        if (boardClosed())
            break;
        board_->hint();
        if (hintsLabel_)
            hintsLabel_->setText(intToString(board_->hints()));
        break;
    case kShowGridId:
        board_->setShowGrid(gridToggle_ && gridToggle_->checked);
        board_->setDirty(true);
        break;
    default:
        break;
    }
}

void GameDialog::requestQuit()
{
    if (!quitConfirmation) {
        quitRequested_ = true;
        return;
    }
    quitConfirmation->show();
    const int answer = quitConfirmation->doModal();
    quitConfirmation->hide();
    if (answer == kQuitConfirmed)
        quitRequested_ = true;
    else
        setDirty(true);
}

void GameDialog::refreshClock()
{
    if (timeLabel_ && state_ != kFinishing)
        timeLabel_->setText(timeText());
    ThinkScheduler::instance().schedule(&clockDelegate_, kClockTicks);
}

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
