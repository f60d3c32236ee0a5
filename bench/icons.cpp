// Making the whole icon set and the wheel's slices, as a windowed game does once at start: read from
// the pictures made at build time, or drawn when there are none.
#include "content/Icons.h"
#include "engine/render/Sprites.h"

#include <benchmark/benchmark.h>

namespace {

void DrawAllIcons(benchmark::State& state) {
    for (auto _ : state) {
        Korvan::Engine::Sprites::Clear();
        Korvan::Content::Icons::Register();
        benchmark::DoNotOptimize(Korvan::Engine::Sprites::All().size());
    }
}
BENCHMARK(DrawAllIcons)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
