/*
 * Puts together the bytes of a WAV file in memory, field by field in little-endian order, and can
 * write them to disk. Tests pass the bytes straight to the decoder or save them with WriteFile
 * first.
 */
#pragma once
// Writes small 16-bit PCM WAV files for the loader's tests.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine::audio_test {

inline void PutU32(std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
inline void PutU16(std::string& b, std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>(v >> 8));
}

// `bits` and `tag` change only the header; the samples are written as 16-bit values whatever they
// say, which lets a test claim an unsupported format.
inline std::string WavBytes(const std::vector<std::int16_t>& samples, std::uint16_t channels, std::uint32_t rate,
                            std::uint16_t bits = 16, std::uint16_t tag = 1) {
    std::string data;
    for (std::int16_t s : samples) PutU16(data, static_cast<std::uint16_t>(s));
    std::string b = "RIFF";
    // Counts everything after this field: "WAVE", the fmt chunk, the padded LIST chunk and the
    // data chunk.
    PutU32(b, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + 6 + 8 + data.size()));
    b += "WAVE";
    b += "fmt ";
    PutU32(b, 16);
    PutU16(b, tag);
    PutU16(b, channels);
    PutU32(b, rate);
    PutU32(b, rate * channels * bits / 8);
    PutU16(b, static_cast<std::uint16_t>(channels * bits / 8));
    PutU16(b, bits);
    b += "LIST";  // an odd-sized chunk the reader must skip, padding included
    PutU32(b, 5);
    // The explicit length keeps the trailing zero byte, which is the padding.
    b += std::string("abcde\0", 6);
    b += "data";
    PutU32(b, static_cast<std::uint32_t>(data.size()));
    b += data;
    return b;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    // Binary mode stops newline translation from altering the bytes. The parent directory must
    // already exist.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace engine::audio_test
