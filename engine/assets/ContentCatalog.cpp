/*
 * Turns the catalogue's JSON into entries, labels and bundles, gathering problems instead of
 * stopping at the first. The sections are read in that order because labels are checked against
 * the entries, and bundles against both. An unsound entry or bundle is left out whole, while a
 * label keeps its valid keys. The lookups return pointers and references into the catalogue's own
 * storage, so they must not outlive it.
 */
#include "engine/assets/ContentCatalog.h"

#include "engine/assets/JsonFile.h"
#include "engine/assets/Sha256.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool EndsWith(std::string_view text, std::string_view suffix) {
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the suffix, and substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Names must match exactly, including case. On an unknown name the output is left as it was.
bool ParseKind(std::string_view name, ContentKind& out) {
    if (name == "scene") out = ContentKind::Scene;
    else if (name == "template") out = ContentKind::Template;
    else if (name == "asset") out = ContentKind::Asset;
    else return false;
    return true;
}

}  // namespace

std::string_view ContentKindName(ContentKind kind) {
    switch (kind) {
        case ContentKind::Scene: return "scene";
        case ContentKind::Template: return "template";
        case ContentKind::Asset: return "asset";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

// The comparison is case-sensitive, and a source with any other beginning is treated as a folder
// path.
bool RemoteBundle::IsUrl() const { return source.starts_with("http://") || source.starts_with("https://"); }

// The strict form: it reads the whole catalogue, then throws the first problem found and drops the
// rest. A returned catalogue therefore had no problems.
ContentCatalog ContentCatalog::Load(const std::filesystem::path& contentFolder) {
    std::vector<ContentError> errors;
    ContentCatalog catalog = Load(contentFolder, errors);
    if (!errors.empty()) throw errors.front();
    return catalog;
}

// The lenient form: it appends to the caller's list without clearing it and returns whatever was
// sound. A non-empty list can thus come with a catalogue that is usable in part.
ContentCatalog ContentCatalog::Load(const std::filesystem::path& contentFolder, std::vector<ContentError>& errors) {
    ContentCatalog catalog;
    catalog.contentFolder = contentFolder;
    auto problem = [&errors](const std::string& path, const std::string& field, const std::string& text) {
        errors.emplace_back(kFileName, path, field, text);
    };

    Json root;
    try {
        root = ReadJsonFile(contentFolder / kFileName, kFileName);
    } catch (const ContentError& e) {
        // The result has no entries but still knows its content folder.
        errors.push_back(e);
        return catalog;
    }
    if (!root.is_object()) {
        problem("", "", "expected an object with \"entries\", \"labels\" and \"bundles\"");
        return catalog;
    }
    // An unknown section is reported, yet the known ones are still read. Names beginning with "$"
    // are accepted and ignored here, and likewise among the fields of entries and bundles.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "entries" && it.key() != "labels" && it.key() != "bundles" && !it.key().starts_with("$"))
            problem("", it.key(), "unknown section");

    // ---- entries ----
    if (auto entries = root.find("entries"); entries != root.end()) {
        if (!entries->is_object()) problem("", "entries", "expected an object of key: {file, kind}");
        else
            for (auto it = entries->begin(); it != entries->end(); ++it) {
                const std::string path = "entries/" + it.key();
                const Json& node = it.value();
                if (it.key().empty()) {
                    problem("entries", "", "empty key");
                    continue;
                }
                if (!node.is_object()) {
                    problem(path, "", "expected an object with \"file\" and \"kind\"");
                    continue;
                }
                CatalogEntry entry;
                entry.key = it.key();
                // Stays true until a field fails. Checking goes on after a failure, so one load
                // reports all the problems of an entry before dropping it.
                bool sound = true;
                for (auto field = node.begin(); field != node.end(); ++field)
                    if (field.key() != "file" && field.key() != "kind" && field.key() != "size" && field.key() != "sha256" &&
                        !field.key().starts_with("$")) {
                        problem(path, field.key(), "unknown field");
                        sound = false;
                    }
                auto file = node.find("file");
                if (file == node.end() || !file->is_string()) {
                    problem(path, "file", "missing: expected a content-relative path");
                    sound = false;
                } else {
                    entry.file = file->get<std::string>();
                    // The path is later appended to content, source and cache folders, so it must
                    // not lead out of them.
                    if (!IsContainedRelativePath(entry.file) || !EndsWith(entry.file, ".json")) {
                        problem(path, "file", "\"" + entry.file + "\" is not a relative .json path inside the content");
                        sound = false;
                    }
                }
                auto kind = node.find("kind");
                // ParseKind comes last because it needs a string, and it fills in the entry's kind
                // as a side effect.
                if (kind == node.end() || !kind->is_string() || !ParseKind(kind->get<std::string>(), entry.kind)) {
                    problem(path, "kind", "expected \"scene\", \"template\" or \"asset\"");
                    sound = false;
                } else if (entry.kind == ContentKind::Scene && !EndsWith(entry.file, ".scene.json")) {
                    // A scene with no file field gets this message as well, since its path is
                    // still empty.
                    problem(path, "file", "a scene file must end in .scene.json");
                    sound = false;
                }
                // The size and the digest are optional at this point; the bundle section demands
                // them for the keys it contains. A negative number or one written with a fraction,
                // such as 12.0, is refused.
                if (auto size = node.find("size"); size != node.end()) {
                    if (!size->is_number_unsigned()) {
                        problem(path, "size", "expected the file's size in bytes (a whole number, 0 or more)");
                        sound = false;
                    } else {
                        entry.size = size->get<std::uint64_t>();
                    }
                }
                if (auto digest = node.find("sha256"); digest != node.end()) {
                    if (!digest->is_string() || !Sha256::IsHexDigest(digest->get<std::string>())) {
                        problem(path, "sha256", "expected the file's SHA-256 as 64 hex digits");
                        sound = false;
                    } else {
                        entry.sha256 = digest->get<std::string>();
                        // Downloads compare digests as plain text, so "AB12" has to be stored as
                        // "ab12". The unsigned parameter matters because tolower is undefined for
                        // negative values.
                        std::transform(entry.sha256.begin(), entry.sha256.end(), entry.sha256.begin(),
                                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                    }
                }
                if (!sound) continue;
                // The index stores positions, not pointers, because the vector may move its
                // elements as it grows. The size before the push is the new entry's position, and
                // the key must be read before the entry is moved away.
                catalog.entryIndex[entry.key] = catalog.entries.size();
                catalog.entries.push_back(std::move(entry));
            }
    }

    // ---- labels ----
    if (auto labels = root.find("labels"); labels != root.end()) {
        if (!labels->is_object()) problem("", "labels", "expected an object of label: [keys]");
        else
            for (auto it = labels->begin(); it != labels->end(); ++it) {
                const std::string& label = it.key();
                // Expand looks for a key first, so a label of the same name could not be reached
                // through it.
                if (catalog.Find(label)) {
                    problem("labels", label, "a label may not share its name with a key");
                    continue;
                }
                if (!it.value().is_array()) {
                    problem("labels", label, "expected an array of keys");
                    continue;
                }
                std::vector<std::string> keys;
                for (std::size_t i = 0; i < it.value().size(); ++i) {
                    const Json& key = it.value()[i];
                    // Names the position in the message: the second element of label "ui" is
                    // reported as "ui[1]".
                    const std::string field = label + "[" + std::to_string(i) + "]";
                    if (!key.is_string()) problem("labels", field, "expected a key (string)");
                    else if (!catalog.Find(key.get<std::string>()))
                        problem("labels", field, "unknown key \"" + key.get<std::string>() + "\"");
                    else keys.push_back(key.get<std::string>());
                }
                // Stored even when some elements were refused: ["a", 5, "zz"] with only "a" known
                // gives {"a"} and two problems. Every key kept here exists in the index, which the
                // bundle section relies on. A key listed twice stays twice.
                catalog.labels[label] = std::move(keys);
            }
    }

    // ---- bundles ----
    if (auto bundles = root.find("bundles"); bundles != root.end()) {
        if (!bundles->is_object()) problem("", "bundles", "expected an object of label: {source, startLevel}");
        else
            for (auto it = bundles->begin(); it != bundles->end(); ++it) {
                const std::string path = "bundles/" + it.key();
                const Json& node = it.value();
                // The bundle's content is its label's key list, so without a label there would be
                // nothing to download.
                if (!catalog.HasLabel(it.key())) {
                    problem(path, "", "a bundle must be a label of the catalogue");
                    continue;
                }
                if (!node.is_object()) {
                    problem(path, "", "expected an object with \"source\"");
                    continue;
                }
                RemoteBundle bundle;
                bundle.label = it.key();
                bool sound = true;
                for (auto field = node.begin(); field != node.end(); ++field) {
                    const std::string& name = field.key();
                    const Json& value = field.value();
                    if (name == "source") {
                        if (!value.is_string() || value.get<std::string>().empty()) {
                            problem(path, name, "expected a folder or an http(s) URL");
                            sound = false;
                        } else {
                            bundle.source = value.get<std::string>();
                        }
                    } else if (name == "startLevel") {
                        if (!value.is_number_integer()) {
                            problem(path, name, "expected an integer");
                            sound = false;
                        } else {
                            bundle.startLevel = value.get<int>();
                        }
                    } else if (name == "version") {
                        // Optional text that is written into the marker of a downloaded copy and
                        // compared with it later, so changing it makes that copy outdated.
                        if (!value.is_string()) {
                            problem(path, name, "expected a string");
                            sound = false;
                        } else {
                            bundle.version = value.get<std::string>();
                        }
                    } else if (!name.starts_with("$")) {
                        problem(path, name, "unknown field");
                        sound = false;
                    }
                }
                if (bundle.source.empty()) {
                    // An invalid source was reported above and is empty here too, so this message
                    // is held back once a problem with the bundle is known.
                    if (sound) problem(path, "source", "missing: expected a folder or an http(s) URL");
                    continue;
                }
                if (!sound) continue;
                bundle.keys = catalog.LabelKeys(bundle.label);
                // A key belongs to one bundle at most. If two bundles list "theme", the one
                // accepted first keeps it and the later one is dropped whole. Entries are not
                // marked yet, so a key repeated within one label does not clash with itself.
                for (const std::string& key : bundle.keys) {
                    CatalogEntry& entry = catalog.entries[catalog.entryIndex.find(key)->second];
                    if (!entry.bundle.empty()) {
                        problem(path, "", "key \"" + key + "\" is already in bundle \"" + entry.bundle + "\"");
                        sound = false;
                    }
                }
                // Downloaded files are only kept when they match what was published.
                for (const std::string& key : bundle.keys) {
                    const CatalogEntry& entry = catalog.entries[catalog.entryIndex.find(key)->second];
                    // The problem is filed under the entry, where the field has to be added, and
                    // the text names the bundle that requires it.
                    const std::string why = "missing: \"" + key + "\" is in bundle \"" + bundle.label +
                                            "\", whose files are checked against their size and SHA-256";
                    if (!entry.size) {
                        problem("entries/" + key, "size", why);
                        sound = false;
                    }
                    if (entry.sha256.empty()) {
                        problem("entries/" + key, "sha256", why);
                        sound = false;
                    }
                }
                if (!sound) continue;
                // Done only after the checks have passed, so a refused bundle leaves its entries
                // unmarked and BundleOfKey does not point to it.
                for (const std::string& key : bundle.keys) catalog.entries[catalog.entryIndex.find(key)->second].bundle = bundle.label;
                catalog.bundles.push_back(std::move(bundle));
            }
    }
    return catalog;
}

const CatalogEntry* ContentCatalog::Find(std::string_view key) const {
    auto it = entryIndex.find(key);
    return it == entryIndex.end() ? nullptr : &entries[it->second];
}

bool ContentCatalog::HasLabel(std::string_view label) const { return labels.find(label) != labels.end(); }

// An unknown label gives a shared empty list, which looks the same as a label without keys;
// HasLabel tells the two apart. The static list keeps the returned reference valid.
const std::vector<std::string>& ContentCatalog::LabelKeys(std::string_view label) const {
    static const std::vector<std::string> none;
    auto it = labels.find(label);
    return it == labels.end() ? none : it->second;
}

// A key gives itself as a list of one, a label gives its keys, and an unknown name gives an empty
// list with no error.
std::vector<std::string> ContentCatalog::Expand(std::string_view keyOrLabel) const {
    if (Find(keyOrLabel)) return {std::string(keyOrLabel)};
    return LabelKeys(keyOrLabel);
}

const RemoteBundle* ContentCatalog::Bundle(std::string_view label) const {
    for (const RemoteBundle& b : bundles)
        if (b.label == label) return &b;
    return nullptr;
}

// Null covers both an unknown key and a key that belongs to no bundle; callers that must tell them
// apart need Find.
const RemoteBundle* ContentCatalog::BundleOfKey(std::string_view key) const {
    const CatalogEntry* entry = Find(key);
    return entry && !entry->bundle.empty() ? Bundle(entry->bundle) : nullptr;
}

}  // namespace engine
