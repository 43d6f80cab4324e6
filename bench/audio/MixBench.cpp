// Cost of the mixer: one device buffer of 1024 frames with 32 voices at assorted pitches.
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Times the full mix and the clock-only path with the same 32 looping voices. Library builds one
// group of eight generated tones, StartVoices hands it to an engine and plays it, and each
// benchmark then mixes into a buffer or just advances. Both count items as frames times voices, so
// their rates compare directly.
std::shared_ptr<engine::SoundGroupLibrary> Library() {
    auto library = std::make_shared<engine::SoundGroupLibrary>();
    engine::SoundGroup group;
    group.m_Name = "Loop";
    // Without looping, the one-second tones would run out after about 47 buffers of 1,024 frames,
    // and the rest of the run would time silence.
    group.m_Loop = true;
    for (int i = 0; i < 8; ++i) {
        engine::ToneSpec tone;
        // Runs from 220 Hz at i = 0 to 605 Hz at i = 7.
        tone.frequency = 220.0f + 55.0f * static_cast<float>(i);
        tone.duration = 1.0f;
        tone.waveform = static_cast<engine::Waveform>(i % 5);
        engine::SoundVariation variation;
        variation.m_Name = std::string(1, static_cast<char>('a' + i));
        variation.m_Clip = engine::GenerateTone(variation.m_Name, tone, 48000);
        variation.m_RandomPitchMin = -0.2f;
        variation.m_RandomPitchMax = 0.2f;
        group.m_Variations.push_back(std::move(variation));
    }
    library->AddGroup(std::move(group));
    return library;
}

void StartVoices(engine::AudioEngine& audio, int voices) {
    audio.SetLibrary(Library());
    for (int i = 0; i < voices; ++i) audio.Play("Loop", 0.1f);
}

void BM_Mix32Voices(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    engine::AudioEngine audio;
    StartVoices(audio, 32);
    // Mix is told frames while the buffer holds samples, hence the factor kChannels.
    std::vector<float> buffer(1024 * engine::AudioEngine::kChannels);
    for (auto _ : state) {
        audio.Mix(buffer.data(), 1024);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024 * 32);
}
BENCHMARK(BM_Mix32Voices);

// The headless path: the clock and voices move on without producing samples.
void BM_Advance32Voices(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    engine::AudioEngine audio;
    StartVoices(audio, 32);
    for (auto _ : state) audio.Advance(1024);
    state.SetItemsProcessed(state.iterations() * 1024 * 32);
}
BENCHMARK(BM_Advance32Voices);

}  // namespace
