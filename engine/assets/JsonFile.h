#pragma once
// Reading content files: any failure (missing, unreadable, too large, not JSON) is a ContentError that
// names the file.
#include "engine/reflect/ContentError.h"
#include "engine/reflect/TypeInfo.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Content files above this size are refused rather than read into memory.
inline constexpr std::size_t kMaxContentFileBytes = 64u * 1024u * 1024u;

Json ReadJsonFile(const std::filesystem::path& path, const std::string& displayName);

// `path` relative to `base` when it lies inside it (the form errors show), otherwise as given.
std::string DisplayPath(const std::filesystem::path& path, const std::filesystem::path& base);

// True for a relative path that stays inside its base: no "..", no root, no empty name.
bool IsContainedRelativePath(const std::string& path);

}  // namespace engine
