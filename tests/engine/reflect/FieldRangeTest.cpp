// Values that fit the JSON but not the field: each is a content error naming the field, never a wrapped
// integer, an infinite float or an enum value nothing can write back.
#include "engine/reflect/Reflect.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The gap between 1 and 5 matters: 2 fits the underlying int and lies between known values, yet
// must still be refused as unknown.
enum class ObjectiveKind { KillAll = 0, Rescue = 1, Survive = 5 };
// Left out of Registration, so the only limit a value meets is that of the underlying type: 1
// reads as B, 300 is refused as outside 0..255.
enum class Unnamed : std::uint8_t { A, B };

// The initialisers are what a key absent from the JSON leaves behind, so a case can name one field
// and ignore the rest.
struct Ranges {
    std::int32_t m_Health = 0;
    std::uint32_t m_Cash = 0;
    std::int64_t m_Big = 0;
    std::uint8_t m_Byte = 0;
    float m_Speed = 0.0f;
    double m_Precise = 0.0;
    engine::Vec3 m_Size{0.0f};
    engine::Quat m_Rotation;
    engine::Color m_Tint;
    ObjectiveKind m_Kind = ObjectiveKind::KillAll;
    Unnamed m_Unnamed = Unnamed::A;
    static void Reflect(engine::TypeBuilder<Ranges>& t) {
        t.Field("m_Health", &Ranges::m_Health).Field("m_Cash", &Ranges::m_Cash).Field("m_Big", &Ranges::m_Big);
        t.Field("m_Byte", &Ranges::m_Byte).Field("m_Speed", &Ranges::m_Speed).Field("m_Precise", &Ranges::m_Precise);
        t.Field("m_Size", &Ranges::m_Size).Field("m_Rotation", &Ranges::m_Rotation).Field("m_Tint", &Ranges::m_Tint);
        t.Field("m_Kind", &Ranges::m_Kind).Field("m_Unnamed", &Ranges::m_Unnamed);
    }
};

// The global declared with it runs this constructor during static initialisation, so the names are
// known before gtest starts a test.
struct Registration {
    Registration() { engine::RegisterEnum<ObjectiveKind>({{"KillAll", 0}, {"Rescue", 1}, {"Survive", 5}}); }
} g_registration;

// Reads json into a fresh Ranges as if it belonged to the object Room 1/Bandit of the Mission
// scene. The error cases look for exactly that file and path in the exception.
Ranges Read(const std::string& json) {
    Ranges out;
    engine::LoadContext ctx("content/scenes/Mission.scene.json", nullptr);
    ctx.PushPath("Room 1/Bandit");
    engine::TypeOf<Ranges>().ReadFields(&out, engine::Json::parse(json), ctx);
    return out;
}

// Several values would look harmless after a bare cast: 4294967297 is 2^32 + 1 and would wrap to
// 1, 256 would become 0 in a byte, and 4294967296 would turn into 0, which is KillAll. That last
// one must be reported as outside the range, not as an unknown enum value.
TEST(FieldRange, ValuesBeyondTheFieldAreContentErrors) {
    struct Case {
        const char* json;
        const char* field;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"m_Health": 4294967297})", "m_Health", "outside -2147483648..2147483647"},
        {R"({"m_Health": 3e9})", "m_Health", "outside"},
        {R"({"m_Health": 1e10})", "m_Health", "outside"},
        {R"({"m_Health": -2147483649})", "m_Health", "outside"},
        {R"({"m_Cash": -1})", "m_Cash", "outside 0..4294967295"},
        {R"({"m_Cash": 18446744073709551615})", "m_Cash", "outside"},
        {R"({"m_Big": 18446744073709551615})", "m_Big", "outside"},
        {R"({"m_Big": 9.3e18})", "m_Big", "outside"},
        {R"({"m_Big": 1e300})", "m_Big", "outside"},
        {R"({"m_Byte": 256})", "m_Byte", "outside 0..255"},
        {R"({"m_Speed": 1e39})", "m_Speed", "not a finite float"},
        {R"({"m_Speed": -1e300})", "m_Speed", "not a finite float"},
        {R"({"m_Size": [1e39, 1, 1]})", "m_Size", "array element 0"},
        {R"({"m_Size": [1, 1, "x"]})", "m_Size", "array element 2 is not a number"},
        {R"({"m_Rotation": [0, -1e39, 0]})", "m_Rotation", "array element 1"},
        {R"({"m_Tint": [-1e39, 0.5, 0.5]})", "m_Tint", "colour component 0"},
        {R"({"m_Tint": [0.5, 0.5, 0.5, 1e300]})", "m_Tint", "colour component 3"},
        {R"({"m_Kind": 75})", "m_Kind", "unknown enum value 75 (known: KillAll, Rescue, Survive)"},
        {R"({"m_Kind": 2})", "m_Kind", "unknown enum value 2"},
        {R"({"m_Kind": 4294967296})", "m_Kind", "outside"},
        {R"({"m_Kind": "Escort"})", "m_Kind", "unknown enum value \"Escort\""},
        {R"({"m_Unnamed": 300})", "m_Unnamed", "outside 0..255"},
    };
    for (const Case& c : cases) {
        try {
            Read(c.json);
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const engine::ContentError& e) {
            // File, object path and field must match exactly; the problem text is only searched
            // for within what(), so a case can give just the telling part of the message.
            EXPECT_EQ(e.File(), "content/scenes/Mission.scene.json") << c.json;
            EXPECT_EQ(e.ObjectPath(), "Room 1/Bandit") << c.json;
            EXPECT_EQ(e.Field(), c.field) << c.json;
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << c.json << " gave: " << e.what();
        }
    }
}

// The accepted side of the same limits. A whole number written as 255.0 still fits an integer
// field, and a colour component may exceed 1.
TEST(FieldRange, ValuesAtTheEdgesStillRead) {
    const Ranges r = Read(R"({"m_Health": -2147483648, "m_Cash": 4294967295, "m_Big": -9223372036854775808,
        "m_Byte": 255.0, "m_Speed": 3.4e38, "m_Precise": 1e300, "m_Size": [-3.4e38, 0, 1e-50],
        "m_Tint": [2, 0, 0], "m_Kind": 5, "m_Unnamed": 1})");
    EXPECT_EQ(r.m_Health, INT32_MIN);
    EXPECT_EQ(r.m_Cash, UINT32_MAX);
    EXPECT_EQ(r.m_Big, INT64_MIN);
    EXPECT_EQ(r.m_Byte, 255);
    EXPECT_FLOAT_EQ(r.m_Speed, 3.4e38f);
    EXPECT_DOUBLE_EQ(r.m_Precise, 1e300);
    // 1e-50 is smaller than the smallest float above zero, so it rounds to 0. Only overflow is an
    // error, not underflow.
    EXPECT_EQ(r.m_Size.z, 0.0f);
    EXPECT_EQ(r.m_Kind, ObjectiveKind::Survive);
    EXPECT_EQ(r.m_Unnamed, Unnamed::B);
}

TEST(FieldRange, EnumsReadAsNumberOrNameWriteBackWhatReadsAgain) {
    // Number, name and whole-valued float are three spellings of one value, and each must end in
    // the same written form.
    for (const char* json : {R"({"m_Kind": 5})", R"({"m_Kind": "Survive"})", R"({"m_Kind": 5.0})"}) {
        const Ranges first = Read(json);
        const engine::Json written = engine::TypeOf<Ranges>().WriteFields(&first);
        // A registered enum is written by name even when it was read as a number.
        EXPECT_EQ(written["m_Kind"], "Survive") << json;
        const Ranges second = Read(written.dump());
        EXPECT_EQ(second.m_Kind, ObjectiveKind::Survive) << json;
        // An enum without registered names has to survive the round trip too; here it still holds
        // its default, A.
        EXPECT_EQ(Read(written.dump()).m_Unnamed, first.m_Unnamed);
    }
}

// 5 × 1024 × 1024 is the 5242880 bytes the message must state. The long text is tried as an enum
// name, as a colour and as a field name, since each is quoted by a different error.
TEST(FieldRange, AHugeBadValueIsCutInTheMessage) {
    const std::string huge(5 * 1024 * 1024, 'x');
    for (const std::string& json : {R"({"m_Kind": ")" + huge + R"("})", R"({"m_Tint": ")" + huge + R"("})",
                                    R"({")" + huge + R"(": 1})"}) {
        try {
            Read(json);
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& e) {
            // The message has to stay short whatever the input's length, while still giving the
            // full size of what was cut.
            EXPECT_LT(std::string(e.what()).size(), 1500u);
            EXPECT_NE(std::string(e.what()).find("(5242880 bytes)"), std::string::npos) << std::string(e.what()).substr(0, 300);
        }
    }
}

}  // namespace
