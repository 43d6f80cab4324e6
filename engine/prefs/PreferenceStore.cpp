/*
 * Unhooks a dying store from PlayerPrefs, comparing its address only.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/prefs/PlayerPrefs.h"

namespace engine {

PreferenceStore::~PreferenceStore() { PlayerPrefs::Detach(this); }

}  // namespace engine
