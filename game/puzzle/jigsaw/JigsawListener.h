#pragma once

/// What a jigsaw board tells the play screen: joins, groups put home and the
/// end of the game. Operations do nothing by default.
class JigsawListener {
public:
    virtual ~JigsawListener() = default;
    /// A released or turned group joined one or more neighbours; piece is one
    /// of the joined group, joined the board's joinedCount afterwards.
    virtual void piecesJoined(int /*piece*/, int /*joined*/) {}
    /// The group of piece snapped into its place in the frame and stays there.
    virtual void groupHome(int /*piece*/) {}
    /// Once, the first time an operation leaves every piece home.
    virtual void boardSolved() {}
};
