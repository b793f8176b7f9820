#pragma once

#include "Core/Noncopyable.h"
#include "Graphics/SurfaceFitting.h"
#include "UI/UIThing.h"

#include <string>

/// The chooser of the part of a photo that a game keeps: the whole photo
/// fitted in the widget's rectangle with a window of the board's aspect
/// over it, the part outside the window dimmed. The player drags the window
/// with the left button (the pointer is captured until the release) or,
/// with the focus on the chooser, moves it with the arrow keys; it never
/// leaves the photo. Disabled, it shows the window and takes no input.
class CropWindow : public UIThing, private zel::Noncopyable {
public:
    /// How far one arrow key press moves the window, in the widget's units.
    static constexpr int kKeyStep = 8;
    /// The opacity of the dimming outside the window, 0 to 255.
    static constexpr int kDimAlpha = 150;

    /// True when a photo of that size differs from the aspect of width x
    /// height by more than a quarter, either way: such a photo loses enough
    /// to let the player choose.
    static bool offeredFor(int photoWidth, int photoHeight, int width, int height);

    /// A chooser over area (relative to the parent) for the photo resource
    /// of photoWidth x photoHeight upright, window of the aspect of
    /// width x height, starting at crop (centred when crop is). The photo
    /// is drawn from a texture made at the display's density.
    CropWindow(const UIContext& context, const Rect& area, const std::string& photo, int photoWidth,
               int photoHeight, int width, int height, const FitCrop& crop);
    ~CropWindow() override;

    /// The part chosen, in the photo's pixels; centred (FitCrop()) while
    /// the window sits in the middle.
    FitCrop crop() const;
    /// The part chosen as it stands, centred or not.
    const FitCrop& window() const { return window_; }
    /// Where the photo lies on the screen, in logical units.
    Rect photoArea() const;
    /// Where the window lies on the screen, in logical units.
    Rect windowArea() const;
    /// False when the photo could not be decoded; nothing is drawn then.
    bool hasPhoto() const { return texture_ != 0; }

    std::string getTypeName() const override;
    void draw(Display& display) override;
    bool takesArrowKeys() const override;
    void mousePressed(const MouseEvent& event) override;
    void mouseReleased(const MouseEvent& event) override;
    void mouseMoved(const MouseEvent& event) override;
    void keyPressed(const KeyEvent& event) override;

private:
    /// Moves the window's corner to (x, y) photo pixels, kept inside.
    void moveTo(int x, int y);
    /// Photo pixels per logical unit.
    double photoPerUnit() const;

    std::string photo_;
    int targetWidth_;
    int targetHeight_;
    FitCrop window_;
    int texture_ = 0;
    /// The photo's fitted size in logical units.
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    bool dragging_ = false;
    /// Where in the window, in logical units, the drag took hold.
    int holdX_ = 0;
    int holdY_ = 0;
};
