#pragma once

#include "Core/Loop/ThinkDelegate.h"
#include "Core/Noncopyable.h"
#include "UI/UIThing.h"
#include "game/puzzle/jigsaw/JigsawBoard.h"

#include <cstdint>
#include <vector>

class Picture;

/// The jigsaw board widget: draws a JigsawBoard's table, the frame where the
/// picture belongs (with the picture faded in it when the guide is on) and
/// every piece from the picture through its mask with a soft edge shade, the
/// pile from the bottom up, and turns pointer and key input into the
/// board's operations.
///
/// The table is fitted into the widget and seen through a zoom of 1 to
/// kMostZoom about any point, panned by dragging the empty table. A press on
/// a piece (by its mask) takes its group, which follows the pointer wherever
/// it goes (pointer capture) and is let go on release; a right click turns
/// the piece under the pointer. Keys: Tab and Shift-Tab walk the loose
/// groups, the chosen one framed until the pointer moves; the arrows step the chosen one by a quarter
/// piece; Enter or Space drops it; R turns it. Hints and gathering the edges
/// come from the play screen through hint and gatherEdges.
///
/// Each piece becomes one texture per turn it is seen in, made once from
/// the picture's pixels at the density of the fitted view. The board and
/// the picture are not owned and outlive the widget.
class JigsawTableView : public UIThing, private zel::Noncopyable {
public:
    static constexpr double kMostZoom = 4.0;
    /// One wheel notch zooms by this factor.
    static constexpr double kZoomStep = 1.25;
    /// A shown home blinks: think ticks per half blink, and half blinks
    /// before it stays lit until the next move.
    static constexpr int kBlinkTicks = 8;
    static constexpr int kBlinkHalves = 6;
    static const char* const kTypeName;

    JigsawTableView(const UIContext& context, JigsawBoard& board, const Picture& picture);
    /// Frees the pieces' and the guide's textures.
    ~JigsawTableView() override;

    void setShowGuide(bool show);
    bool showGuide() const { return showGuide_; }

    /// The board's graded hint; a shown home is framed on the table, blinking
    /// kBlinkHalves / 2 times, until the next move.
    JigsawBoard::Hint hint(std::uint32_t nowMs);
    /// The board's gatherEdges, repainted.
    void gatherEdges();
    /// Takes no more input once false (the game is over).
    void setPlayable(bool playable);

    double zoom() const { return zoom_; }
    /// Logical units per table pixel as seen now (the fit times the zoom).
    double viewScale() const { return fit_ * zoom_; }
    /// The table point under the screen point, and back.
    void tablePoint(int screenX, int screenY, double& x, double& y) const;
    void screenPoint(double x, double y, int& screenX, int& screenY) const;
    /// Zooms to zoom (clamped to 1 ... kMostZoom) keeping the table point
    /// under the screen point where it is.
    void zoomAbout(double zoom, int screenX, int screenY);
    /// The texture a piece is drawn with at turn; 0 before it was needed.
    int pieceTexture(int piece, int turn) const;
    /// The frame of a shown home is drawn now.
    bool homeLit() const { return showingHome_ && homeLit_; }

    // UIThing
    std::string getTypeName() const override;
    void draw(Display& display) override;
    void setRect(const Rect& rect) override;
    /// Left: take the piece under the pointer or start panning the empty
    /// table; right: turn the piece under it; the wheel zooms about it.
    void mousePressed(const MouseEvent& event) override;
    void mouseMoved(const MouseEvent& event) override;
    void mouseReleased(const MouseEvent& event) override;
    void keyPressed(const KeyEvent& event) override;
    bool takesArrowKeys() const override;
    bool takesTabKey() const override;
    /// The table frames its chosen piece itself.
    bool showsFocusFrame() const override { return false; }

private:
    void fitView();
    void clampOrigin();
    /// The piece's box on the screen as it lies now.
    Rect screenBox(int piece) const;
    /// The frame around the group of piece, on the screen.
    Rect groupFrame(int piece) const;
    int makePieceTexture(int piece, int turn);
    void makeGuideTexture();
    void turnPiece(int piece);
    void changed();
    /// The blink delegate's think.
    void blink();

    JigsawBoard& board_;
    const Picture& picture_;
    bool showGuide_ = false;
    bool playable_ = true;
    double fit_ = 1.0;
    double zoom_ = 1.0;
    /// The table's top-left corner relative to the widget, in logical units.
    double originX_ = 0;
    double originY_ = 0;
    /// Textures by piece * 4 + turn; 0 where not made yet.
    std::vector<int> textures_;
    int guideTexture_ = 0;
    bool dragging_ = false;
    bool panning_ = false;
    int pressX_ = 0;
    int pressY_ = 0;
    int draggedX_ = 0;
    int draggedY_ = 0;
    double panFromX_ = 0;
    double panFromY_ = 0;
    /// The keyboard's frame shows from its keys until the pointer moves.
    bool keyboardFrame_ = false;
    /// The home shown by the last hint, until the next move.
    bool showingHome_ = false;
    PixelBox shownHome_;
    bool homeLit_ = true;
    int blinkHalves_ = 0;
    TypeThinkDelegate<JigsawTableView> blinkDelegate_;
};
