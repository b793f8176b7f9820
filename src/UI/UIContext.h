#pragma once

class AssetManager;
class Display;
class UISystem;

/// The services a widget is built with, handed down from whoever builds it:
/// a dialog gives its own to every control it builds. Any of them may be
/// null, which reads as "no such service": asset lookups give empty
/// handles, a widget without a root shows and hides nothing, and nothing is
/// loaded on a missing display. None of them is owned.
struct UIContext {
    /// Where the widget finds its skins, fonts, sounds, cursors and texts.
    AssetManager* assets = nullptr;
    /// The root of the widget tree; a widget without a parent shows itself
    /// there and inherits its cursor and font from it.
    UISystem* ui = nullptr;
    /// The display that textures are made on outside a paint.
    Display* display = nullptr;
};

