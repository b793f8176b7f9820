#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

// Turning a photo of any size and orientation into an image of one fixed
// size: upright as the camera meant it, scaled with smoothing until it covers
// the size, and cut to it around its centre, so nothing is stretched and no
// bars are added.

/// The upright orientation: stored rows are seen as rows, top first.
constexpr int kUprightOrientation = 1;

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
/// cannot be made).
SDL_Surface* fitSurface(SDL_Surface* source, int orientation, int width, int height);

enum class FitFailure { None, Undecodable, Unfittable };

/// Decodes image bytes through the image gate (name only names them in a
/// refusal's log line; a JPEG at the smallest scale that still covers the
/// size, ImageGate::decodeCovering), turns the image upright by its EXIF
/// orientation and fits it to width x height. Safe to call from any thread. Null when the gate refuses the bytes
/// (FitFailure::Undecodable) or the image cannot be fitted
/// (FitFailure::Unfittable).
SDL_Surface* decodeFittedSurface(const void* bytes, std::size_t size, const std::string& name, int width,
                                 int height, FitFailure* failure = nullptr);

/// decodeFittedSurface of the named resource; a missing or empty resource
/// is FitFailure::Undecodable.
SDL_Surface* loadFittedSurface(const std::string& name, int width, int height,
                               FitFailure* failure = nullptr);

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
