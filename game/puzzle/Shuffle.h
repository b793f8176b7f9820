#pragma once

#include <cstdlib>
#include <iterator>
#include <utility>

/// Mixes a sequence with one pass of the runtime library's rand: element i
/// (from 1 on) is exchanged with an element j < i, so every element leaves
/// its place and the result is one cycle through all positions. Sequences of
/// fewer than two elements stay as they are. Sequence is any container with
/// random-access iterators.
template <class Sequence>
void shuffleInPlace(Sequence& sequence)
{
    using std::begin;
    using std::end;
    using std::swap;
    const auto first = begin(sequence);
    const auto count = end(sequence) - first;
    for (decltype(end(sequence) - first) i = 1; i < count; ++i) {
        const auto j = (std::rand() & 0x7FFF) % i;
        swap(first[i], first[j]);
    }
}
