// The field codecs, through every reflected type that content can create: a JSON object read into a
// fresh instance either loads or is a ContentError; nothing else may escape, crash or be undefined.
// The object's "$type" names the type (as in data assets); without one, the input's bytes pick it.
#include "engine/app/Engine.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/TypeInfo.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameModule.h"

#include <algorithm>

namespace {

class NoReferences final : public engine::ReferenceResolver {
public:
    engine::Object* FindLocal(const std::string&) override { return nullptr; }
    engine::Object* FindAsset(const std::string&) override { return nullptr; }
};

const std::vector<const engine::TypeInfo*>& CreatableTypes() {
    static const std::vector<const engine::TypeInfo*> types = [] {
        dorvane_fuzz::QuietLogs();
        engine::RegisterEngineTypes();
        Dorvane::MakeGameModule()->RegisterTypes();
        std::vector<const engine::TypeInfo*> out;
        for (const engine::TypeInfo* type : engine::TypeRegistry::Global().All())
            if (type->CanCreate()) out.push_back(type);
        std::sort(out.begin(), out.end(), [](const auto* a, const auto* b) { return a->Name() < b->Name(); });
        return out;
    }();
    return types;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& types = CreatableTypes();
    if (types.empty()) return 0;
    const engine::Json value = engine::Json::parse(dorvane_fuzz::AsText(data, size), nullptr, false);
    if (value.is_discarded() || !value.is_object()) return 0;
    const engine::TypeInfo* named = nullptr;
    if (auto it = value.find("$type"); it != value.end() && it->is_string())
        named = engine::TypeRegistry::Global().Find(it->get<std::string>());
    if (named == nullptr || !named->CanCreate()) {
        std::size_t pick = size;
        for (std::size_t i = 0; i < size; ++i) pick = pick * 31 + data[i];
        named = types[pick % types.size()];
    }
    const engine::TypeInfo& type = *named;
    std::unique_ptr<engine::Object> instance = type.Create();
    NoReferences references;
    engine::LoadContext ctx("fuzz.json", &references);
    try {
        type.ReadFields(dynamic_cast<void*>(instance.get()), value, ctx);
        ctx.RunFixups();
        (void)type.WriteFields(dynamic_cast<void*>(instance.get()));
    } catch (const engine::ContentError&) {
    }
    return 0;
}
