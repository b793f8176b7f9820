#pragma once

#include "Core/Noncopyable.h"
#include "Graphics/SurfaceFitting.h"
#include "game/puzzle/BoardGrid.h"
#include "game/puzzle/PlaceGrid.h"

#include <SDL.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class Display;
class Piece;

/// The picture the player rebuilds: the decoded image turned upright and
/// fitted to its source size (scaled to cover it and cut around its centre),
/// kept for cutting, its full-size texture, its half-size hint texture and,
/// once makePieces has run, the place-mode squares. Boards, buckets and
/// the play screen only point at it and its pieces. Every texture of the
/// picture and its pieces is made on the display it was built with and
/// released there.
///
/// The picture covers the 400 x 300 board at a density of source pixels per
/// board pixel. An image of 400 x 300 times a whole number k from 1 to 4 is
/// read at density k, any other is fitted to 1600 x 1200 (density 4); on a
/// display whose own density (densityFor) is lower, the picture and its hint
/// are then scaled smoothly down to that density, the pixels the display
/// would draw of the finer ones, and nothing finer is kept. Its textures
/// carry the density, so the display draws them at device size while they
/// measure the board's units. Above density 1 a resource with a variant of
/// factor 4 ("Sunset@4x.jpg", as the shipped packages hold beside each
/// 400 x 300 picture) is read from that variant.
class Picture : private zel::Noncopyable {
public:
    /// The size every picture is fitted to: the board's.
    static constexpr int kWidth = BoardGrid::kWidth;
    static constexpr int kHeight = BoardGrid::kHeight;
    /// The size a photo of any other size is fitted to: the board at
    /// density kLargestDensity.
    static constexpr int kLargestDensity = 4;
    static constexpr int kSourceWidth = kWidth * kLargestDensity;
    static constexpr int kSourceHeight = kHeight * kLargestDensity;

    /// Loads the named image resource, fits it to 400 x 300 (an image of that
    /// size is used unchanged) and prepares it on display, which must outlive
    /// the picture. Throws a std::string with the
    /// reason when that fails: "bad picture" (missing or undecodable),
    /// "bad resize" (it cannot be fitted), "couldn't prepare hint" or
    /// "couldn't prepare picture"; nothing is left held then.
    ///
    /// A photo that is fitted keeps the part crop names (FitCrop, in the
    /// upright photo's pixels); the default keeps its centre.
    Picture(Display& display, const std::string& resourceName, const FitCrop& crop = FitCrop());
    /// What a failure message of the constructor for the named resource
    /// means, in words for the player: for "bad picture" the image gate's
    /// reason (the resource is looked at again, not decoded); an unknown
    /// message is given back as it stands.
    static std::string failureInWords(const std::string& resourceName, const std::string& failure);

    /// Releases the squares' textures, deletes the pieces, releases both
    /// textures and frees the image.
    ~Picture();

    /// Prepares the picture again from its resource with another crop, in
    /// place, so whoever points at it keeps pointing at it; its old textures
    /// are released and its fingerprint is the new crop's. Only before
    /// makePieces. Throws as the constructor does, and then changes nothing.
    void recrop(const FitCrop& crop);
    /// The part of the photo kept; centred (the default) for a picture used
    /// unchanged.
    const FitCrop& crop() const { return crop_; }
    /// The resource the picture was read from.
    const std::string& resourceName() const { return resourceName_; }
    /// The size of the image as seen upright, before it was fitted.
    int photoWidth() const { return photoWidth_; }
    int photoHeight() const { return photoHeight_; }

    /// Cuts the squares of grid, column by column, into pieces with their
    /// home cells, all on the picture's display at the picture's density.
    /// Called once, by the place-mode board.
    void makePieces(bool rotatable, const PlaceGrid& grid = PlaceGrid());
    /// Blits the board rectangle (x, y, w, h), that is the image's pixels
    /// under it, into target at (0, 0), clipped as SDL clips; target is
    /// meant to be w x h times density(). Nothing for a null target.
    void copyRegion(SDL_Surface* target, int x, int y, int w, int h) const;
    /// The density a picture made on display is held at: the factor of the
    /// display's scale (zel::scaleVariantFactor), 1 to kLargestDensity.
    static int densityFor(const Display& display);
    /// Image pixels per board pixel, 1 to kLargestDensity.
    int density() const { return density_; }
    /// The whole image with its top-left corner at (x, y).
    void draw(Display& display, int x, int y) const;

    /// The display the picture's textures live on.
    Display& display() const { return *display_; }
    int texture() const { return texture_; }
    /// The image at half size: 200 x 150 on the board's plane, at the
    /// picture's density.
    int hintTexture() const { return hintTexture_; }
    /// The resource name's last component without its extension.
    const std::string& name() const { return name_; }
    /// A 64-bit FNV-1a hash of the pixels of the image at 400 x 300 as read
    /// at scale 1 (for a resource with a factor-4 variant, of the resource
    /// itself) with the picture's crop, so a saved game tells by it whether
    /// its picture changed whatever the window's scale.
    std::uint64_t fingerprint() const { return fingerprint_; }
    /// Empty until makePieces; ordered by address, which means nothing.
    const std::set<Piece*>& pieces() const { return pieces_; }

private:
    Display* display_;
    std::set<Piece*> pieces_;
    /// The squares' upright textures, one reference each.
    std::vector<int> pieceTextures_;
    SDL_Surface* surface_ = nullptr;
    int density_ = 1;
    int texture_ = 0;
    int hintTexture_ = 0;
    std::uint64_t fingerprint_ = 0;
    std::string name_;
    std::string resourceName_;
    FitCrop crop_;
    int photoWidth_ = 0;
    int photoHeight_ = 0;
};
