#pragma once

#include "Core/Loop/DrawListener.h"
#include "UI/KeyListener.h"

/// The application listener: the game object's draw listener and the root
/// widget's key listener. It reacts to nothing; it is there so that the game
/// object always has a draw listener.
class GameListener : public KeyListener, public DrawListener {
};
