#pragma once

#include "Core/Loop/ThinkDelegate.h"
#include "Core/Noncopyable.h"
#include "UI/IniBasedDialog.h"
#include "game/puzzle/jigsaw/JigsawListener.h"
#include "game/records/SavedGame.h"

#include <cstdint>
#include <memory>
#include <string>

class Button;
class Canvas;
class JigsawBoard;
class JigsawCut;
class JigsawTableView;
class Label;
class Picture;

/// The screen a jigsaw game is played on, built from its dialog definition:
/// the board widget in place of the placeholder "cvs_JigsawPlay_Table", the
/// counter of joined pieces ("37 / 150"), moves, hints and the running time,
/// and the Edges, Hint and Quit buttons. Keys wherever the focus is: H asks
/// a hint, E gathers the edges, Escape quits; the board takes the rest.
/// The board tells the screen of joins and the end as its JigsawListener;
/// each join sounds kJoinSound. A solved board blinks "skn_fx_YouDidIt"
/// over the table, as the other play screen does, then reports finished.
///
/// Not run modally: whoever shows it ends it once isFinished or
/// quitRequested says so. The picture is not owned and outlives the screen.
class JigsawGameDialog : public IniBasedDialog, public JigsawListener, private zel::Noncopyable {
public:
    /// What the preview chose.
    struct Choices {
        int count = 24;
        bool turning = false;
        bool guide = false;
        bool hintImage = false;
    };

    static constexpr int kEdgesId = 10003;
    static const char* const kTableName;
    static const char* const kHintCanvasName;
    static const char* const kJoinedName;
    static const char* const kEdgesName;
    static const char* const kBackground;
    static const char* const kJoinSound;

    /// Builds the screen from sectionName of document; the placeholder and
    /// the hint canvas must exist, the buttons and labels are used when they
    /// exist. Nothing is on the table before deal or resume.
    JigsawGameDialog(IniFile* document, const std::string& sectionName, const Choices& choices,
                     Picture& picture, const UIContext& context);
    ~JigsawGameDialog() override;

    /// Cuts the picture into the chosen count from seed and spreads the
    /// pieces around the frame.
    void deal(std::uint32_t seed);
    /// Lays out the kept game, with its cut, counters and clock; false, with
    /// nothing on the table, when it is no jigsaw game that fits.
    bool resume(const SavedGame& game);
    /// The game as it stands, to be kept; a group in hand is let go first.
    SavedGame keep(const std::string& pictureName);

    std::string timeText() const;
    int elapsedSeconds() const;
    /// Starts the finish sequence once the board has told it is solved;
    /// true when the sequence has run to its end.
    bool isFinished();
    bool quitRequested() const { return quitRequested_; }
    /// Null before deal or resume.
    JigsawBoard* board() const { return board_.get(); }
    JigsawTableView* view() const { return view_.get(); }

    /// See GameDialog::quitConfirmation.
    DialogBox* quitConfirmation = nullptr;

    // UIThing
    void draw(Display& display) override;
    void show() override;
    void keyPressed(const KeyEvent& event) override;
    void mouseReleased(const MouseEvent& event) override;

    // JigsawListener
    /// Sounds the join and shows the counter.
    void piecesJoined(int piece, int joined) override;
    void groupHome(int piece) override;
    void boardSolved() override;

    // ActionListener
    /// Quit, Hint and Edges.
    void actionPerformed(const ActionEvent& event) override;

private:
    /// Builds the board and its widget over cut_.
    void lay();
    void showCounters();
    void askHint();
    void gatherEdges();
    void requestQuit();
    void quitAnswered(int answer);
    bool closed() const;
    void refreshClock();
    void finishStep();

    Choices choices_;
    Picture& picture_;
    std::unique_ptr<JigsawCut> cut_;
    std::unique_ptr<JigsawBoard> board_;
    std::unique_ptr<JigsawTableView> view_;
    Rect tableRect_;
    Canvas* hintCanvas_ = nullptr;
    Label* joinedLabel_ = nullptr;
    Label* movesLabel_ = nullptr;
    Label* hintsLabel_ = nullptr;
    Label* timeLabel_ = nullptr;
    std::int64_t startTime_ = 0;
    bool quitRequested_ = false;
    bool askingToQuit_ = false;
    bool boardSolved_ = false;
    int state_ = 1;
    int finishSteps_ = 0;
    bool blink_ = false;
    TypeThinkDelegate<JigsawGameDialog> clockDelegate_;
    TypeThinkDelegate<JigsawGameDialog> finishDelegate_;
};
