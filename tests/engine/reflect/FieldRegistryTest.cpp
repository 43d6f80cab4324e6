/*
 * Reads, writes and copies objects through their reflected type descriptions and checks that own,
 * inherited and nested fields all take part. Weapon derives from Item and holds a list of Stats,
 * so one call on its type has to reach the base class's fields and go down into the list elements.
 * Good input is checked by the resulting members, bad input by the file, object path and field
 * that the ContentError carries. The enum names must be registered before a test reads or writes
 * m_Class by name.
 */
#include "engine/reflect/Reflect.h"

#include <gtest/gtest.h>

namespace {

enum class WeaponClass { Pistol = 0, Rifle = 1, Sniper = 2, Special = 3 };

// The member order matters beyond reflection: tests build tiers by position, so {12.5f, 300} means
// damage first, then rounds per minute.
struct Stats {
    float m_Damage = 10.0f;
    int m_RoundsPerMinute = 600;
    static void Reflect(engine::TypeBuilder<Stats>& t) {
        t.Field("m_Damage", &Stats::m_Damage).Field("m_RoundsPerMinute", &Stats::m_RoundsPerMinute);
    }
};

class Item : public engine::Object {
    DORVANE_OBJECT(Item, engine::Object)
public:
    std::string m_Name = "none";
    static void Reflect(engine::TypeBuilder<Item>& t) { t.Field("m_Name", &Item::m_Name); }
};

class Weapon : public Item {
    DORVANE_OBJECT(Weapon, Item)
public:
    WeaponClass m_Class = WeaponClass::Pistol;
    std::vector<Stats> m_Tiers;
    engine::Color m_Tint;
    engine::Vec3 m_Offset{0.0f};
    static void Reflect(engine::TypeBuilder<Weapon>& t) {
        t.Field("m_Class", &Weapon::m_Class).Field("m_Tiers", &Weapon::m_Tiers).Field("m_Tint", &Weapon::m_Tint);
        t.Field("m_Offset", &Weapon::m_Offset);
    }
};

// Runs during static initialisation, through the global declared with it, so the enum names are
// there before the first test.
struct Registration {
    Registration() {
        engine::RegisterEnum<WeaponClass>({{"Pistol", 0}, {"Rifle", 1}, {"Sniper", 2}, {"Special", 3}});
        (void)engine::TypeOf<Weapon>();
    }
} g_registration;

// Reads json into a throwaway Weapon and hands the thrown error back by value, so the caller can
// check its parts outside the try block.
engine::ContentError ReadExpectingError(const engine::Json& json) {
    Weapon w;
    engine::LoadContext ctx("content/assets/weapons/ak.json", nullptr);
    ctx.PushPath("AK-47");
    try {
        w.GetType().ReadFields(&w, json, ctx);
    } catch (const engine::ContentError& e) {
        return e;
    }
    ADD_FAILURE() << "no error for " << json.dump();
    // Reached only when nothing was thrown. The blank error makes the caller's file, path and
    // field comparisons fail as well.
    return engine::ContentError("", "", "", "");
}

// One document covers an inherited field, an enum by name, a hex colour and a nested list.
TEST(FieldRegistry, ReadsOwnBaseAndNestedFieldsAndKeepsDefaults) {
    auto json = engine::Json::parse(R"({"m_Name":"AK","m_Class":"Rifle","m_Tint":"#FF000080",
        "m_Tiers":[{"m_Damage":25},{"m_Damage":30,"m_RoundsPerMinute":700}]})");
    Weapon w;
    engine::LoadContext ctx("ak.json", nullptr);
    w.GetType().ReadFields(&w, json, ctx);
    EXPECT_EQ(w.m_Name, "AK");
    EXPECT_EQ(w.m_Class, WeaponClass::Rifle);
    // An assertion, not an expectation, because the lines after it index into the list.
    ASSERT_EQ(w.m_Tiers.size(), 2u);
    // The first tier gives only its damage, so the list element keeps the 600 that Stats starts
    // with.
    EXPECT_EQ(w.m_Tiers[0].m_RoundsPerMinute, 600);
    EXPECT_EQ(w.m_Tiers[1].m_RoundsPerMinute, 700);
    // The last two hex digits are the alpha: 0x80 is 128, so 128 / 255 ≈ 0.502.
    EXPECT_NEAR(w.m_Tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(engine::TypeRegistry::Global().Find("Weapon"), &w.GetType());
    EXPECT_TRUE(w.GetType().IsA(engine::TypeOf<Item>()));
}

TEST(FieldRegistry, WriteThenReadRoundTrips) {
    Weapon a;
    a.m_Name = "M4";
    a.m_Class = WeaponClass::Sniper;
    a.m_Tiers = {{12.5f, 300}};
    a.m_Offset = {1, 2, 3};
    engine::Json json = a.GetType().WriteFields(&a);
    // Written by name, and the read that follows has to accept that same form.
    EXPECT_EQ(json["m_Class"], "Sniper");
    Weapon b;
    engine::LoadContext ctx("m4.json", nullptr);
    b.GetType().ReadFields(&b, json, ctx);
    EXPECT_EQ(b.m_Name, "M4");
    EXPECT_EQ(b.m_Tiers[0].m_RoundsPerMinute, 300);
    EXPECT_EQ(b.m_Offset, a.m_Offset);
}

// The field is given as a path from the outermost object: a bad damage in the first tier is
// m_Tiers[0].m_Damage, not just m_Damage. An unknown key is reported under the name it was written
// with.
TEST(FieldRegistry, ErrorsNameFileObjectAndField) {
    struct Case {
        const char* json;
        const char* field;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"m_Nmae":"x"})", "m_Nmae", "unknown field"},
        {R"({"m_Class":"Shotgun"})", "m_Class", "unknown enum value"},
        {R"({"m_Tiers":[{"m_Damage":"high"}]})", "m_Tiers[0].m_Damage", "expected a number"},
        {R"({"m_Tiers":[{"m_RoundsPerMinute":1.5}]})", "m_Tiers[0].m_RoundsPerMinute", "expected an integer"},
        {R"({"m_Tint":"red"})", "m_Tint", "colour"},
        {R"({"m_Offset":[1,2]})", "m_Offset", "array of 3"},
    };
    for (const Case& c : cases) {
        engine::ContentError e = ReadExpectingError(engine::Json::parse(c.json));
        EXPECT_EQ(e.File(), "content/assets/weapons/ak.json") << c.json;
        EXPECT_EQ(e.ObjectPath(), "AK-47") << c.json;
        EXPECT_EQ(e.Field(), c.field) << c.json;
        EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
}

// The copy is made through the type description, not by assignment, so m_Name shows that the base
// class's fields are included.
TEST(FieldRegistry, CopyFieldsCopiesBaseAndOwnFields) {
    Weapon a;
    a.m_Name = "Deagle";
    a.m_Tiers = {{50, 120}};
    Weapon b;
    a.GetType().CopyFields(&b, &a);
    EXPECT_EQ(b.m_Name, "Deagle");
    EXPECT_EQ(b.m_Tiers.size(), 1u);
    // The lookup by name on Weapon also finds a field declared in Item; an unknown name gives
    // null.
    ASSERT_NE(a.GetType().FindField("m_Name"), nullptr);
    EXPECT_EQ(a.GetType().FindField("m_Missing"), nullptr);
}

}  // namespace
