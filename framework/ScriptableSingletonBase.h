#pragma once
// Base of the data assets that have one shared instance (level manager, weapon inventory, currencies...).
// T is the deriving class itself. Each derived asset calls InitializeSingletonRuntime(this) from its
// OnEnable, which runs when the asset is loaded; the asset loaded last is the Instance. Instance is
// cleared when that asset goes away and by the engine's static reset, so it never dangles.
//
//   class LevelManager : public KorvaKit::Utilities::ScriptableSingletonBase<LevelManager> {
//       DORVANE_OBJECT(LevelManager, KorvaKit::Utilities::ScriptableSingletonBase<LevelManager>)
//   public:
//       void OnEnable() override { InitializeSingletonRuntime(this); ... }
//   };
#include "engine/assets/DataAsset.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"

#include <string>
#include <typeinfo>

namespace KorvaKit::Utilities {

template <typename T>
class ScriptableSingletonBase : public engine::DataAsset {
public:
    using ReflectBase = engine::DataAsset;
    // Its own registry name; the one inherited from DataAsset would clash.
    static inline const std::string kTypeName = engine::detail::DemangledName(typeid(ScriptableSingletonBase).name());
    const engine::TypeInfo& GetType() const override { return engine::TypeOf<ScriptableSingletonBase>(); }

    // The asset most recently registered for T; null until one is.
    static inline T* Instance = nullptr;

    ~ScriptableSingletonBase() override {
        if (registered == this) Clear();
    }

    // Editor convenience (select the asset); nothing to do in the game.
    static void SelectAsset() {}

    // Derived assets that override OnDisable call this too.
    void OnDisable() override {
        if (registered == this) Clear();
    }

protected:
    ScriptableSingletonBase() = default;

    static void InitializeSingletonRuntime(T* current) {
        Instance = current;
        registered = current;
        engine::RegisterStaticReset("KorvaKit.ScriptableSingleton." + engine::TypeOf<T>().Name(), [] { Clear(); });
        engine::log::Info("Singleton Initialized : {} at Runtime", engine::TypeOf<T>().Name());
    }

private:
    static void Clear() {
        Instance = nullptr;
        registered = nullptr;
    }
    // The same asset seen as this base, so the destructor can compare without touching the derived part.
    static inline ScriptableSingletonBase* registered = nullptr;
};

}  // namespace KorvaKit::Utilities
