/*
 * Turns a JSON description of clips, groups and playlists into a SoundGroupLibrary, then answers
 * lookups by name. Parse reads the three arrays in that order, since groups look up clips and
 * playlists look up both, and a shared FieldReader gathers errors with the path of the bad field.
 * A bad field yields its fallback so that reading goes on and one load can report many mistakes,
 * but a single error leaves the result without a library. Clips come from WAV files through
 * LoadWav or from GenerateTone at the library's sample rate.
 */
#include "engine/audio/SoundGroupLibrary.h"

#include "engine/audio/WavFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>

namespace engine {
namespace {

using Json = nlohmann::json;

// Reads fields with their path, collecting one error per bad field instead of stopping at the first.
class FieldReader {
public:
    // Keeps references, so the label and the error list must outlive the reader.
    FieldReader(const std::string& label, std::vector<std::string>& errors) : m_label(label), m_errors(errors) {}

    void Error(const std::string& path, const std::string& what) {
        m_errors.push_back(fmt::format("{}: {}: {}", m_label, path, what));
    }

    bool IsObject(const Json& value, const std::string& path) {
        if (value.is_object()) return true;
        Error(path, fmt::format("expected an object, found {}", value.type_name()));
        return false;
    }

    // Unknown fields are errors: a typo must not silently fall back to a default.
    void OnlyFields(const Json& object, const std::string& path, std::initializer_list<const char*> allowed) {
        for (const auto& [key, value] : object.items()) {
            bool known = false;
            for (const char* name : allowed) known = known || key == name;
            if (!known) Error(Join(path, key), "unknown field");
        }
    }

    // An absent field gives the fallback silently, while a wrong type or a value outside the
    // inclusive range also records an error. The fallback itself is not range-checked, which lets
    // a caller pass one outside the range to mark absence.
    float Number(const Json& object, const std::string& path, const char* key, float fallback, float min, float max) {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_number()) {
            Error(Join(path, key), fmt::format("expected a number, found {}", it->type_name()));
            return fallback;
        }
        double value = it->get<double>();
        // Written as a negated test so that NaN, which fails both comparisons, is refused too.
        if (!(value >= min && value <= max)) {
            Error(Join(path, key), fmt::format("{} is outside [{}, {}]", value, min, max));
            return fallback;
        }
        return static_cast<float>(value);
    }

    int Integer(const Json& object, const std::string& path, const char* key, int fallback, int min, int max) {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        // A number written as 2.0 parses as floating point and is refused here, though its value
        // is whole.
        if (!it->is_number_integer()) {
            Error(Join(path, key), fmt::format("expected an integer, found {}", it->type_name()));
            return fallback;
        }
        // Compared as long long before narrowing, so a value such as 4294967297 is refused and not
        // cut down to 1.
        auto value = it->get<long long>();
        if (value < min || value > max) {
            Error(Join(path, key), fmt::format("{} is outside [{}, {}]", value, min, max));
            return fallback;
        }
        return static_cast<int>(value);
    }

    bool Bool(const Json& object, const std::string& path, const char* key, bool fallback) {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_boolean()) {
            Error(Join(path, key), fmt::format("expected true or false, found {}", it->type_name()));
            return fallback;
        }
        return it->get<bool>();
    }

    // Returns nullopt for an absent, empty or non-string value; the last two record an error even
    // when the field is optional. Callers need only pick a fallback or skip the entry.
    std::optional<std::string> String(const Json& object, const std::string& path, const char* key, bool required) {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Error(Join(path, key), "missing");
            return std::nullopt;
        }
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            Error(Join(path, key), it->is_string() ? "must not be empty" : fmt::format("expected a string, found {}", it->type_name()));
            return std::nullopt;
        }
        return it->get<std::string>();
    }

    // An absent field gives the fallback without an error. The names gathered while searching
    // serve just the error text: a retrigger of "loud" is reported as not one of stopOldest,
    // ignore.
    template <typename E>
    E Choice(const Json& object, const std::string& path, const char* key, E fallback,
             std::initializer_list<std::pair<const char*, E>> choices) {
        auto text = String(object, path, key, false);
        if (!text) return fallback;
        std::string names;
        for (const auto& [name, value] : choices) {
            if (*text == name) return value;
            names += names.empty() ? name : fmt::format(", {}", name);
        }
        Error(Join(path, key), fmt::format("\"{}\" is not one of {}", *text, names));
        return fallback;
    }

    // Arrays that may be absent; anything else is an error.
    const Json* Array(const Json& object, const std::string& path, const char* key, bool required) {
        // nullptr covers both absent and wrong type, with any error already recorded, so callers
        // can simply stop. The pointer aims into the parsed document and holds while that document
        // lives unchanged.
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Error(Join(path, key), "missing");
            return nullptr;
        }
        if (!it->is_array()) {
            Error(Join(path, key), fmt::format("expected an array, found {}", it->type_name()));
            return nullptr;
        }
        return &*it;
    }

    // An empty path is the top level: joining it with "clips" gives clips, while clips[0] and
    // "tone" give clips[0].tone.
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }
    static std::string Index(const std::string& path, std::size_t i) { return fmt::format("{}[{}]", path, i); }

private:
    const std::string& m_label;
    std::vector<std::string>& m_errors;
};

constexpr float kMaxToneSeconds = 60.0f;

// Returns null when there is no usable source. A tone with bad fields still returns a clip built
// from fallbacks: the recorded error already rules out the library, and having the clip keeps
// groups that use it from also reporting it as unknown.
std::shared_ptr<const AudioClip> ReadClip(FieldReader& r, const Json& entry, const std::string& path,
                                          const std::string& name, int sampleRate,
                                          const std::filesystem::path& baseDirectory) {
    r.OnlyFields(entry, path, {"name", "tone", "file"});
    bool hasTone = entry.contains("tone");
    bool hasFile = entry.contains("file");
    // Equal flags mean both or neither. Past this test, having no file means that the tone is
    // present, which the const lookup entry["tone"] below requires.
    if (hasTone == hasFile) {
        r.Error(path, "needs exactly one of \"tone\" or \"file\"");
        return nullptr;
    }
    if (hasFile) {
        auto file = r.String(entry, path, "file", true);
        if (!file) return nullptr;
        // An absolute path in the field replaces baseDirectory, as operator/ does for paths. The
        // clip keeps the WAV's own rate, not sampleRate.
        WavLoadResult wav = LoadWav(baseDirectory / *file, name);
        if (!wav) {
            r.Error(FieldReader::Join(path, "file"), wav.error);
            return nullptr;
        }
        return wav.clip;
    }
    std::string tonePath = FieldReader::Join(path, "tone");
    const Json& toneJson = entry["tone"];
    if (!r.IsObject(toneJson, tonePath)) return nullptr;
    r.OnlyFields(toneJson, tonePath, {"frequency", "endFrequency", "duration", "waveform", "volume", "fade"});
    // Half the sample rate is the highest frequency it can carry: 24000 at 48000.
    const float nyquist = static_cast<float>(sampleRate) / 2.0f;
    ToneSpec tone;
    // Number takes an absent field as its fallback without complaint, so the two required fields
    // are checked here first.
    if (!toneJson.contains("frequency")) r.Error(FieldReader::Join(tonePath, "frequency"), "missing");
    if (!toneJson.contains("duration")) r.Error(FieldReader::Join(tonePath, "duration"), "missing");
    tone.frequency = r.Number(toneJson, tonePath, "frequency", tone.frequency, 1.0f, nyquist);
    // The fallback 0 lies below the accepted minimum of 1, so it can only mean that endFrequency
    // was absent or refused.
    tone.endFrequency = r.Number(toneJson, tonePath, "endFrequency", 0.0f, 1.0f, nyquist);
    tone.duration = r.Number(toneJson, tonePath, "duration", tone.duration, 0.001f, kMaxToneSeconds);
    tone.volume = r.Number(toneJson, tonePath, "volume", tone.volume, 0.0f, 1.0f);
    tone.fade = r.Number(toneJson, tonePath, "fade", tone.fade, 0.0f, kMaxToneSeconds);
    tone.waveform = r.Choice(toneJson, tonePath, "waveform", Waveform::Sine,
                             {{"sine", Waveform::Sine},
                              {"square", Waveform::Square},
                              {"triangle", Waveform::Triangle},
                              {"saw", Waveform::Saw},
                              {"noise", Waveform::Noise}});
    return GenerateTone(name, tone, sampleRate);
}

// Goes on past bad fields so that later ones are still checked. The clips must already be in the
// library, because variations are bound to them here.
void ReadGroup(FieldReader& r, const Json& entry, const std::string& path, const std::string& name,
               const SoundGroupLibrary& library, SoundGroup& group) {
    r.OnlyFields(entry, path, {"name", "volume", "voices", "retrigger", "variationMode", "loop", "variations"});
    group.m_Name = name;
    group.m_Volume = r.Number(entry, path, "volume", 1.0f, 0.0f, 4.0f);
    group.m_Voices = r.Integer(entry, path, "voices", 0, 0, 256);
    group.m_Retrigger = r.Choice(entry, path, "retrigger", Retrigger::StopOldest,
                                 {{"stopOldest", Retrigger::StopOldest}, {"ignore", Retrigger::Ignore}});
    group.m_VariationMode = r.Choice(entry, path, "variationMode", VariationMode::Random,
                                     {{"random", VariationMode::Random}, {"sequence", VariationMode::Sequence}});
    group.m_Loop = r.Bool(entry, path, "loop", false);
    const Json* variations = r.Array(entry, path, "variations", true);
    if (variations == nullptr) return;
    if (variations->empty()) r.Error(FieldReader::Join(path, "variations"), "needs at least one variation");
    std::set<std::string> names;
    for (std::size_t i = 0; i < variations->size(); ++i) {
        std::string vPath = FieldReader::Index(FieldReader::Join(path, "variations"), i);
        const Json& v = (*variations)[i];
        if (!r.IsObject(v, vPath)) continue;
        r.OnlyFields(v, vPath, {"name", "clip", "volume", "pitch", "randomPitch"});
        SoundVariation variation;
        auto clip = r.String(v, vPath, "clip", true);
        if (clip) {
            // Shares ownership, so the variation keeps its clip alive even if the library's entry
            // is replaced.
            variation.m_Clip = library.ClipPointer(*clip);
            if (!variation.m_Clip) r.Error(FieldReader::Join(vPath, "clip"), fmt::format("unknown clip \"{}\"", *clip));
        }
        // An unnamed variation takes its clip's name, so two unnamed ones playing "click" count as
        // duplicates. FindVariation returns the first match, which would leave the second out of
        // reach by name.
        variation.m_Name = r.String(v, vPath, "name", false).value_or(clip.value_or(""));
        if (!variation.m_Name.empty() && !names.insert(variation.m_Name).second)
            r.Error(FieldReader::Join(vPath, "name"), fmt::format("duplicate variation \"{}\"", variation.m_Name));
        variation.m_Volume = r.Number(v, vPath, "volume", 1.0f, 0.0f, 4.0f);
        variation.m_Pitch = r.Number(v, vPath, "pitch", 1.0f, 0.01f, 8.0f);
        if (const Json* range = r.Array(v, vPath, "randomPitch", false)) {
            std::string rPath = FieldReader::Join(vPath, "randomPitch");
            if (range->size() != 2 || !(*range)[0].is_number() || !(*range)[1].is_number()) {
                r.Error(rPath, "expected [min, max]");
            } else {
                float lo = (*range)[0].get<float>();
                float hi = (*range)[1].get<float>();
                // The offsets are added to the pitch: at pitch 1, [-0.05, 0.05] spans 0.95 to
                // 1.05, while at pitch 0.5 a low end of -0.5 reaches 0 and is refused.
                if (!(lo <= hi) || variation.m_Pitch + lo <= 0.0f || hi > 8.0f)
                    r.Error(rPath, fmt::format("[{}, {}] must have min <= max and keep the pitch above 0", lo, hi));
                else {
                    variation.m_RandomPitchMin = lo;
                    variation.m_RandomPitchMax = hi;
                }
            }
        }
        group.m_Variations.push_back(std::move(variation));
    }
}

// Needs the clips and groups loaded first, because it looks up the names that songs refer to. The
// songs store those names and not pointers, so the lookups here serve only to report unknown ones.
void ReadPlaylist(FieldReader& r, const Json& entry, const std::string& path, const std::string& name,
                  const SoundGroupLibrary& library, Playlist& playlist) {
    r.OnlyFields(entry, path, {"name", "loop", "crossfade", "songs"});
    playlist.m_Name = name;
    playlist.m_Loop = r.Bool(entry, path, "loop", true);
    playlist.m_Crossfade = r.Number(entry, path, "crossfade", 0.0f, 0.0f, 60.0f);
    const Json* songs = r.Array(entry, path, "songs", true);
    if (songs == nullptr) return;
    if (songs->empty()) r.Error(FieldReader::Join(path, "songs"), "needs at least one song");
    for (std::size_t i = 0; i < songs->size(); ++i) {
        std::string sPath = FieldReader::Index(FieldReader::Join(path, "songs"), i);
        const Json& s = (*songs)[i];
        PlaylistSong song;
        if (s.is_string()) {
            song.m_Clip = s.get<std::string>();
        } else if (r.IsObject(s, sPath)) {
            r.OnlyFields(s, sPath, {"clip", "group", "volume"});
            song.m_Clip = r.String(s, sPath, "clip", false).value_or("");
            song.m_Group = r.String(s, sPath, "group", false).value_or("");
            song.m_Volume = r.Number(s, sPath, "volume", 1.0f, 0.0f, 4.0f);
            // Equal emptiness means both or neither. A field refused by String also counts as
            // empty here, so a lone clip given as a number yields two errors.
            if (song.m_Clip.empty() == song.m_Group.empty()) {
                r.Error(sPath, "needs exactly one of \"clip\" or \"group\"");
                continue;
            }
        } else {
            continue;
        }
        // For a plain string the entry itself is the bad field, as in playlists[0].songs[1]; for
        // an object the path goes on to its clip field.
        if (!song.m_Clip.empty() && library.FindClip(song.m_Clip) == nullptr)
            r.Error(s.is_string() ? sPath : FieldReader::Join(sPath, "clip"), fmt::format("unknown clip \"{}\"", song.m_Clip));
        if (!song.m_Group.empty() && library.FindGroup(song.m_Group) == nullptr)
            r.Error(FieldReader::Join(sPath, "group"), fmt::format("unknown group \"{}\"", song.m_Group));
        playlist.m_Songs.push_back(std::move(song));
    }
}

// Walks one of the top-level arrays, checking each entry's name once and for duplicates.
template <typename Visit>
void EachNamed(FieldReader& r, const Json& root, const char* key, Visit visit) {
    const Json* list = r.Array(root, "", key, false);
    if (list == nullptr) return;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        std::string path = FieldReader::Index(key, i);
        const Json& entry = (*list)[i];
        if (!r.IsObject(entry, path)) continue;
        auto name = r.String(entry, path, "name", true);
        if (!name) continue;
        // The first entry of a name wins; a repeat is reported and not visited, since the Add
        // methods would otherwise replace the first.
        if (!seen.insert(*name).second) {
            r.Error(FieldReader::Join(path, "name"), fmt::format("duplicate name \"{}\"", *name));
            continue;
        }
        visit(entry, path, *name);
    }
}

}  // namespace

SoundLibraryLoadResult SoundGroupLibrary::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {nullptr, {file.string() + ": cannot be read"}};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(text, file.string(), file.parent_path());
}

SoundLibraryLoadResult SoundGroupLibrary::Parse(std::string_view jsonText, const std::string& label,
                                                const std::filesystem::path& baseDirectory) {
    SoundLibraryLoadResult result;
    Json root;
    try {
        root = Json::parse(jsonText);
    } catch (const Json::parse_error& e) {
        result.errors.push_back(fmt::format("{}: not valid JSON ({})", label, e.what()));
        return result;
    }
    // The reader writes straight into result.errors, so the check at the end sees whatever the
    // steps below report.
    FieldReader r(label, result.errors);
    if (!r.IsObject(root, "(top level)")) return result;
    r.OnlyFields(root, "", {"sampleRate", "clips", "groups", "playlists"});

    auto library = std::make_shared<SoundGroupLibrary>();
    // Read before the clips, because tones are generated at this rate.
    library->m_sampleRate = r.Integer(root, "", "sampleRate", 48000, 8000, 192000);
    EachNamed(r, root, "clips", [&](const Json& entry, const std::string& path, const std::string& name) {
        if (auto clip = ReadClip(r, entry, path, name, library->m_sampleRate, baseDirectory)) library->AddClip(clip);
    });
    EachNamed(r, root, "groups", [&](const Json& entry, const std::string& path, const std::string& name) {
        SoundGroup group;
        ReadGroup(r, entry, path, name, *library, group);
        library->AddGroup(std::move(group));
    });
    EachNamed(r, root, "playlists", [&](const Json& entry, const std::string& path, const std::string& name) {
        Playlist playlist;
        ReadPlaylist(r, entry, path, name, *library, playlist);
        library->AddPlaylist(std::move(playlist));
    });
    if (result.errors.empty()) result.library = std::move(library);
    return result;
}

void SoundGroupLibrary::AddClip(std::shared_ptr<const AudioClip> clip) {
    // A null clip is ignored. std::move is only a cast, so clip->name is still readable for the
    // key; the pointer is handed over in the assignment itself, which comes after.
    if (clip) m_clips[clip->name] = std::move(clip);
}

void SoundGroupLibrary::AddGroup(SoundGroup group) {
    // Copied first, because make_unique moves the group, name included, before the map key is
    // evaluated. Replacing a name destroys the former SoundGroup, so pointers that FindGroup gave
    // for it end there.
    std::string name = group.m_Name;
    m_groups[name] = std::make_unique<SoundGroup>(std::move(group));
}

void SoundGroupLibrary::AddPlaylist(Playlist playlist) {
    std::string name = playlist.m_Name;
    // Assigns into an existing entry, so a pointer from FindPlaylist stays valid but then shows
    // the new content.
    m_playlists[name] = std::move(playlist);
}

// The temporary shared_ptr goes at once; the raw pointer holds only as long as the library or
// another owner keeps the clip.
const AudioClip* SoundGroupLibrary::FindClip(std::string_view name) const { return ClipPointer(name).get(); }

std::shared_ptr<const AudioClip> SoundGroupLibrary::ClipPointer(std::string_view name) const {
    auto it = m_clips.find(name);
    return it == m_clips.end() ? nullptr : it->second;
}

const SoundGroup* SoundGroupLibrary::FindGroup(std::string_view name) const {
    auto it = m_groups.find(name);
    return it == m_groups.end() ? nullptr : it->second.get();
}

const Playlist* SoundGroupLibrary::FindPlaylist(std::string_view name) const {
    auto it = m_playlists.find(name);
    return it == m_playlists.end() ? nullptr : &it->second;
}

// Names come out sorted, as the map keeps its keys in order.
std::vector<std::string> SoundGroupLibrary::GroupNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_groups) names.push_back(entry.first);
    return names;
}

}  // namespace engine
