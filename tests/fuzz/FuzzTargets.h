#pragma once

#include <cstddef>
#include <cstdint>

// The readers of outside files, each as one function of the bytes of an
// input. The fuzzers call them for every input they make; the corpus test
// replays every stored input through them in the ordinary builds. Each runs
// in the working directory, where it writes the files it reads. Each returns
// 0, as libFuzzer expects; a fault shows as a crash, a hang or a sanitizer
// report.
namespace fuzz_targets {

/// The bytes as a package file: its directory is read and every entry read.
int packageReader(const std::uint8_t* data, std::size_t size);
/// The bytes, split at NUL bytes, as the INI files "f0.ini" to "f8.ini";
/// "f0.ini" is loaded with its includes.
int iniIncludes(const std::uint8_t* data, std::size_t size);
/// The bytes as the image file "image.png", loaded as the game loads every
/// image (through the image gate), then scaled as thumbnails are.
int imageGate(const std::uint8_t* data, std::size_t size);
/// The bytes as a font image: loaded and cut into glyphs, then a text with
/// every byte value is measured and drawn.
int fontCutter(const std::uint8_t* data, std::size_t size);
/// The bytes as a sound: checked, and decoded by the mixer when accepted.
int waveCheck(const std::uint8_t* data, std::size_t size);
/// The bytes up to the first NUL as the manifest of the picture package
/// "Fuzz", the rest as the file "picture.png"; every picture the manifest
/// lists gets its thumbnail made (the cache is emptied before each input).
int manifestThumbnail(const std::uint8_t* data, std::size_t size);

/// The bytes as a records file: what parse reads is formatted and parsed
/// again, which must give the same records and no damage; the bytes as a
/// picture name and a date must come back exactly through the file text.
/// A difference aborts.
int records(const std::uint8_t* data, std::size_t size);
/// The bytes as a saved game: a game that decodes is encoded and decoded
/// again, which must give the same bytes. A jigsaw game that resumes on a
/// board of its cut (from a 1600 x 1200 picture) must be kept again the
/// same; then the board's operations run over its pieces. A difference
/// aborts.
int savedGame(const std::uint8_t* data, std::size_t size);

} // namespace fuzz_targets
