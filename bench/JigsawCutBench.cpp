// Cutting a 1600 x 1200 picture into the largest count of jigsaw pieces:
// the edge curves, the outlines and every piece's mask.

#include "game/puzzle/jigsaw/JigsawCut.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

void BM_CutPicture(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    int columns = 0, rows = 0;
    JigsawCut::gridFor(count, columns, rows);
    std::uint32_t seed = 1;
    for (auto _ : state) {
        const JigsawCut cut(1600, 1200, columns, rows, seed++);
        benchmark::DoNotOptimize(cut.mask(cut.pieceCount() - 1).bits.data());
    }
    state.SetLabel(std::to_string(count) + " pieces");
}
BENCHMARK(BM_CutPicture)->Arg(24)->Arg(294)->Unit(benchmark::kMillisecond);

} // namespace
