// Clip playback from a data asset: transforms of child objects and UI properties, wrap modes, stop, and
// clips that name what is not there.
#include "engine/anim/LegacyAnimation.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/ValidateContent.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/ReportedContentErrors.h"
#include "engine/testing/Harness.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

using engine::AnimationWrapMode;
using engine::LegacyAnimation;

// Half a second: the popup grows from half size and fades in, its title's alpha follows, and an arm
// child swings up and turns.
const char* kPopIn = R"({
  "$type": "AnimationClip",
  "m_WrapMode": "Once",
  "m_Curves": [
    { "m_Path": "Popup", "m_Component": "RectTransform", "m_Property": "m_LocalScale.x", "m_Curve": [[0, 0.5, 1, 1], [0.5, 1, 1, 1]] },
    { "m_Path": "Popup", "m_Component": "RectTransform", "m_Property": "m_LocalScale.y", "m_Curve": [[0, 0.5, 1, 1], [0.5, 1, 1, 1]] },
    { "m_Path": "Popup", "m_Component": "RectTransform", "m_Property": "m_AnchoredPosition.y", "m_Curve": [[0, -100, 200, 200], [0.5, 0, 200, 200]] },
    { "m_Path": "", "m_Component": "CanvasGroup", "m_Property": "m_Alpha", "m_Curve": [[0, 0, 2, 2], [0.5, 1, 2, 2]] },
    { "m_Path": "Popup/Title", "m_Component": "Image", "m_Property": "m_Color.a", "m_Curve": [[0, 0, 2, 2], [0.5, 1, 2, 2]] },
    { "m_Path": "Arm", "m_Component": "Transform", "m_Property": "m_LocalPosition.y", "m_Curve": [[0, 0, 4, 4], [0.5, 2, 4, 4]] },
    { "m_Path": "Arm", "m_Component": "Transform", "m_Property": "m_LocalRotation.y", "m_Curve": [[0, 0, 180, 180], [0.5, 90, 180, 180]] }
  ]
})";

// Two bad curves and a good one. The unknown property can be detected from the clip alone, while
// the missing child depends on the object the clip plays on, so the two errors surface at
// different moments.
const char* kBroken = R"({
  "$type": "AnimationClip",
  "m_Curves": [
    { "m_Path": "Nowhere", "m_Component": "Transform", "m_Property": "m_LocalPosition.x", "m_Curve": [[0, 0], [1, 1]] },
    { "m_Path": "", "m_Component": "CanvasGroup", "m_Property": "m_Glow", "m_Curve": [[0, 0], [1, 1]] },
    { "m_Path": "", "m_Component": "CanvasGroup", "m_Property": "m_Alpha", "m_Curve": [[0, 0], [1, 1]] }
  ]
})";

// Gives each test its own content folder on disk and a harness that loads from it.
class LegacyAnimationTest : public ::testing::Test {
protected:
    LegacyAnimationTest() {
        // The process id keeps test processes running side by side out of each other's folders;
        // the removal below clears what an earlier process with the same id may have left.
        folder = std::filesystem::temp_directory_path() / ("dorvane-clips-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        // The content is written before the harness is created, because the harness is pointed at
        // this folder.
        Write("catalog.json", "{}");
        Write("assets/animations/PopIn.json", kPopIn);
        Write("assets/animations/Broken.json", kBroken);
        engine::testing::HarnessOptions options;
        options.contentDir = folder;
        h = std::make_unique<engine::testing::Harness>(options);
    }
    ~LegacyAnimationTest() override {
        // The harness goes first, so nothing is still using the content when the folder is
        // deleted.
        h.reset();
        std::filesystem::remove_all(folder);
    }
    void Write(const std::string& relative, const char* text) {
        std::filesystem::create_directories((folder / relative).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read at once.
        std::ofstream(folder / relative) << text;
    }

    // A window: a canvas group on the root, a popup with a title image, and a plain child "Arm".
    LegacyAnimation& Window(AnimationWrapMode mode = AnimationWrapMode::Default) {
        engine::World& world = h->GetWorld();
        engine::SceneObject& root = world.CreateObject("Window");
        root.AddComponent<engine::RectTransform>();
        group = root.AddComponent<engine::CanvasGroup>();
        engine::SceneObject& popup = world.CreateObject("Popup", &root);
        popup.AddComponent<engine::RectTransform>();
        popupRect = popup.GetComponent<engine::RectTransform>();
        engine::SceneObject& title = world.CreateObject("Title", &popup);
        title.AddComponent<engine::RectTransform>();
        titleImage = title.AddComponent<engine::Image>();
        arm = &world.CreateObject("Arm", &root);
        // Kept inactive while the animation is set up. It plays when enabled, so on an active
        // object it would start before its clip and wrap mode were assigned.
        root.SetActive(false);
        auto* animation = root.AddComponent<LegacyAnimation>();
        // The asset is asked for by its file name, without folder or extension.
        animation->m_Clip.Reset(h->Assets().Get<engine::AnimationClip>("PopIn"));
        animation->m_WrapMode = mode;
        // Activation starts playback and applies the first frame, so callers get a window whose
        // clip is already running.
        root.SetActive(true);
        return *animation;
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::testing::Harness> h;
    // These point into the window built last. Each call to Window overwrites them, and destroying
    // that window leaves them dangling until the next call.
    engine::CanvasGroup* group = nullptr;
    engine::RectTransform* popupRect = nullptr;
    engine::Image* titleImage = nullptr;
    engine::SceneObject* arm = nullptr;
};

TEST_F(LegacyAnimationTest, PlaysAClipOnChildTransformsAndUiPropertiesOnce) {
    LegacyAnimation& animation = Window();
    ASSERT_NE(animation.CurrentClip(), nullptr) << "plays automatically when enabled";
    EXPECT_TRUE(animation.IsPlaying("PopIn"));
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f) << "the first frame is applied at once";
    // Halfway through the 0.5 s clip, so each channel is midway between its keys: scale 0.5 to 1
    // gives 0.75, position -100 to 0 gives -50, rotation 0 to 90 gives 45. The tolerances allow
    // for time advancing in whole frames.
    h->StepSeconds(0.25);
    EXPECT_NEAR(popupRect->LocalScale().x, 0.75f, 0.02f);
    EXPECT_NEAR(popupRect->LocalScale().y, 0.75f, 0.02f);
    EXPECT_NEAR(popupRect->AnchoredPosition().y, -50.0f, 2.0f);
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.02f);
    EXPECT_NEAR(titleImage->GetColor().a, 0.5f, 0.02f);
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 1.0f, 0.05f);
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().y, 45.0f, 1.0f);
    EXPECT_FLOAT_EQ(popupRect->LocalScale().z, 1.0f) << "channels no curve drives keep their value";
    // This takes the total to 0.75 s, past the end. The values below are compared almost exactly
    // because the final pose must be the last key, not the last frame that happened to fall before
    // it.
    h->StepSeconds(0.5);
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_FLOAT_EQ(popupRect->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().y, 90.0f, 0.01f);
}

TEST_F(LegacyAnimationTest, WrapModesDecideWhatFollowsTheEnd) {
    struct Case {
        AnimationWrapMode mode;
        double after;
        float alpha;
        bool playing;
    };
    // On a 0.5 s clip, Loop at 0.75 s is 0.25 s into its second pass, so alpha is 0.5. PingPong at
    // 0.625 s has come back 0.125 s from the end, so alpha is 0.75. ClampForever holds the last
    // key yet still counts as playing, which sets it apart from Once.
    const Case cases[] = {{AnimationWrapMode::Once, 0.75, 1.0f, false},
                          {AnimationWrapMode::Loop, 0.75, 0.5f, true},
                          {AnimationWrapMode::PingPong, 0.625, 0.75f, true},
                          {AnimationWrapMode::ClampForever, 2.0, 1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        LegacyAnimation& animation = Window(c.mode);
        h->StepSeconds(c.after);
        EXPECT_NEAR(group->Alpha(), c.alpha, 0.03f);
        EXPECT_EQ(animation.IsPlaying(), c.playing);
        // Removes this case's window so that the next one starts in a world without it.
        h->GetWorld().DestroyImmediate(animation.GetObject());
    }
}

TEST_F(LegacyAnimationTest, StopKeepsThePoseAndOnlyKnownClipsPlay) {
    engine::LogCapture log;
    LegacyAnimation& animation = Window();
    h->StepSeconds(0.25);
    animation.Stop();
    // Read after Stop, at whatever value the pose was left. The following half second would have
    // carried the clip to its end had it still been running.
    const float alpha = group->Alpha();
    h->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(group->Alpha(), alpha);
    EXPECT_FALSE(animation.Play("Missing"));
    // A refused Play must not resume the clip that was stopped.
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_TRUE(animation.Play("PopIn"));
    // Checked before any step: Play rewinds and applies the first frame immediately, even though
    // Stop had left the clip halfway.
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f) << "from the beginning";
    animation.GetObject().SetActive(false);
    EXPECT_FALSE(animation.IsPlaying()) << "a hidden object stops";
}

TEST_F(LegacyAnimationTest, CurvesNamingWhatIsNotThereAreErrorsAndTheRestPlays) {
    engine::LogCapture log;
    // The count is compared with its starting value, so errors reported earlier in the process do
    // not matter.
    const std::size_t reportedBefore = engine::ReportedContentErrors().size();
    engine::AnimationClip* broken = h->Assets().Get<engine::AnimationClip>("Broken");
    // One bad curve does not cost the whole clip: the asset still loads.
    ASSERT_NE(broken, nullptr);
    const auto& reported = engine::ReportedContentErrors();
    // Exactly one more, since the curve whose child is missing cannot be judged until the clip
    // plays on an object.
    ASSERT_EQ(reported.size(), reportedBefore + 1) << "an unknown property is a content error of the clip";
    // The message has to lead a content author to the spot, so both the file and the indexed field
    // are expected in it.
    EXPECT_NE(std::string(reported.back().what()).find("animations/Broken.json: Broken.m_Curves[1].m_Property"), std::string::npos)
        << reported.back().what();
    std::string listed;
    // Validation reads the folder on its own, and must name the same field while leaving the valid
    // clip unmentioned.
    for (const engine::ContentError& e : engine::ValidateContent(folder)) listed += std::string(e.what()) + "\n";
    EXPECT_NE(listed.find("Broken.m_Curves[1].m_Property"), std::string::npos) << "validate lists it: " << listed;
    EXPECT_EQ(listed.find("PopIn"), std::string::npos) << listed;
    LegacyAnimation& animation = Window();
    // Play finds clips by name among those the component holds, so the broken one is added beside
    // the window's main clip.
    animation.m_Clips.emplace_back(broken);
    ASSERT_TRUE(animation.Play("Broken"));
    EXPECT_TRUE(log.Contains("m_Curves[0]", engine::LogLevel::Error)) << "a missing child is named at play";
    h->StepSeconds(0.5);
    // The good curve rises from 0 to 1 over one second, so half a second gives 0.5. PopIn, had it
    // kept running instead, would have brought alpha to 1 by now.
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.03f);
}

}  // namespace
