#pragma once
// SHA-256 (FIPS 180-4), enough to check downloaded files against the digests the catalogue lists.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
public:
    Sha256();
    void Update(const void* data, std::size_t size);
    void Update(std::string_view text) { Update(text.data(), text.size()); }
    // Lower-case hex of the digest; the hasher is spent afterwards.
    std::string FinishHex();

    static std::string Hex(std::string_view data);
    // 64 hex digits, any case.
    static bool IsHexDigest(std::string_view text);

private:
    void Block(const std::uint8_t* block);

    std::array<std::uint32_t, 8> h{};
    std::array<std::uint8_t, 64> buffer{};
    std::size_t buffered = 0;
    std::uint64_t length = 0;
};

}  // namespace engine
