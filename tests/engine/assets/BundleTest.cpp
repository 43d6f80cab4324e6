/*
 * Checks that content bundles are downloaded, verified, cached and cleared as the catalogue
 * describes. Each test writes a catalogue with the size and SHA-256 digest of two files, puts the
 * files in a source folder or in a table-driven web client, and steps frames until the download
 * ends. It then looks at the bundle state, the cache folder on disk and whether entries can be
 * loaded. A new world over the same settings stands for a later run of the game, since only the
 * cache folder carries over. The last test checks the digest code against known values.
 */
#include "AssetTestSupport.h"

#include "engine/assets/Sha256.h"
#include "engine/device/WebClient.h"

#include <deque>
#include <fstream>
#include <map>

namespace assets_test {
namespace {

using engine::AsyncStatus;
using engine::BundleState;
using engine::ObjectTemplate;

// The words in capitals are placeholders that Catalog fills in. The two RIFLE ones stand bare,
// outside quotes, because each is replaced by a pair of whole fields.
const char* kCatalog = R"({
  "entries": {"Weapon_Rifle": {"file": "templates/Weapon_Rifle.json", "kind": "template", RIFLE_TEMPLATE},
              "Stats_Rifle": {"file": "assets/Rifle.json", "kind": "asset", RIFLE_STATS}},
  "labels": {"weapons": ["Weapon_Rifle", "Stats_Rifle"]},
  "bundles": {"weapons": {"source": "SOURCE", "startLevel": 3, "version": "VERSION"}}})";

// The 3000 bytes of padding make the file too big for one frame's download allowance. The weapon
// is named "Rifle" after the file assets/Rifle.json, not after its catalogue key "Stats_Rifle".
const std::string kRifleTemplate =
    R"({"name": "Rifle", "$comment": ")" + std::string(3000, 'x') + R"(", "components": [{"$type": "Health", "m_Weapon": "Rifle"}]})";
const std::string kRifleStats = R"({"$type": "WeaponStats", "m_Damage": 30})";

// The size and digest fields a catalogue entry lists for `published`.
std::string Published(const std::string& published) {
    return "\"size\": " + std::to_string(published.size()) + ", \"sha256\": \"" + engine::Sha256::Hex(published) + "\"";
}

// Replaces the first match only. `from` must occur in the text: otherwise find returns npos and
// replace throws std::out_of_range.
void Replace(std::string& text, const std::string& from, const std::string& to) { text.replace(text.find(from), from.size(), to); }

// The sizes and digests come from the genuine texts by default, so a test can serve other bytes
// and have them disagree with the catalogue.
std::string Catalog(const std::string& source, const std::string& version = "2", const std::string& publishedStats = kRifleStats) {
    std::string text = kCatalog;
    Replace(text, "SOURCE", source);
    Replace(text, "VERSION", version);
    Replace(text, "RIFLE_TEMPLATE", Published(kRifleTemplate));
    Replace(text, "RIFLE_STATS", Published(publishedStats));
    return text;
}

// Answers GET requests from a table on the next Poll, like a server that is always quick.
class TableWebClient final : public engine::device::WebClient {
public:
    // Maps a full URL to the body it returns; a URL not listed here answers 404.
    std::map<std::string, std::string> files;
    // Keeps every URL asked for, in order, so a test can count the requests.
    std::vector<std::string> requested;

    // Only queues the request; the callback runs from Poll and never inside this call. Ids start
    // at 1, so 0 is never handed out.
    engine::device::WebRequestId Get(const std::string& url, double, engine::device::WebCallback callback) override {
        requested.push_back(url);
        pending.push_back({++lastId, url, std::move(callback)});
        return lastId;
    }
    void Cancel(engine::device::WebRequestId id) override { std::erase_if(pending, [id](const auto& p) { return p.id == id; }); }
    void Poll() override {
        // The queue is emptied before the callbacks run, so a request made by a callback waits for
        // the next Poll and does not change the container being looped over.
        auto due = std::move(pending);
        // A moved-from deque has no guaranteed content, so it is cleared explicitly.
        pending.clear();
        for (auto& request : due) {
            engine::device::WebResponse response;
            auto it = files.find(request.url);
            response.ok = it != files.end();
            response.status = response.ok ? 200 : 404;
            if (response.ok) response.body = it->second;
            request.callback(response);
        }
    }
    std::size_t Pending() const override { return pending.size(); }

private:
    struct Request {
        engine::device::WebRequestId id;
        std::string url;
        engine::device::WebCallback callback;
    };
    std::deque<Request> pending;
    engine::device::WebRequestId lastId = 0;
};

class Bundles : public AssetTest {
protected:
    // The files lie at the bundle's source folder followed by each entry's own path. At 1024 bytes
    // a frame, a download has to spread over several frames.
    void SetUp() override {
        Write("remote/weapons/templates/Weapon_Rifle.json", kRifleTemplate);
        Write("remote/weapons/assets/Rifle.json", kRifleStats);
        settings.downloadBytesPerFrame = 1024;
    }
    // The limit turns a download that never ends into a failed check instead of a hang.
    void FrameUntilDone(const engine::AsyncOperationHandleBase& op, int limit = 50) {
        for (int i = 0; i < limit && !op.IsDone(); ++i) Frame();
    }
};

TEST_F(Bundles, AFolderBundleDownloadsOverSeveralFramesAndThenLoads) {
    Write("catalog.json", Catalog("remote/weapons"));
    ASSERT_EQ(Assets().Bundles().size(), 1u);
    EXPECT_EQ(Assets().Bundles()[0].startLevel, 3);
    EXPECT_EQ(Assets().GetBundleState("weapons"), BundleState::None);
    EXPECT_EQ(Assets().DownloadSize("weapons"), kRifleTemplate.size() + kRifleStats.size());

    // Loading an entry does not start its bundle's download; it fails until the bundle has been
    // fetched.
    auto early = Assets().LoadAsync<ObjectTemplate>("Weapon_Rifle");
    Frame();
    EXPECT_EQ(early.Status(), AsyncStatus::Failed);
    EXPECT_NE(early.Error().find("not downloaded"), std::string::npos);

    auto download = Assets().DownloadDependenciesAsync("weapons");
    std::vector<float> progress;
    while (!download.IsDone() && progress.size() < 50) {
        Frame();
        progress.push_back(download.Progress());
        if (!download.IsDone()) {
            EXPECT_EQ(Assets().GetBundleState("weapons"), BundleState::Downloading);
        }
    }
    ASSERT_EQ(download.Status(), AsyncStatus::Succeeded) << download.Error();
    // The template alone is over 3000 bytes, and two frames carry only 2 × 1024 = 2048, so at
    // least three are needed.
    EXPECT_GE(progress.size(), 3u);
    // Equal neighbours pass as well; progress only must not fall.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.front(), 1.0f);
    EXPECT_EQ(download.BytesDone(), download.BytesTotal());
    EXPECT_EQ(Assets().GetBundleState("weapons"), BundleState::Downloaded);
    EXPECT_EQ(Assets().DownloadSize("weapons"), 0u);

    SceneObject* rifle = Assets().Instantiate("Weapon_Rifle");
    ASSERT_NE(rifle, nullptr);
    ASSERT_TRUE(rifle->GetComponent<Health>()->m_Weapon);  // the bundled data asset, by its id
    EXPECT_EQ(rifle->GetComponent<Health>()->m_Weapon->m_Damage, 30);

    // This names an entry rather than the bundle, and the entry leads to the bundle it belongs to.
    auto again = Assets().DownloadDependenciesAsync("Weapon_Rifle");
    Frame();
    EXPECT_EQ(again.Status(), AsyncStatus::Succeeded);  // cached: nothing to copy

    // The second world shares nothing but the settings, so it can know of the download only from
    // the cache folder.
    World later;  // the next run of the game finds the copy
    EXPECT_TRUE(later.AddSystem<AssetSystem>(later, settings).IsCached("weapons"));
}

TEST_F(Bundles, ClearingTheCacheByKeyDropsTheCopyButNotWhatIsLoaded) {
    Write("catalog.json", Catalog("remote/weapons"));
    auto download = Assets().DownloadDependenciesAsync("weapons");
    FrameUntilDone(download);
    auto held = Assets().LoadAsync<ObjectTemplate>("Weapon_Rifle");
    Frame();
    ASSERT_TRUE(held.Succeeded());

    // Naming one entry clears the whole bundle that holds it.
    auto clear = Assets().ClearCache({"Weapon_Rifle"});
    Frame();
    EXPECT_EQ(clear.Status(), AsyncStatus::Succeeded);
    EXPECT_FALSE(Assets().IsCached("weapons"));
    EXPECT_EQ(Assets().GetBundleState("weapons"), BundleState::None);
    EXPECT_NE(held.Result(), nullptr);
    // A new load fails even though `held` still keeps the template in memory, because the bundle
    // no longer counts as downloaded.
    auto after = Assets().LoadAsync<ObjectTemplate>("Weapon_Rifle");
    Frame();
    EXPECT_EQ(after.Status(), AsyncStatus::Failed);
}

TEST_F(Bundles, AMissingSourceFailsAndANewVersionIsNotCached) {
    // No files are written under this source, so the download has nothing to copy.
    Write("catalog.json", Catalog("remote/elsewhere"));
    auto failed = Assets().DownloadDependenciesAsync("weapons");
    FrameUntilDone(failed);
    EXPECT_EQ(failed.Status(), AsyncStatus::Failed);
    EXPECT_NE(failed.Error().find("source file missing"), std::string::npos);
    EXPECT_EQ(Assets().GetBundleState("weapons"), BundleState::Failed);
    // A failed download must not leave its half-filled folder behind.
    EXPECT_FALSE(std::filesystem::exists(settings.cacheFolder / "weapons.partial"));

    Write("catalog.json", Catalog("remote/weapons", "2"));
    {
        // The fixture's own system was created with the earlier catalogue, so a new world is
        // needed to read this one.
        World second;
        auto& assets = second.AddSystem<AssetSystem>(second, settings);
        auto op = assets.DownloadDependenciesAsync("weapons");
        for (int i = 0; i < 50 && !op.IsDone(); ++i) second.Frame(1.0 / 60.0);
        EXPECT_TRUE(assets.IsCached("weapons"));
    }
    // The cache now holds version 2, and a catalogue that asks for 3 must not accept it.
    Write("catalog.json", Catalog("remote/weapons", "3"));
    World third;
    EXPECT_FALSE(third.AddSystem<AssetSystem>(third, settings).IsCached("weapons"));
}

TEST_F(Bundles, AUrlBundleComesThroughTheWebClient) {
    TableWebClient web;
    web.files["https://cdn.test/weapons/templates/Weapon_Rifle.json"] = kRifleTemplate;
    web.files["https://cdn.test/weapons/assets/Rifle.json"] = kRifleStats;
    settings.webClient = &web;
    // This source ends in a slash and the one in the tampering test does not; both must lead to
    // the same URLs in the table.
    Write("catalog.json", Catalog("https://cdn.test/weapons/"));
    auto download = Assets().DownloadDependenciesAsync("weapons");
    FrameUntilDone(download);
    ASSERT_EQ(download.Status(), AsyncStatus::Succeeded) << download.Error();
    // One request for each file in the bundle.
    EXPECT_EQ(web.requested.size(), 2u);
    EXPECT_NE(Assets().Instantiate("Weapon_Rifle"), nullptr);

    web.files.erase("https://cdn.test/weapons/assets/Rifle.json");
    // Without clearing, the cached copy would satisfy the second download and the missing file
    // would never be asked for.
    auto clear = Assets().ClearCache({"weapons"});
    Frame();
    auto broken = Assets().DownloadDependenciesAsync("weapons");
    FrameUntilDone(broken);
    EXPECT_EQ(broken.Status(), AsyncStatus::Failed);
    EXPECT_NE(broken.Error().find("404"), std::string::npos) << broken.Error();
}

// A published file that differs from what the catalogue lists is never kept: the whole download fails,
// nothing of it stays in the cache (nor an older copy), and the error names the bundle, entry and field.
struct TamperCase {
    const char* name;
    std::string served;  // what the source holds in place of the published stats
    // The catalogue field that the error must name as the one that did not match.
    const char* field;
};

class TamperedBundles : public Bundles, public ::testing::WithParamInterface<TamperCase> {};

TEST_P(TamperedBundles, AreRejectedFromAFolderAndFromAUrl) {
    const TamperCase& tamper = GetParam();
    // Both sources must reject the file alike. Each round builds its own catalogue and world, so
    // nothing carries over in memory.
    for (const bool fromUrl : {false, true}) {
        SCOPED_TRACE(fromUrl ? "url" : "folder");
        // Declared before the world, so it is destroyed after it and outlives the asset system
        // that uses it.
        TableWebClient web;
        web.files["https://cdn.test/weapons/templates/Weapon_Rifle.json"] = kRifleTemplate;
        web.files["https://cdn.test/weapons/assets/Rifle.json"] = tamper.served;
        settings.webClient = &web;
        Write("remote/weapons/assets/Rifle.json", tamper.served);
        Write("catalog.json", Catalog(fromUrl ? "https://cdn.test/weapons" : "remote/weapons"));
        // The planted copy is marked version 1 while the catalogue asks for 2, so it is out of
        // date from the start. The failed download must remove it too.
        std::filesystem::create_directories(settings.cacheFolder / "weapons");  // an older copy
        std::ofstream(settings.cacheFolder / "weapons" / ".bundle-version") << "1";
        World fresh;
        auto& assets = fresh.AddSystem<AssetSystem>(fresh, settings);
        auto download = assets.DownloadDependenciesAsync("weapons");
        for (int i = 0; i < 50 && !download.IsDone(); ++i) fresh.Frame(1.0 / 60.0);
        ASSERT_EQ(download.Status(), AsyncStatus::Failed);
        const std::string& error = download.Error();
        EXPECT_NE(error.find("bundle \"weapons\""), std::string::npos) << error;
        EXPECT_NE(error.find("entries/Stats_Rifle field \"" + std::string(tamper.field) + "\""), std::string::npos) << error;
        EXPECT_EQ(assets.GetBundleState("weapons"), BundleState::Failed);
        EXPECT_FALSE(std::filesystem::exists(settings.cacheFolder / "weapons.partial"));
        EXPECT_FALSE(std::filesystem::exists(settings.cacheFolder / "weapons"));
        auto load = assets.LoadAsync<ObjectTemplate>("Weapon_Rifle");
        fresh.Frame(1.0 / 60.0);
        fresh.Frame(1.0 / 60.0);
        EXPECT_EQ(load.Status(), AsyncStatus::Failed);
    }
}

// The first two cases and the empty one differ in length, and the error must name the size
// although the digest differs as well. Changing damage 30 to 99 keeps the length, so only the
// digest can tell the files apart.
INSTANTIATE_TEST_SUITE_P(Download, TamperedBundles,
                         ::testing::Values(TamperCase{"Longer", kRifleStats + " ", "size"},
                                           TamperCase{"Shorter", kRifleStats.substr(1), "size"},
                                           TamperCase{"SameSizeOtherBytes", R"({"$type": "WeaponStats", "m_Damage": 99})", "sha256"},
                                           TamperCase{"Empty", "", "size"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Sha256, KnownDigestsWholeAndInPieces) {
    EXPECT_EQ(engine::Sha256::Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(engine::Sha256::Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // At 56 bytes, the message, one padding byte and the 8-byte length come to 65, one more than a
    // 64-byte block, so a second block is needed.
    const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    EXPECT_EQ(engine::Sha256::Hex(twoBlocks), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    engine::Sha256 pieces;
    const std::string million(1000000, 'a');
    // 4099 is 64 × 64 + 3, so the pieces do not line up with the blocks and Update has to carry
    // bytes over between calls. The last piece is shorter, since substr stops at the end.
    for (std::size_t at = 0; at < million.size(); at += 4099) pieces.Update(std::string_view(million).substr(at, 4099));
    EXPECT_EQ(pieces.FinishHex(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // Capital letters count as hex digits too; the text must be exactly 64 characters, all of them
    // hex.
    EXPECT_TRUE(engine::Sha256::IsHexDigest(std::string(64, 'A')));
    EXPECT_FALSE(engine::Sha256::IsHexDigest(std::string(63, 'a')));
    EXPECT_FALSE(engine::Sha256::IsHexDigest(std::string(63, 'a') + "g"));
}

}  // namespace
}  // namespace assets_test
