#pragma once

#include "Core/ListenerSet.h"
#include "Graphics/SharedSkinHandle.h"
#include "Graphics/SkinListener.h"
#include "UI/ActionListener.h"
#include "UI/UIThing.h"

#include <string>

class IniSection;

/// A push button drawn from up to four skins, centred on the button, with
/// its text centred above them. A left click tells the action listeners and
/// then opens the button's link, if it has one. A disabled push button still
/// clicks and draws normally.
class Button : public UIThing, public SkinListener {
public:
    Button() = default;

    /// A button with the skins of the section's "UpTexture", "DownTexture",
    /// "FocusTexture" and "OverTexture" and the link of its "Link". The
    /// common properties are left to the caller.
    static UIThing* createFromSection(IniSection& section, const UIContext& context);

    /// "Button" for every button class.
    std::string getTypeName() const override;
    /// Every button class: Enter and Space click the focused one, and the
    /// arrows move the focus on from it.
    bool isButton() const override;
    /// The first of: the down skin while pressed, the over skin while
    /// hovered, the focus skin while focused, the up skin; then the text.
    void draw(Display& display) override;
    /// A left press makes the button pressed until the left release or until
    /// the pointer leaves it.
    void mousePressed(const MouseEvent& event) override;
    void mouseReleased(const MouseEvent& event) override;
    void mouseEntered(const MouseEvent& event) override;
    void mouseExited(const MouseEvent& event) override;
    /// Only a left click counts: the widget's own click handling, then the
    /// action listeners, then the link.
    void mouseClicked(const MouseEvent& event) override;

    // SkinListener
    /// A skin of the button moved to another frame: repaint.
    void frameChanged() override;

    /// Skins by asset name; an empty or unknown name leaves the skin empty,
    /// which is not drawn.
    void setUpSkin(const std::string& assetName);
    void setDownSkin(const std::string& assetName);
    void setFocusSkin(const std::string& assetName);
    void setOverSkin(const std::string& assetName);
    /// Opened with the desktop's default handler on every left click.
    void setLink(const std::string& newLink);
    /// A listener is held once and not owned.
    void addActionListener(ActionListener* listener);
    void removeActionListener(ActionListener* listener);

    bool pressed = false;
    zel::ListenerSet<ActionListener> actionListeners;
    ActionEvent actionEvent;
    std::string link;
    SharedSkinHandle upSkin;
    SharedSkinHandle downSkin;
    SharedSkinHandle focusSkin;
    SharedSkinHandle overSkin;

protected:
    /// Replaces skin with the asset's, moving this button's listener
    /// registration from the old skin to the new one, and repaints.
    void setSkin(SharedSkinHandle& skin, const std::string& assetName);
    /// Draws skin with its top-left corner at the button's absolute position.
    void drawAtTopLeft(Display& display, SharedSkinHandle& skin);
};
