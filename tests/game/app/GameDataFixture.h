#pragma once

#include "Graphics/Display.h"
#include "Core/Assets/AssetManager.h"
#include "Core/Audio/Audio.h"
#include "Core/Files/IniFile.h"
#include "Core/Files/ResourceManager.h"
#include "GameFixture.h"
#include "UI/Font.h"
#include "UI/IniBasedDialog.h"
#include "UI/List.h"
#include "UI/ModalFrameListener.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

/// The game fixture over the game's own data as the build packed it: the
/// assets index "Assets_Demo.ini" with its fonts, skins and sounds, and the
/// dialog definitions "UI\\Dialogs.ini". The audio is open, the window
/// caption is the game's, and a test that left full screen behind is put
/// back in a window.
class GameDataFixture : public GameFixture {
protected:
    static constexpr const char* kAssetsFile = "Assets_Demo.ini";
    static constexpr const char* kDialogsFile = "UI\\Dialogs.ini";

    /// Copies the picture packages the build made into the test's working
    /// folder, where the main menu lists them.
    static void copyPicturePackages()
    {
        namespace fs = std::filesystem;
        for (const fs::directory_entry& entry : fs::directory_iterator(PIXAROON_RUN_DIR))
            if (entry.path().extension() == ".picpak")
                fs::copy_file(entry.path(), entry.path().filename());
    }

    void SetUp() override
    {
        static const bool mounted = [] {
            ResourceManager::addPackage(std::string(PIXAROON_RUN_DIR) + "/pak1.package");
            return true;
        }();
        ASSERT_TRUE(mounted);
        ASSERT_TRUE(ResourceManager::exists(kAssetsFile)) << "the packed game data is missing";
        GameFixture::SetUp();

        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        if (Mix_QuerySpec(&frequency, &format, &channels) == 0)
            openAudio(22050, AUDIO_S16LSB, 2, 2048);

        assetsFile = std::make_unique<IniFile>(kAssetsFile);
        assetsFile->load();
        assets = std::make_unique<AssetManager>(*assetsFile, Display::current);
        useAssets(assets.get());
        game->setCaption(kCaption, nullptr);

        dialogs = std::make_unique<IniFile>(kDialogsFile);
        dialogs->load();
    }

    void TearDown() override
    {
        Mix_HaltChannel(-1);
        if (!display->isWindowed())
            display->setWindowed(true);
        GameFixture::TearDown();
        useAssets(nullptr);
    }

    /// The window title SDL shows now; empty when it has none.
    static std::string windowTitle()
    {
        char* title = nullptr;
        char* iconTitle = nullptr;
        SDL_WM_GetCaption(&title, &iconTitle);
        return title ? title : "";
    }

    /// The control built under name; null when the dialog has none.
    static UIThing* control(IniBasedDialog& dialog, const std::string& name)
    {
        const auto found = dialog.controlsByName.find(name);
        return found == dialog.controlsByName.end() ? nullptr : found->second;
    }

    /// How often the control is listed among the dialog's shown children.
    static int timesShown(IniBasedDialog& dialog, const std::string& name)
    {
        int count = 0;
        for (UIThing* child : dialog.children)
            count += child->name == name ? 1 : 0;
        return count;
    }

    /// Queues a left click at the centre of the control, in screen
    /// coordinates, for the next frame.
    static void clickOn(IniBasedDialog& dialog, const std::string& name)
    {
        UIThing* target = control(dialog, name);
        ASSERT_NE(target, nullptr) << name;
        const Rect at = target->getAbsoluteRect();
        pushClick(at.x + at.w / 2, at.y + at.h / 2);
    }

    /// Queues a left click on the row of the list that shows text, for the
    /// next frame.
    static void clickRow(List& list, const std::string& text)
    {
        const auto found = std::find_if(list.items.begin(), list.items.end(),
                                        [&](const List::Item& item) { return item.text == text; });
        ASSERT_NE(found, list.items.end()) << text;
        const int row = static_cast<int>(found - list.items.begin());
        const int height = list.getFont().get()->getHeight();
        const Rect at = list.getAbsoluteRect();
        pushClick(at.x + 20, at.y + list.margin + row * height + height / 2);
    }

    static constexpr const char* kCaption = "Pixaroon!";

    std::unique_ptr<IniFile> assetsFile;
    std::unique_ptr<AssetManager> assets;
    std::unique_ptr<IniFile> dialogs;
};

/// A dialog screen's per-frame callback that runs one step after each frame:
/// step n sees the result of frame n and queues the input of frame n + 1.
/// A loop still running a few frames after the last step ends with
/// kTimedOut, so that a dialog that never closes fails its test instead of
/// hanging it.
class ModalScript : public ModalFrameListener {
public:
    static constexpr int kTimedOut = -999;
    static constexpr int kSpareFrames = 20;

    ModalScript(DialogBox& dialog, std::vector<std::function<void()>> steps)
        : dialog_(dialog), steps_(std::move(steps))
    {
    }

    void modalFrame(int /*value*/) override
    {
        if (frames < static_cast<int>(steps_.size()))
            steps_[frames]();
        ++frames;
        if (frames >= static_cast<int>(steps_.size()) + kSpareFrames)
            dialog_.endModal(kTimedOut);
    }

    int frames = 0;

private:
    DialogBox& dialog_;
    std::vector<std::function<void()>> steps_;
};

} // namespace testing_support
