/*
 * Decodes 16-bit PCM WAV data into an AudioClip of float samples. LoadWav reads a whole file into
 * memory and passes it to DecodeWav, which walks the chunks, remembers the format and where the
 * sample data lies, checks both after the walk so that their order does not matter, and then
 * converts. A failure returns no clip and a message starting with the label.
 */
#include "engine/audio/WavFile.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Builds the value from little-endian bytes, so hex 10 27 00 00 gives 10000 on any host. The casts
// through uint8_t keep bytes of 0x80 and up from sign-extending. The caller must make sure that at
// + 3 is inside the buffer.
std::uint32_t ReadU32(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

std::uint16_t ReadU16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

WavLoadResult Fail(const std::string& label, const std::string& what) { return {nullptr, label + ": " + what}; }

}  // namespace

WavLoadResult DecodeWav(const std::string& bytes, const std::string& label, std::string clipName) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return Fail(label, "not a RIFF/WAVE file");

    struct Format {
        std::uint16_t tag, channels, bits;
        std::uint32_t rate;
    };
    std::optional<Format> format;
    std::optional<std::pair<std::size_t, std::size_t>> data;  // offset, size
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        std::size_t size = ReadU32(bytes, at + 4);
        std::size_t body = at + 8;
        // The loop condition keeps body within the buffer, so the subtraction cannot wrap, and no
        // sum with a huge size is formed before it is checked.
        if (size > bytes.size() - body) return Fail(label, fmt::format("chunk \"{}\" is truncated", id));
        if (id == "fmt ") {
            // The fields read below reach up to byte 15, the end of the bits per sample.
            if (size < 16) return Fail(label, "fmt chunk is too short");
            format = Format{ReadU16(bytes, body), ReadU16(bytes, body + 2), ReadU16(bytes, body + 14),
                            ReadU32(bytes, body + 4)};
            // WAVE_FORMAT_EXTENSIBLE keeps the real format in the first two bytes of its sub-format GUID.
            if (format->tag == kFormatExtensible && size >= 26) format->tag = ReadU16(bytes, body + 24);
        } else if (id == "data") {
            data = {body, size};
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!format) return Fail(label, "no fmt chunk");
    if (format->tag != kFormatPcm) return Fail(label, fmt::format("format tag {} is not PCM", format->tag));
    if (format->bits != 16) return Fail(label, fmt::format("{}-bit samples (only 16-bit PCM is read)", format->bits));
    if (format->channels != 1 && format->channels != 2)
        return Fail(label, fmt::format("{} channels (only mono and stereo are read)", format->channels));
    if (format->rate < 4000 || format->rate > 192000)
        return Fail(label, fmt::format("sample rate {} is out of range", format->rate));
    if (!data) return Fail(label, "no data chunk");

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(clipName);
    clip->sampleRate = static_cast<int>(format->rate);
    clip->channels = format->channels;
    std::size_t frameBytes = 2u * format->channels;
    // Dividing first drops an incomplete last frame: 10 stereo bytes give 10 / 4 = 2 frames, so 4
    // samples.
    std::size_t samples = data->second / frameBytes * format->channels;
    clip->samples.resize(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        auto value = static_cast<std::int16_t>(ReadU16(bytes, data->first + 2 * i));
        // Maps -32768 to exactly -1 and 32767 to just under 1.
        clip->samples[i] = static_cast<float>(value) / 32768.0f;
    }
    return {std::move(clip), {}};
}

WavLoadResult LoadWav(const std::filesystem::path& file, std::string clipName) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(file.string(), "cannot be read");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeWav(bytes, file.string(), std::move(clipName));
}

}  // namespace engine
