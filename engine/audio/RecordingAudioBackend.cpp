#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/AudioEngine.h"

#include <cmath>

namespace engine {

RecordingAudioBackend::RecordingAudioBackend(AudioEngine& engine) : m_engine(engine) { m_engine.SetRecorder(this); }

RecordingAudioBackend::~RecordingAudioBackend() { m_engine.SetRecorder(nullptr); }

void RecordingAudioBackend::Update(double realDelta) {
    if (!(realDelta > 0.0)) return;
    // Whole frames only; the remainder carries, so the clock never drifts from the summed frame times.
    double exact = m_carry + realDelta * m_engine.SampleRate();
    double whole = std::floor(exact + 1e-6);
    m_carry = exact - whole;
    AdvanceFrames(static_cast<std::int64_t>(whole));
}

void RecordingAudioBackend::AdvanceFrames(std::int64_t frames) {
    m_engine.Advance(frames);
    RaisePending();
}

void RecordingAudioBackend::Record(const AudioRecord& record) { m_records.push_back(record); }

void RecordingAudioBackend::RaisePending() {
    // Raised outside the mixer's lock, so a handler may play or stop sounds.
    while (m_raised < m_records.size()) {
        AudioRecord record = m_records[m_raised++];
        OnRecorded.Raise(record);
    }
}

std::vector<AudioRecord> RecordingAudioBackend::RecordsOf(AudioRecordKind kind, std::string_view group) const {
    std::vector<AudioRecord> found;
    for (const AudioRecord& record : m_records)
        if (record.kind == kind && (group.empty() || record.group == group)) found.push_back(record);
    return found;
}

void RecordingAudioBackend::ClearRecords() {
    m_records.clear();
    m_raised = 0;
}

}  // namespace engine
