// JsonHelper, as saved progress uses it: any text reads to what could be read, never an exception,
// and what it reads writes back to text that reads the same.
#include "framework/JsonHelper.h"
#include "fuzz/FuzzSupport.h"

namespace {

template <typename T>
void RoundTrip(std::string_view text) {
    using KorvaKit::Utilities::JsonHelper;
    const std::vector<T> read = JsonHelper::FromJson<T>(text, "fuzz");
    const std::string written = JsonHelper::ToJson(read);
    if (JsonHelper::FromJson<T>(written, "fuzz") != read) dorvane_fuzz::Broken("a written array reads back different: " + written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (dorvane_fuzz::QuietLogs(), true);
    (void)quiet;
    if (size == 0) return 0;
    const std::string_view text = dorvane_fuzz::AsText(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0: RoundTrip<std::string>(text); break;
        case 1: RoundTrip<int>(text); break;
        default: RoundTrip<bool>(text); break;
    }
    return 0;
}
