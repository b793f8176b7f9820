#pragma once

class UIThing;

/// Sound assets of place mode, shared by the board and the buckets.
extern const char* const kButtonSound;
extern const char* const kNotHereSound;
extern const char* const kOnPuzzleSound;

/// Plays the named sound asset once through the asset manager of widget's
/// context; nothing without one or for a name it does not define.
void playPlaceSound(const UIThing& widget, const char* name);
