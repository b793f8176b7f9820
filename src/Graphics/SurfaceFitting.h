#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

// Turning a photo of any size and orientation into an image of one fixed
// size: upright as the camera meant it, scaled with smoothing until it covers
// the size, and cut to it around its centre (or around the part the player
// chose, FitCrop), so nothing is stretched and no bars are added.

/// The upright orientation: stored rows are seen as rows, top first.
constexpr int kUprightOrientation = 1;

/// The part of a photo that is kept when it is fitted: the rectangle
/// (x, y, w, h) in the pixels of the upright photo of photoWidth x
/// photoHeight, whatever scale the photo is decoded at. The default crop
/// has no photo size and keeps the largest centred part.
struct FitCrop {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int photoWidth = 0;
    int photoHeight = 0;

    bool centred() const { return photoWidth < 1 || photoHeight < 1 || w < 1 || h < 1; }
    bool operator==(const FitCrop& other) const;
    bool operator!=(const FitCrop& other) const { return !(*this == other); }
};

/// The largest part of a photoWidth x photoHeight photo with the aspect of
/// width x height, its top-left corner at (x, y) moved into the photo.
FitCrop cropAt(int photoWidth, int photoHeight, int width, int height, int x, int y);
/// cropAt with the part in the middle of the photo.
FitCrop centredCrop(int photoWidth, int photoHeight, int width, int height);

/// The size of the named image as it is seen upright (EXIF orientations 5
/// to 8 swap width and height), from its header alone; false when the image
/// gate refuses its start.
bool uprightImageSize(const std::string& name, int& width, int& height);

/// A new width x height surface: the part of source (in source pixels,
/// moved inside it) scaled with smoothing as coverSurface scales; null as
/// for coverSurface or for an empty part.
SDL_Surface* coverSurfacePart(SDL_Surface* source, SDL_Rect part, int width, int height);

/// The EXIF orientation (1 to 8) of JPEG bytes; kUprightOrientation for data
/// that is not a JPEG, has no EXIF block or no valid orientation.
int exifOrientation(const unsigned char* bytes, std::size_t size);

/// A new 32-bit surface that shows source the way EXIF orientation says it
/// is to be seen (5 to 8 swap width and height). Null for a null source or
/// when no surface can be made; orientations outside 1 to 8 count as 1.
SDL_Surface* orientSurface(SDL_Surface* source, int orientation);

/// A new width x height surface: the largest centred part of source with
/// that aspect, scaled with smoothing (averaged blocks first when shrinking
/// a lot, then bilinear). Null for a null source, a size below 1 or when
/// SDL cannot make the surfaces.
SDL_Surface* coverSurface(SDL_Surface* source, int width, int height);

/// Takes source: returns it unchanged when it is upright and already
/// width x height; otherwise frees it and returns the upright, covered and
/// cut copy, keyed with magenta like every loaded image (null when that
/// cannot be made). A crop that is not centred is cut from the upright
/// photo instead of its centre, scaled to the decoded source.
SDL_Surface* fitSurface(SDL_Surface* source, int orientation, int width, int height,
                        const FitCrop& crop = FitCrop());

enum class FitFailure { None, Undecodable, Unfittable };

/// Decodes image bytes through the image gate (name only names them in a
/// refusal's log line; a JPEG at the smallest scale that still covers the
/// size, ImageGate::decodeCovering), turns the image upright by its EXIF
/// orientation and fits it to width x height. Safe to call from any thread. Null when the gate refuses the bytes
/// (FitFailure::Undecodable) or the image cannot be fitted
/// (FitFailure::Unfittable).
SDL_Surface* decodeFittedSurface(const void* bytes, std::size_t size, const std::string& name, int width,
                                 int height, FitFailure* failure = nullptr, const FitCrop& crop = FitCrop());

/// decodeFittedSurface of the named resource; a missing or empty resource
/// is FitFailure::Undecodable.
SDL_Surface* loadFittedSurface(const std::string& name, int width, int height,
                               FitFailure* failure = nullptr, const FitCrop& crop = FitCrop());

/// The camera's own small copy of a JPEG photo (the EXIF thumbnail), upright
/// and fitted to width x height, from the bytes of the photo or their start
/// (the EXIF block lies within ImageGate::kHeaderBytes). Only a JPEG
/// thumbnail that covers the size and has the shape of the stored
/// photoWidth x photoHeight to within a pixel is used; null when there is
/// none such, it is damaged or it cannot be fitted. Writes nothing to the
/// log. Safe to call from any thread.
SDL_Surface* fitExifThumbnail(const unsigned char* bytes, std::size_t size, int photoWidth, int photoHeight,
                              int width, int height);

/// fitExifThumbnail of the named resource, read no further than its start;
/// null also when it is missing or not a JPEG.
SDL_Surface* loadFittedExifThumbnail(const std::string& name, int width, int height);
