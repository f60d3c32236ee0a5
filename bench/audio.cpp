// The audio thread's cost for one device buffer (512 frames, about 10.7 ms of sound): the two
// engine notes of a duel plus a number of clips, so the share of a core the mixer takes is known.
#include "engine/audio/AudioOutput.h"
#include "engine/audio/ClipSynth.h"

#include <benchmark/benchmark.h>

#include <vector>

using Korvan::Engine::AudioOutput;
using Korvan::Engine::ClipSynth;

namespace {

void MixBuffer(benchmark::State& state) {
    AudioOutput output;
    output.SetEnabled(true);
    ClipSynth::LoadInto(output);
    output.PlayEngine(3000.0f, 1.0f, 0.8f);
    output.PlayEngine(2500.0f, 0.5f, 0.16f);
    for (int i = 0; i < state.range(0); ++i) output.Play(ClipSynth::kTyres, 0.1f, true);
    std::vector<float> buffer(2 * 512);
    for (auto _ : state) {
        output.Mix(buffer.data(), 512);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetLabel("2 engines + clips");
}
BENCHMARK(MixBuffer)->Arg(0)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// A duel with both cars boosting: two panned engine notes, their tyres and two nitro rushes.
void MixBoostingDuel(benchmark::State& state) {
    AudioOutput output;
    output.SetEnabled(true);
    ClipSynth::LoadInto(output);
    output.PlayEngine(3000.0f, 1.0f, 0.8f);
    output.PlayEngine(2500.0f, 0.5f, 0.16f, 0.7f);
    output.Play(ClipSynth::kTyres, 0.1f, true);
    output.Play(ClipSynth::kTyres, 0.02f, true, 0.7f);
    output.PlayNitro(0.8f);
    output.PlayNitro(0.16f, 0.7f);
    std::vector<float> buffer(2 * 512);
    for (auto _ : state) {
        output.Mix(buffer.data(), 512);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(MixBoostingDuel)->Unit(benchmark::kMicrosecond);

void SynthesiseClips(benchmark::State& state) {
    for (auto _ : state) {
        AudioOutput output;
        output.SetEnabled(true);  // only an enabled output makes its clips
        ClipSynth::LoadInto(output);
        output.FinishLoading();  // they are made on a worker: the time is until they are all there
        benchmark::DoNotOptimize(&output);
    }
}
BENCHMARK(SynthesiseClips)->Unit(benchmark::kMillisecond);

}
BENCHMARK_MAIN();
