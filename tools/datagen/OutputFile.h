#pragma once

#include <string>

/// Writes bytes as the whole file at path. False, reported on standard error,
/// when bytes is empty (the encoder that made them failed) or the file cannot
/// be written.
bool writeOutputFile(const std::string& path, const std::string& bytes);
