#pragma once
// Whether this program is a development build: only then do the debug console, its unlock, the debug page
// and the debug currency button exist. Release builds compile them out (the types stay, doing nothing,
// so the same content loads in both).
#ifndef DORVANE_DEVELOPMENT_BUILD
#error "DORVANE_DEVELOPMENT_BUILD must be defined (0 or 1) by the build"
#endif

namespace Dorvane::Debugging {

inline constexpr bool kDevelopmentBuild = DORVANE_DEVELOPMENT_BUILD != 0;

}  // namespace Dorvane::Debugging
