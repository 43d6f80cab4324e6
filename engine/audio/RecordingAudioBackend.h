#pragma once
// The headless backend: each Update moves the sample clock by the frame's time and keeps every record
// the mixer makes (scheduled, started, stopped, faded, playlist songs), so tests and run reports can say
// what sounded when.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioTypes.h"
#include "engine/events/Event.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class RecordingAudioBackend final : public AudioBackend, private AudioRecorder {
public:
    explicit RecordingAudioBackend(AudioEngine& engine);
    ~RecordingAudioBackend() override;

    const char* Name() const override { return "recording"; }
    void Update(double realDelta) override;
    using AudioBackend::Update;
    // Moves the clock by exactly `frames`.
    void AdvanceFrames(std::int64_t frames);

    const std::vector<AudioRecord>& Records() const { return m_records; }
    std::vector<AudioRecord> RecordsOf(AudioRecordKind kind, std::string_view group = {}) const;
    void ClearRecords();

    // Raised from Update for each record made since the previous one.
    Event<RecordingAudioBackend, const AudioRecord&> OnRecorded;

private:
    void Record(const AudioRecord& record) override;
    void RaisePending();

    AudioEngine& m_engine;
    std::vector<AudioRecord> m_records;
    std::size_t m_raised = 0;
    double m_carry = 0.0;  // fraction of a frame left from earlier updates
};

}  // namespace engine
