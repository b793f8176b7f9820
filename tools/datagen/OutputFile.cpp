/*
 * Rejects empty input before opening, so an existing file is not truncated, then writes all bytes
 * in one call.
 */
#include "OutputFile.h"

#include <cstdio>

bool writeOutputFile(const std::string& path, const std::string& bytes)
{
    if (bytes.empty()) {
        std::fprintf(stderr, "cannot encode %s\n", path.c_str());
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing is tested first so it happens even after a short write; buffered data may fail only
    // here.
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
