#pragma once

#include "Core/Noncopyable.h"
#include "game/puzzle/BoardGrid.h"

#include <SDL.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class Display;
class Piece;

/// The picture the player rebuilds: the decoded image turned upright and
/// fitted to 400 x 300 (scaled to cover it and cut around its centre), kept for
/// cutting, its full-size texture, its half-size hint texture and, once
/// makePieces has run, the 48 place-mode squares. Boards, buckets and the
/// play screen only point at it and its pieces. Every texture of the picture
/// and its pieces is made on the display it was built with and released there.
class Picture : private zel::Noncopyable {
public:
    /// The size every picture is fitted to: the board's.
    static constexpr int kWidth = BoardGrid::kWidth;
    static constexpr int kHeight = BoardGrid::kHeight;

    /// Loads the named image resource, fits it to 400 x 300 (an image of that
    /// size is used unchanged) and prepares it on display, which must outlive
    /// the picture. Throws a std::string with the
    /// reason when that fails: "bad picture" (missing or undecodable),
    /// "bad resize" (it cannot be fitted), "couldn't prepare hint" or
    /// "couldn't prepare picture"; nothing is left held then.
    Picture(Display& display, const std::string& resourceName);
    /// What a failure message of the constructor for the named resource
    /// means, in words for the player: for "bad picture" the image gate's
    /// reason (the resource is looked at again, not decoded); an unknown
    /// message is given back as it stands.
    static std::string failureInWords(const std::string& resourceName, const std::string& failure);

    /// Releases the squares' textures, deletes the pieces, releases both
    /// textures and frees the image.
    ~Picture();

    /// Cuts the 48 squares, column by column, into pieces with their home
    /// cells, all on the picture's display. Called once, by the place-mode
    /// board.
    void makePieces(bool rotatable);
    /// Blits the rectangle (x, y, w, h) of the image into target at (0, 0),
    /// clipped as SDL clips. Nothing for a null target.
    void copyRegion(SDL_Surface* target, int x, int y, int w, int h) const;
    /// The whole image with its top-left corner at (x, y).
    void draw(Display& display, int x, int y) const;

    /// The display the picture's textures live on.
    Display& display() const { return *display_; }
    int texture() const { return texture_; }
    /// The image at half size, 200 x 150.
    int hintTexture() const { return hintTexture_; }
    /// The resource name's last component without its extension.
    const std::string& name() const { return name_; }
    /// A 64-bit FNV-1a hash of the image's pixels: a saved game tells by it
    /// whether its picture changed.
    std::uint64_t fingerprint() const { return fingerprint_; }
    /// Empty until makePieces; ordered by address, which means nothing.
    const std::set<Piece*>& pieces() const { return pieces_; }

private:
    Display* display_;
    std::set<Piece*> pieces_;
    /// The squares' upright textures, one reference each.
    std::vector<int> pieceTextures_;
    SDL_Surface* surface_ = nullptr;
    int texture_ = 0;
    int hintTexture_ = 0;
    std::uint64_t fingerprint_ = 0;
    std::string name_;
};
