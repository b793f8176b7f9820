/*
 * Reduces a picture to an indexed image with at most 255 opaque colours plus a reserved entry 0
 * for transparent pixels. medianCut counts the opaque colours, splits them into boxes and averages
 * each box, and refine then shifts these averages. quantize puts the reserved colour in front,
 * builds its lookup tables from the complete palette and maps the pixels row by row, spreading
 * each rounding error to neighbours not yet visited.
 */
#include "ColourQuantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace {

// With the reserved entry this makes 256, the most a one-byte index can address.
const int kOpaqueEntries = 255;

struct WeightedColour {
    std::array<int, 3> rgb;
    std::uint32_t count;
};

struct ColourBox {
    std::vector<WeightedColour> colours;

    // Returns the channel with the largest range and stores that range in spread. Starting at -1
    // lets channel 0 win even when all ranges are 0; on a tie the earlier channel stays.
    int widestChannel(int& spread) const
    {
        int best = 0;
        spread = -1;
        for (int channel = 0; channel < 3; ++channel) {
            int low = 255, high = 0;
            for (const WeightedColour& colour : colours) {
                low = std::min(low, colour.rgb[channel]);
                high = std::max(high, colour.rgb[channel]);
            }
            if (high - low > spread) {
                spread = high - low;
                best = channel;
            }
        }
        return best;
    }

    // The mean is weighted by pixel count: three pixels of 100 and one of 200 give 125. The box
    // must not be empty, or total would be 0.
    Colour average() const
    {
        double sums[3] = {0, 0, 0};
        double total = 0;
        for (const WeightedColour& colour : colours) {
            for (int channel = 0; channel < 3; ++channel)
                sums[channel] += static_cast<double>(colour.rgb[channel]) * colour.count;
            total += colour.count;
        }
        auto channel = [&](int c) { return static_cast<std::uint8_t>(std::lround(sums[c] / total)); };
        return Colour{channel(0), channel(1), channel(2), 255};
    }
};

// A squared distance with weights per channel: a difference of 10 costs 200 in red, 400 in green
// and 300 in blue. No root is needed because results are only compared. The lookup in quantize
// uses the same weights.
long distance(const std::array<int, 3>& rgb, const Colour& colour)
{
    const long dr = rgb[0] - colour.r, dg = rgb[1] - colour.g, db = rgb[2] - colour.b;
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}

/// Moves every entry to the mean of the colours nearest to it (two rounds of
/// Lloyd's method), which undoes most of the shrinking of the colour range
/// that median cut's box averages cause.
void refine(std::vector<Colour>& palette, const std::vector<ColourBox>& boxes)
{
    for (int round = 0; round < 2; ++round) {
        // Per entry: three channel sums weighted by pixel count, then the count itself.
        std::vector<std::array<double, 4>> sums(palette.size(), std::array<double, 4>{0, 0, 0, 0});
        for (const ColourBox& box : boxes)
            for (const WeightedColour& colour : box.colours) {
                // The boxes only supply the colours here; a colour may well be nearer to another
                // box's entry than to its own. The palette must have at least one entry.
                std::size_t best = 0;
                long bestDistance = distance(colour.rgb, palette[0]);
                for (std::size_t i = 1; i < palette.size(); ++i) {
                    const long d = distance(colour.rgb, palette[i]);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
                for (int c = 0; c < 3; ++c)
                    sums[best][c] += static_cast<double>(colour.rgb[c]) * colour.count;
                sums[best][3] += colour.count;
            }
        // An entry that attracted no colour keeps its value, which also avoids dividing by zero.
        for (std::size_t i = 0; i < palette.size(); ++i)
            if (sums[i][3] > 0)
                palette[i] = Colour{static_cast<std::uint8_t>(std::lround(sums[i][0] / sums[i][3])),
                                    static_cast<std::uint8_t>(std::lround(sums[i][1] / sums[i][3])),
                                    static_cast<std::uint8_t>(std::lround(sums[i][2] / sums[i][3])), 255};
    }
}

std::vector<Colour> medianCut(const Image& image)
{
    std::map<std::uint32_t, std::uint32_t> histogram;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Colour c = image.pixel(x, y);
            // The same limit as in the pixel loop of quantize, so just the pixels that need an
            // opaque entry are counted.
            if (c.a >= 128)
                ++histogram[(static_cast<std::uint32_t>(c.r) << 16) | (c.g << 8) | c.b];
        }
    if (histogram.empty())
        return {};
    std::vector<ColourBox> boxes(1);
    for (const auto& [key, count] : histogram)
        boxes[0].colours.push_back(
            WeightedColour{{static_cast<int>(key >> 16), static_cast<int>((key >> 8) & 0xff), static_cast<int>(key & 0xff)},
                           count});
    while (static_cast<int>(boxes.size()) < kOpaqueEntries) {
        // Picks the box with the widest channel range. The histogram's colours are distinct, so a
        // box with two or more has a range above 0, and the search fails only when every box holds
        // a single colour.
        int chosen = -1, chosenSpread = 0, chosenChannel = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colours.size() < 2)
                continue;
            int spread;
            const int channel = boxes[i].widestChannel(spread);
            if (spread > chosenSpread) {
                chosen = static_cast<int>(i);
                chosenSpread = spread;
                chosenChannel = channel;
            }
        }
        if (chosen < 0)
            break;
        std::vector<WeightedColour>& colours = boxes[chosen].colours;
        // Ties are settled by the full colour, so the order, and with it the split, does not
        // depend on how the sort treats equal elements.
        std::sort(colours.begin(), colours.end(), [chosenChannel](const WeightedColour& a, const WeightedColour& b) {
            return a.rgb[chosenChannel] != b.rgb[chosenChannel] ? a.rgb[chosenChannel] < b.rgb[chosenChannel]
                                                                : a.rgb < b.rgb;
        });
        std::uint64_t total = 0;
        for (const WeightedColour& colour : colours)
            total += colour.count;
        std::uint64_t running = 0;
        std::size_t split = 1;
        // Splits where half the pixels are reached, not half the colours. Stopping before the last
        // colour leaves at least one for the upper box: counts 1, 1, 6 give split 2.
        for (std::size_t i = 0; i + 1 < colours.size(); ++i) {
            running += colours[i].count;
            split = i + 1;
            if (running * 2 >= total)
                break;
        }
        ColourBox upper;
        upper.colours.assign(colours.begin() + static_cast<std::ptrdiff_t>(split), colours.end());
        colours.resize(split);
        // This may reallocate boxes and invalidate the reference colours, so it comes after the
        // last use of it.
        boxes.push_back(std::move(upper));
    }
    std::vector<Colour> palette;
    for (const ColourBox& box : boxes)
        palette.push_back(box.average());
    refine(palette, boxes);
    return palette;
}

} // namespace

IndexedImage quantize(const Image& image, Colour reservedColour)
{
    IndexedImage out;
    out.width = image.width();
    out.height = image.height();
    out.indices.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    reservedColour.a = 255;
    out.palette.push_back(reservedColour);
    for (Colour colour : medianCut(image)) {
        // An opaque colour equal to the key would vanish when loaded.
        if (colour.r == reservedColour.r && colour.g == reservedColour.g && colour.b == reservedColour.b)
            colour.g = static_cast<std::uint8_t>(colour.g < 255 ? colour.g + 1 : colour.g - 1);
        out.palette.push_back(colour);
    }
    // Without opaque pixels every index stays 0.
    if (out.palette.size() == 1)
        return out;

    // Colours of the palette map to themselves exactly; any other colour to its
    // nearest opaque entry, cached at 6 bits per channel.
    std::unordered_map<std::uint32_t, std::uint8_t> exact;
    // Runs from the last entry down to 1, so entry 0 is never matched and the lowest index wins
    // among duplicates.
    for (std::size_t i = out.palette.size(); i-- > 1;)
        exact[(static_cast<std::uint32_t>(out.palette[i].r) << 16) | (out.palette[i].g << 8) | out.palette[i].b] =
            static_cast<std::uint8_t>(i);
    // 18 bits hold 6 per channel; -1 marks a cell not yet computed.
    std::vector<std::int16_t> nearestCache(1 << 18, -1);
    auto nearest = [&](int r, int g, int b) {
        const auto found = exact.find((static_cast<std::uint32_t>(r) << 16) | (g << 8) | b);
        if (found != exact.end())
            return found->second;
        // For 200, 100, 50 the cell is 50, 25, 12. The first colour looked up in a cell decides
        // for all others in it, which is why exact matches are tested first.
        const int key = ((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2);
        if (nearestCache[key] >= 0)
            return static_cast<std::uint8_t>(nearestCache[key]);
        int best = 1;
        long bestDistance = -1;
        for (std::size_t i = 1; i < out.palette.size(); ++i) {
            const long dr = r - out.palette[i].r, dg = g - out.palette[i].g, db = b - out.palette[i].b;
            const long distance = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
            if (bestDistance < 0 || distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<int>(i);
            }
        }
        nearestCache[key] = static_cast<std::int16_t>(best);
        return static_cast<std::uint8_t>(best);
    };

    const int w = out.width;
    // The slot for pixel x is x + 1. The extra slot at each end takes the error that would fall
    // outside the row, so the edges need no tests.
    std::vector<std::array<float, 3>> errorRow(static_cast<std::size_t>(w) + 2), nextRow(errorRow.size());
    for (int y = 0; y < out.height; ++y) {
        std::fill(nextRow.begin(), nextRow.end(), std::array<float, 3>{0, 0, 0});
        for (int x = 0; x < w; ++x) {
            const Colour source = image.pixel(x, y);
            // Transparent pixels keep index 0; error that reached them is dropped, not passed on.
            if (source.a < 128)
                continue;
            std::array<float, 3> wanted;
            const float channels[3] = {static_cast<float>(source.r), static_cast<float>(source.g),
                                       static_cast<float>(source.b)};
            for (int c = 0; c < 3; ++c)
                wanted[c] = std::clamp(channels[c] + errorRow[x + 1][c], 0.0f, 255.0f);
            const std::uint8_t index = nearest(static_cast<int>(std::lround(wanted[0])),
                                               static_cast<int>(std::lround(wanted[1])),
                                               static_cast<int>(std::lround(wanted[2])));
            out.indices[static_cast<std::size_t>(y) * w + x] = index;
            const Colour chosen = out.palette[index];
            const float got[3] = {static_cast<float>(chosen.r), static_cast<float>(chosen.g),
                                  static_cast<float>(chosen.b)};
            for (int c = 0; c < 3; ++c) {
                // The shares add up to 16/16 (Floyd-Steinberg): an error of 16 sends 7 to the
                // right and 3, 5 and 1 to the row below, from left to right.
                const float error = wanted[c] - got[c];
                errorRow[x + 2][c] += error * 7 / 16;
                nextRow[x][c] += error * 3 / 16;
                nextRow[x + 1][c] += error * 5 / 16;
                nextRow[x + 2][c] += error * 1 / 16;
            }
        }
        // The filled row becomes the current one; the old one is cleared at the top of the loop.
        std::swap(errorRow, nextRow);
    }
    return out;
}
