/*
 * Holds the one current store as a raw, non-owning pointer and lends it out by reference. While
 * none is set, Store() answers with an in-memory fallback; values written there are not copied
 * over when SetStore() later names another store.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {
namespace {

// Plain globals: a store destroyed during exit may still detach itself safely.
PreferenceStore* g_current = nullptr;
bool g_warned = false;

MemoryPreferenceStore& Fallback() {
    static MemoryPreferenceStore store;
    return store;
}

const StaticResetRegistration g_reset{"engine::PlayerPrefs", [] {
                                          g_current = nullptr;
                                          g_warned = false;
                                          Fallback().DeleteAll();
                                      }};

}  // namespace

void PlayerPrefs::SetStore(PreferenceStore* store) { g_current = store; }

PreferenceStore& PlayerPrefs::Store() {
    if (g_current != nullptr) return *g_current;
    if (!g_warned) {
        g_warned = true;
        log::Warning("PlayerPrefs used before a store was set; using an in-memory store, nothing will be saved");
    }
    return Fallback();
}

bool PlayerPrefs::HasStore() { return g_current != nullptr; }

void PlayerPrefs::Detach(const PreferenceStore* store) {
    // A store that is no longer current must not unset its replacement: with B set after A,
    // destroying A leaves B in place.
    if (g_current == store) g_current = nullptr;
}

}  // namespace engine
