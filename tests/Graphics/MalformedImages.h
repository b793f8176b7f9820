#pragma once

#include <string>

// Image files that broke the game's readers before the image gate, built
// byte by byte so that tests and the fuzzing corpora share one description.
namespace testing_support {

/// The first 41 bytes of a real PNG: signature, header chunk and the start
/// of the next chunk.
std::string truncatedPng();
/// A small real PNG with a bKGD chunk after its header whose CRC is wrong
/// and whose length claims 1.36 GB.
std::string pngWithHugeBadChunk();
/// A PNG whose header declares width x height over a few bytes of image
/// data, every CRC correct: enough for the gate's inspection, not a
/// decodable image.
std::string pngHeaderOnly(unsigned width, unsigned height);
/// A 27-byte XPM image.
std::string xpmImage();
/// A 23-byte binary PNM declaring 3231 x 19931 pixels.
std::string pnmImage();
/// bmp (a file as SDL writes it) with its bits-per-pixel field changed.
std::string bmpWithBitsPerPixel(const std::string& bmp, unsigned bitsPerPixel);
/// jpeg (a baseline file) with the size in its frame header changed.
std::string jpegWithSize(const std::string& jpeg, unsigned width, unsigned height);

} // namespace testing_support
