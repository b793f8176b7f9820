#pragma once

class UIThing;

/// Sound assets of the boards and the buckets.
extern const char* const kButtonSound;
extern const char* const kNotHereSound;
extern const char* const kOnPuzzleSound;
/// The short "no" of every refused request, on the board and in the buckets.
extern const char* const kRefusalSound;

/// Plays the named sound asset once through the asset manager of widget's
/// context; nothing without one or for a name it does not define.
void playPlaceSound(const UIThing& widget, const char* name);
/// Plays kRefusalSound as playPlaceSound does, unless it is sounding
/// already: a burst of refused presses sounds once and leaves the other
/// channels to the game's other sounds.
void playRefusalSound(const UIThing& widget);
