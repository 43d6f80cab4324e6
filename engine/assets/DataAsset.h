#pragma once
// DataAsset: authored data with an id (its file name), loaded once and kept until the asset system that
// loaded it shuts down, which for the game is the whole process. OnEnable runs when it has been loaded
// (singleton assets register themselves and read saved state there), OnDisable when the system ends.
//
//   class CurrencyData : public engine::DataAsset {
//       DORVANE_OBJECT(CurrencyData, engine::DataAsset)
//   public:
//       int m_StartAmount = 0;
//       static void Reflect(engine::TypeBuilder<CurrencyData>& t) { t.Field("m_StartAmount", &CurrencyData::m_StartAmount); }
//   };
#include "engine/reflect/ContentError.h"
#include "engine/reflect/Reflect.h"

#include <string>
#include <vector>

namespace engine {

class AssetSystem;

class DataAsset : public Object {
    DORVANE_OBJECT(DataAsset, Object)

public:
    DataAsset() = default;
    ~DataAsset() override = default;

    const std::string& Name() const { return id; }
    const std::string& Id() const { return id; }
    // Content-relative path of the file it came from.
    const std::string& SourceFile() const { return sourceFile; }
    bool IsEnabled() const { return enabled; }

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // What the game cannot live with in this asset (its own rules beyond the field types). The asset
    // system reports each problem before OnEnable, and `dorvane-tools validate` lists them.
    virtual void CheckContent(std::vector<ContentError>& /*problems*/) const {}
    // A problem of this asset, named with its file and id.
    ContentError Problem(const std::string& field, const std::string& problem) const {
        return ContentError(sourceFile.empty() ? id : sourceFile, id, field, problem);
    }

private:
    friend class AssetSystem;

    std::string id;
    std::string sourceFile;
    bool enabled = false;
};

}  // namespace engine
