/*
 * Turns collider components into triangles in their local space. FindNavGeometrySource picks a
 * function by type name; that function writes the component's fields to JSON, gives up on triggers
 * and adds boxes, quads or stored triangles to the output. Missing or mistyped shape fields fall
 * back to defaults, while malformed mesh arrays make the source return false. The table of sources
 * is shared and has no lock, so registering must not overlap with lookups on other threads.
 */
#include "engine/nav/NavGeometrySources.h"

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {

// Falls back as a whole when the value is not an array of three, but per component when one entry
// is not a number: [1, "x", 3] with a zero fallback gives (1, 0, 3).
Vec3 ReadVec3(const Json& object, const char* key, const Vec3& fallback) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_array() || it->size() != 3) return fallback;
    Vec3 v = fallback;
    for (int i = 0; i < 3; ++i)
        if ((*it)[static_cast<std::size_t>(i)].is_number()) v[i] = (*it)[static_cast<std::size_t>(i)].get<float>();
    return v;
}

// Only a boolean true counts; a missing field or a number leaves the collider solid.
bool IsTrigger(const Json& fields) {
    auto it = fields.find("m_IsTrigger");
    return it != fields.end() && it->is_boolean() && it->get<bool>();
}

Json FieldsOf(const Component& component) {
    // WriteFields takes an untyped pointer, so it is given the start of the most derived object,
    // which can differ from the address of the Component part under multiple inheritance.
    return component.GetType().WriteFields(dynamic_cast<const void*>(&component));
}

bool BoxSource(const Component& component, NavAreaId area, NavGeometry& out) {
    Json fields = FieldsOf(component);
    if (IsTrigger(fields)) return false;
    // Negative sizes are made positive, then halved: (2, -4, 6) becomes half extents (1, 2, 3).
    Vec3 size = glm::abs(ReadVec3(fields, "m_Size", Vec3(1.0f)));
    out.AddBox(ReadVec3(fields, "m_Center", Vec3(0.0f)), size * 0.5f, 0.0f, area);
    return true;
}

// The primitive meshes by name and number, as the mesh collider stores them.
int PrimitiveOf(const Json& fields) {
    // An integer is returned unchecked and MeshSource's default case catches unknown ones. A
    // name's position in the list below is its case number there ("Plane" is 5), so the two must
    // change together.
    auto it = fields.find("m_Primitive");
    if (it == fields.end()) return 0;
    if (it->is_number_integer()) return it->get<int>();
    if (!it->is_string()) return 0;
    static const char* const names[] = {"None", "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
    for (int i = 0; i < 7; ++i)
        if (it->get<std::string>() == names[i]) return i;
    return 0;
}

float ReadFloat(const Json& object, const char* key, float fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<float>() : fallback;
}

// Round shapes block the space they fill; nothing stands on them.
bool SphereSource(const Component& component, NavAreaId, NavGeometry& out) {
    Json fields = FieldsOf(component);
    if (IsTrigger(fields)) return false;
    // The unnamed area parameter is ignored here. A radius of 0.5 gives a cube with sides of 1.
    float radius = std::fabs(ReadFloat(fields, "m_Radius", 0.5f));
    out.AddBox(ReadVec3(fields, "m_Center", Vec3(0.0f)), Vec3(radius), 0.0f, kNavAreaNotWalkable);
    return true;
}

bool CapsuleSource(const Component& component, NavAreaId, NavGeometry& out) {
    Json fields = FieldsOf(component);
    if (IsTrigger(fields)) return false;
    float radius = std::fabs(ReadFloat(fields, "m_Radius", 0.5f));
    // The height includes the round ends, so half of it can't be less than the radius: radius 2
    // with height 1 still reaches 2 each way.
    float halfLength = std::max(radius, std::fabs(ReadFloat(fields, "m_Height", 2.0f)) * 0.5f);
    int axis = 1;
    if (auto it = fields.find("m_Direction"); it != fields.end()) {
        // Numbers outside 0 to 2 are clamped, so 7 means z, while an unknown string means y.
        if (it->is_number_integer()) axis = std::clamp(it->get<int>(), 0, 2);
        if (it->is_string()) axis = *it == "X" ? 0 : *it == "Z" ? 2 : 1;
    }
    Vec3 half(radius);
    // Only the long axis differs from the radius: "X" with radius 0.5 and height 2 gives (1, 0.5,
    // 0.5).
    half[axis] = halfLength;
    out.AddBox(ReadVec3(fields, "m_Center", Vec3(0.0f)), half, 0.0f, kNavAreaNotWalkable);
    return true;
}

bool MeshSource(const Component& component, NavAreaId area, NavGeometry& out) {
    Json fields = FieldsOf(component);
    if (IsTrigger(fields)) return false;
    const Vec3 centre(0.0f);  // mesh colliders place their triangles as they are
    // A known primitive wins over any stored triangles, which are read only when the number is
    // outside 1 to 6.
    switch (PrimitiveOf(fields)) {
        case 1: out.AddBox(centre, Vec3(0.5f), 0.0f, area); return true;                       // cube
        case 2: out.AddBox(centre, Vec3(0.5f), 0.0f, kNavAreaNotWalkable); return true;        // sphere
        case 3: out.AddBox(centre, Vec3(0.5f, 1.0f, 0.5f), 0.0f, kNavAreaNotWalkable); return true;  // capsule
        case 4: out.AddBox(centre, Vec3(0.5f, 1.0f, 0.5f), 0.0f, area); return true;           // cylinder
        case 5: out.AddQuad(centre, Vec2(5.0f, 5.0f), area); return true;                      // plane
        case 6:                                                                                // quad, facing -z
            out.AddTriangle(centre + Vec3(-0.5f, -0.5f, 0), centre + Vec3(0.5f, 0.5f, 0), centre + Vec3(0.5f, -0.5f, 0), area);
            out.AddTriangle(centre + Vec3(-0.5f, -0.5f, 0), centre + Vec3(-0.5f, 0.5f, 0), centre + Vec3(0.5f, 0.5f, 0), area);
            return true;
        default: break;
    }
    auto vertices = fields.find("m_Vertices");
    auto triangles = fields.find("m_Triangles");
    if (vertices == fields.end() || triangles == fields.end() || !vertices->is_array() || !triangles->is_array())
        return false;
    std::vector<Vec3> points;
    points.reserve(vertices->size());
    for (const Json& v : *vertices) {
        // One bad vertex rejects the whole mesh, since skipping it would shift every later index
        // onto the wrong point.
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            return false;
        points.push_back(centre + Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()));
    }
    // Rounds down to whole triangles, so 8 indices use the first 6.
    const std::size_t count = triangles->size() / 3 * 3;
    bool added = false;
    // All indices are checked before the first triangle is added, so a false return here leaves
    // the output untouched.
    for (const Json& index : *triangles)
        if (!index.is_number_integer()) return false;
    for (std::size_t i = 0; i < count; i += 3) {
        int a = (*triangles)[i].get<int>(), b = (*triangles)[i + 1].get<int>(), c = (*triangles)[i + 2].get<int>();
        auto inRange = [&](int k) { return k >= 0 && static_cast<std::size_t>(k) < points.size(); };
        // An out-of-range index drops only its own triangle. If none survive, the function returns
        // false.
        if (!inRange(a) || !inRange(b) || !inRange(c)) continue;
        const Vec3& pa = points[static_cast<std::size_t>(a)];
        const Vec3& pb = points[static_cast<std::size_t>(b)];
        const Vec3& pc = points[static_cast<std::size_t>(c)];
        // Authored meshes come in either winding: a face is walkable from whichever side points up.
        if (glm::cross(pb - pa, pc - pa).y >= 0.0f)
            out.AddTriangle(pa, pb, pc, area);
        else
            out.AddTriangle(pa, pc, pb, area);
        added = true;
    }
    return added;
}

// Built on first use, so a source can be registered from another file's static initialiser
// whatever order those run in.
std::map<std::string, NavGeometrySource, std::less<>>& Sources() {
    static std::map<std::string, NavGeometrySource, std::less<>> sources{
        {"BoxCollider", BoxSource},
        {"MeshCollider", MeshSource},
        {"SphereCollider", SphereSource},
        {"CapsuleCollider", CapsuleSource},
    };
    return sources;
}

}  // namespace

void RegisterNavGeometrySource(const std::string& typeName, NavGeometrySource source) {
    // Replacing assigns into the existing entry, so a pointer handed out earlier by
    // FindNavGeometrySource then leads to the new source.
    Sources()[typeName] = std::move(source);
}

const NavGeometrySource* FindNavGeometrySource(const TypeInfo& type) {
    auto& sources = Sources();
    // Goes from the type itself up through its bases, so the closest registered name wins: a type
    // derived from BoxCollider without its own entry uses BoxSource.
    for (const TypeInfo* t = &type; t != nullptr; t = t->Base()) {
        auto it = sources.find(t->Name());
        // The pointer stays valid as more sources are registered, because map entries don't move
        // and nothing here erases them.
        if (it != sources.end()) return &it->second;
    }
    return nullptr;
}

}  // namespace engine
