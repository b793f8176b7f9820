#pragma once

#include "Core/Files/IniFile.h"
#include "UI/RadioButtonGroup.h"
#include "game/library/ChooseModeDlg.h"
#include "game/puzzle/GameDialog.h"
#include "TestSupport.h"

#include <memory>
#include <string>

namespace testing_support {

/// The player's choices as a preview definition sets them up.
struct Choices {
    int mode = ChooseModeDlg::kSwapModeId;
    /// Swap mode's difficulty, checked by the definition.
    int difficulty = 0;
    /// Place mode's grid (PlaceGrid::ofSize), chosen in the preview once it
    /// is built, as the player chooses it.
    int placeSize = 1;
    bool guide = false;
    bool rotate = false;
    bool hint = false;
};

/// A preview section "dlg_Preview" with the controls the play screen reads,
/// checked as choices says.
inline std::string previewDefinition(const Choices& choices)
{
    auto flag = [](bool on) { return std::string(on ? "Checked = 1\n" : ""); };
    std::string text = "[dlg_Preview]\nPosition = 0, 0, 640, 480\nControls = btn_Place, btn_Swap, btn_D0, "
                       "btn_D1, btn_D2, tgl_Guide, tgl_Rotate, tgl_Hint, lbl_Preview_PictureName\n"
                       "[lbl_Preview_PictureName]\nType = Label\nPosition = 0, 0, 10, 10\n";
    text += "[btn_Place]\nType = RadioButton\nGroup = Mode\nId = 100\nPosition = 0, 20, 10, 10\n" +
            flag(choices.mode == ChooseModeDlg::kPlaceModeId);
    text += "[btn_Swap]\nType = RadioButton\nGroup = Mode\nId = 101\nPosition = 20, 20, 10, 10\n" +
            flag(choices.mode == ChooseModeDlg::kSwapModeId);
    for (int level = 0; level < 3; ++level)
        text += "[btn_D" + std::to_string(level) + "]\nType = RadioButton\nGroup = Difficulty\nId = " +
                std::to_string(300 + level) + "\nPosition = " + std::to_string(20 * level) +
                ", 40, 10, 10\n" + flag(choices.difficulty == level);
    text += "[tgl_Guide]\nType = ToggleButton\nId = 200\nPosition = 0, 60, 10, 10\n" + flag(choices.guide);
    text += "[tgl_Rotate]\nType = ToggleButton\nId = 400\nPosition = 20, 60, 10, 10\n" + flag(choices.rotate);
    text += "[tgl_Hint]\nType = ToggleButton\nId = 500\nPosition = 40, 60, 10, 10\n" + flag(choices.hint);
    return text;
}

/// A real play screen built from the section "dlg_Play" of a definition,
/// for the choices of a real preview of picture, both built with context.
/// Destroys the screen before the preview, as the game does.
struct PlayScreenParts {
    PlayScreenParts(const std::string& definition, const Choices& choices, Picture* picture,
                    const UIContext& context)
    {
        writeFile("Dialogs.ini", definition + "\n" + previewDefinition(choices));
        document = std::make_unique<IniFile>("Dialogs.ini");
        preview = std::make_unique<ChooseModeDlg>(document.get(), "dlg_Preview", picture, context);
        if (choices.mode == ChooseModeDlg::kPlaceModeId && preview->difficultyButtons[choices.placeSize])
            preview->difficultyGroup->select(preview->difficultyButtons[choices.placeSize]);
        screen = std::make_unique<GameDialog>(document.get(), "dlg_Play", preview.get(), context);
    }
    ~PlayScreenParts()
    {
        screen.reset();
        preview.reset();
    }

    std::unique_ptr<IniFile> document;
    std::unique_ptr<ChooseModeDlg> preview;
    std::unique_ptr<GameDialog> screen;
};

} // namespace testing_support
