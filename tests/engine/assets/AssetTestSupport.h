#pragma once
// Shared by the asset tests: a throw-away content folder per test, a world with an asset system over
// it, and a few component and data asset types that note their hooks in a journal.
#include "engine/assets/AssetReference.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace assets_test {

using engine::AssetSystem;
using engine::Component;
using engine::DataAsset;
using engine::Ref;
using engine::SceneObject;
using engine::TypeBuilder;
using engine::World;

inline std::vector<std::string>* g_journal = nullptr;
inline void Note(const std::string& line) {
    if (g_journal) g_journal->push_back(line);
}

class WeaponStats : public DataAsset {
    DORVANE_OBJECT(WeaponStats, DataAsset)
public:
    int m_Damage = 1;
    Ref<WeaponStats> m_Upgrade;
    engine::AssetReference m_Model;
    static void Reflect(TypeBuilder<WeaponStats>& t) {
        t.Field("m_Damage", &WeaponStats::m_Damage).Field("m_Upgrade", &WeaponStats::m_Upgrade).Field("m_Model", &WeaponStats::m_Model);
    }
    void OnEnable() override { Note(Name() + ".OnEnable"); }
    void OnDisable() override { Note(Name() + ".OnDisable"); }
};

class Health : public Component {
    DORVANE_OBJECT(Health, Component)
public:
    int m_Max = 100;
    float m_Armor = 0.0f;
    Ref<WeaponStats> m_Weapon;
    static void Reflect(TypeBuilder<Health>& t) {
        t.Field("m_Max", &Health::m_Max).Field("m_Armor", &Health::m_Armor).Field("m_Weapon", &Health::m_Weapon);
    }
};

// Notes its hooks and, at Awake, whether its references were already resolved.
class Journal : public Component {
    DORVANE_OBJECT(Journal, Component)
public:
    std::string m_Label;
    Ref<SceneObject> m_Target;
    Ref<Health> m_Health;
    std::vector<Ref<Journal>> m_Others;
    static void Reflect(TypeBuilder<Journal>& t) {
        t.Field("m_Label", &Journal::m_Label)
            .Field("m_Target", &Journal::m_Target)
            .Field("m_Health", &Journal::m_Health)
            .Field("m_Others", &Journal::m_Others);
    }
    void Awake() override {
        Note(Name() + ".Awake");
        if (m_Target) Note(Name() + " sees " + m_Target->Name());
        if (m_Health) Note(Name() + " sees health " + std::to_string(m_Health->m_Max));
    }
    void OnEnable() override { Note(Name() + ".OnEnable"); }
    void OnDestroy() override { Note(Name() + ".OnDestroy"); }
};

inline void RegisterTypes() {
    (void)engine::TypeOf<WeaponStats>();
    (void)engine::TypeOf<Health>();
    (void)engine::TypeOf<Journal>();
}

class AssetTest : public ::testing::Test {
protected:
    AssetTest();
    ~AssetTest() override;

    // Writes a content file (relative to the content folder).
    void Write(const std::string& relative, const std::string& text);
    // The asset system over the content written so far (created on first use).
    AssetSystem& Assets();
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) world.Frame(1.0 / 60.0);
    }
    std::size_t ObjectCount() const;

    std::filesystem::path folder;   // this test's scratch folder
    std::filesystem::path content;  // folder/content
    engine::AssetSettings settings;
    std::vector<std::string> journal;
    World world;

private:
    AssetSystem* system = nullptr;
};

}  // namespace assets_test
