/*
 * Presents a section of an open stdio stream through SDL's RWops callbacks. rwFromFileSlice notes
 * where the stream stands, allocates a FileSlice and attaches it to the RWops, and the callbacks
 * fetch it back from there. The slice's position mirrors the stream's own, so sliceRead can carry
 * on without seeking first; code that moved the stream by itself would break that.
 */
#include "Core/Files/FileSliceRWops.h"

#include <sys/types.h>

#include <algorithm>
#include <climits>

namespace {

struct FileSlice {
    std::FILE* stream;
    off_t start;
    int size;
    int position; // relative to start, always within [0, size]
};

FileSlice* sliceOf(SDL_RWops* context)
{
    return static_cast<FileSlice*>(context->hidden.unknown.data1);
}

int SDLCALL sliceSeek(SDL_RWops* context, int offset, int whence)
{
    FileSlice* slice = sliceOf(context);
    // Wider than int, so adding the position or the size cannot overflow.
    long long target = offset;
    switch (whence) {
    case RW_SEEK_SET:
        break;
    case RW_SEEK_CUR:
        target += slice->position;
        break;
    case RW_SEEK_END:
        target += slice->size;
        break;
    default:
        SDL_SetError("Unknown value for 'whence'");
        return -1;
    }
    // From position 30 in a slice of 100, an offset of -40 gives -10 and is refused, while offset
    // 0 from the end gives 100 and is allowed. A refused seek leaves the position unchanged.
    if (target < 0 || target > slice->size) {
        SDL_SetError("Seek outside the resource");
        return -1;
    }
    if (fseeko(slice->stream, slice->start + static_cast<off_t>(target), SEEK_SET) != 0) {
        SDL_Error(SDL_EFSEEK);
        return -1;
    }
    slice->position = static_cast<int>(target);
    return slice->position;
}

int SDLCALL sliceRead(SDL_RWops* context, void* buffer, int objectSize, int count)
{
    FileSlice* slice = sliceOf(context);
    if (objectSize <= 0 || count <= 0)
        return 0;
    const long long left = slice->size - slice->position;
    // Only whole objects are read: with 10 bytes left, 4-byte objects and a count of 5 this is
    // min(5, 2) = 2, and the last 2 bytes stay unread.
    const long long objects = std::min<long long>(count, left / objectSize);
    if (objects == 0)
        return 0;
    const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(objects * objectSize), slice->stream);
    slice->position += static_cast<int>(got);
    if (got == 0 && std::ferror(slice->stream)) {
        SDL_Error(SDL_EFREAD);
        return -1;
    }
    if (got % objectSize != 0) {
        // Keep the stream at a whole object, so the next read starts there.
        slice->position -= static_cast<int>(got % objectSize);
        fseeko(slice->stream, slice->start + slice->position, SEEK_SET);
    }
    return static_cast<int>(got / objectSize);
}

int SDLCALL sliceWrite(SDL_RWops* /*context*/, const void* /*buffer*/, int /*objectSize*/, int /*count*/)
{
    SDL_SetError("A resource slice is read-only");
    return -1;
}

int SDLCALL sliceClose(SDL_RWops* context)
{
    if (!context)
        return 0;
    FileSlice* slice = sliceOf(context);
    // The slice and the RWops are freed even when fclose fails, so the context must not be used
    // again after either result.
    const int result = std::fclose(slice->stream) == 0 ? 0 : -1;
    delete slice;
    SDL_FreeRW(context);
    return result;
}

} // namespace

namespace zel {

SDL_RWops* rwFromFileSlice(std::FILE* stream, std::uint64_t size)
{
    if (!stream) {
        SDL_SetError("No stream to read");
        return nullptr;
    }
    const off_t start = ftello(stream);
    const bool fits = size <= static_cast<std::uint64_t>(INT_MAX);
    if (start < 0 || !fits) {
        std::fclose(stream);
        SDL_SetError(!fits ? "The resource is too large for a stream" : "Cannot tell the stream's position");
        return nullptr;
    }
    SDL_RWops* context = SDL_AllocRW();
    if (!context) {
        std::fclose(stream);
        return nullptr;
    }
    context->seek = sliceSeek;
    context->read = sliceRead;
    context->write = sliceWrite;
    context->close = sliceClose;
    context->type = 0;
    context->hidden.unknown.data1 = new FileSlice{stream, start, static_cast<int>(size), 0};
    return context;
}

} // namespace zel
