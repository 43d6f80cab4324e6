// The renderer's pixels, drawn in this process into a hidden window's context. These need a display:
// without one, RendererUnderVirtualDisplay runs this same program again under xvfb-run for them.
#include "engine/assets/RenderTexture.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/World.h"
#include "engine/device/DebugConsole.h"
#include "engine/fx/Outline.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DebugConsoleOverlay.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace engine;

// Many expected positions rest on this size: the middle is (100, 50), and half the height, 50
// pixels, is the scale for projecting a point by hand.
constexpr int kW = 200, kH = 100;

struct Rgb {
    int r, g, b;
    // Compares channel by channel; the default leaves room for rounding and blending.
    bool Near(Rgb o, int tolerance = 12) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
    }
};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};

// Gives each test its own window, renderer and world. A test builds its scene with the helpers,
// calls Draw, then looks at pixels with At, which reads the frame kept by the last Draw.
class RendererGl : public ::testing::Test {
protected:
    void SetUp() override {
        // gtest leaves out the test body after a skip in SetUp but still calls TearDown, which
        // then resets empty pointers.
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display here; RendererUnderVirtualDisplay runs these";
        std::string error;
        render::WindowOptions options;
        options.width = kW;
        options.height = kH;
        options.hidden = true;
        // The window comes first because its GL context must exist before the renderer is created.
        window = render::GlWindow::Open(options, error);
        ASSERT_TRUE(window) << error;
        render::RendererOptions rendererOptions;
        rendererOptions.clearColor = Color::White();
        renderer = render::Renderer::Create(rendererOptions, error);
        ASSERT_TRUE(renderer) << error;
        world = std::make_unique<World>();
        world->CreateScene("Test");
        world->AddSystem<PhysicsWorld>(*world);
        // Camera and UI get the same size as the drawn frame, so a projected or laid-out position
        // can be used directly as a pixel position.
        CameraSystem::Install(*world).SetScreenSize(kW, kH);
        ui = &world->AddSystem<UISystem>(*world);
        ui->SetScreenSize({kW, kH});
    }
    void TearDown() override {
        // The reverse of SetUp: the renderer goes while the window's GL context is still there,
        // and the window last.
        world.reset();
        renderer.reset();
        window.reset();
    }

    // Within the fixture this name hides the component class, which is why the body writes
    // engine::Canvas.
    SceneObject& Canvas(RenderMode mode = RenderMode::ScreenSpaceOverlay) {
        SceneObject& c = world->CreateObject("Canvas");
        c.AddComponent<RectTransform>();
        c.AddComponent<engine::Canvas>()->SetRenderMode(mode);
        return c;
    }
    // An element at pixel rect (x, y, w, h) from the bottom-left of its parent.
    SceneObject& Element(SceneObject& parent, float x, float y, float w, float h) {
        SceneObject& o = world->CreateObject("Element", &parent);
        auto* rect = o.AddComponent<RectTransform>();
        // With both anchors and the pivot in the parent's bottom-left corner, the anchored
        // position is the element's own corner and the size delta its whole size.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({x, y});
        rect->SetSizeDelta({w, h});
        return o;
    }
    // The rotation stays at its default, which looks along +Z, so a camera at z = -5 faces the
    // origin.
    Camera& MainCamera(const Vec3& position) {
        SceneObject& eye = world->CreateObject("Eye");
        eye.SetTag(Camera::kMainCameraTag);
        eye.GetTransform().SetPosition(position);
        return *eye.AddComponent<Camera>();
    }
    // Steps the world by one frame first, so layout and particles are up to date, then renders and
    // keeps the pixels. It returns void because ASSERT_TRUE needs that.
    void Draw() {
        world->Frame(1.0 / 60.0);
        renderer->RenderWorld(*world, kW, kH);
        frame = renderer->Capture();
        ASSERT_TRUE(frame);
    }
    // x, y from the bottom-left, as GL reads.
    Rgb At(int x, int y) const {
        // Rows follow each other without gaps, three bytes a pixel.
        const auto* p = &frame->rgb[static_cast<std::size_t>((y * frame->width + x) * 3)];
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<render::GlWindow> window;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<World> world;
    // Belongs to the world and is gone once TearDown resets it.
    UISystem* ui = nullptr;
    std::optional<render::CapturedFrame> frame;
};

TEST_F(RendererGl, RadialMaskCoversTheScreenOutsideACircleThatFollowsRadius) {
    SceneObject& canvas = Canvas();
    auto* mask = Element(canvas, 0, 0, kW, kH).AddComponent<Image>();
    mask->SetColor(Color::Black());
    auto material = std::make_shared<Material>("RadialMask [Dynamic]", "RadialMask");
    // √(200² + 100²) ≈ 223.6 pixels.
    const float diagonal = std::sqrt(static_cast<float>(kW * kW + kH * kH));
    material->SetFloat("_RadiusMax", diagonal);
    mask->SetMaterial(material);
    struct Case {
        float radius;
        Rgb centre, nearEdge, corner;
    };
    // Half open: a circle of a quarter of the diagonal (about 56 pixels) around the centre.
    const Case cases[] = {{0.0f, kBlack, kBlack, kBlack}, {0.5f, kWhite, kBlack, kBlack}, {1.0f, kWhite, kWhite, kWhite}};
    // Fully open means a radius of half the diagonal, about 111.8 pixels. The sample at (1, 1)
    // lies about 110.5 from the centre, so it is only just uncovered.
    for (const Case& c : cases) {
        // The mask shares this material, so the new radius shows at the next Draw without setting
        // the material again.
        material->SetFloat("_Radius", c.radius);
        Draw();
        EXPECT_TRUE(At(100, 50).Near(c.centre)) << c.radius;
        EXPECT_TRUE(At(100 + 40, 50).Near(c.centre)) << c.radius;  // inside the half-open circle
        EXPECT_TRUE(At(100 + 70, 50).Near(c.nearEdge)) << c.radius;
        EXPECT_TRUE(At(1, 1).Near(c.corner)) << c.radius;
    }
}

TEST_F(RendererGl, GroupAlphaBlendsAndMasksClip) {
    SceneObject& canvas = Canvas();
    SceneObject& faded = Element(canvas, 10, 10, 40, 40);
    faded.AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Element(faded, 0, 0, 40, 40).AddComponent<Image>()->SetColor({1, 0, 0, 1});
    SceneObject& viewport = Element(canvas, 100, 10, 50, 50);
    viewport.AddComponent<RectMask2D>();
    Element(viewport, 25, 0, 80, 50).AddComponent<Image>()->SetColor({1, 0, 0, 1});  // runs past the mask's right edge
    Draw();
    // Half red over the white clear colour: red stays 255, green and blue keep 255 × 0.5 ≈ 128.
    // The alpha is set on the parent, the colour on its child.
    EXPECT_TRUE(At(30, 30).Near({255, 128, 128}));
    // The mask covers x 100 to 150 and the image 125 to 205, so 140 lies in both and 160 only in
    // the image.
    EXPECT_TRUE(At(140, 30).Near(kRed));
    EXPECT_TRUE(At(160, 30).Near(kWhite));  // clipped
    EXPECT_TRUE(At(5, 5).Near(kWhite));
}

TEST_F(RendererGl, TextDrawsGlyphsInsideItsRect) {
    SceneObject& canvas = Canvas();
    auto* text = Element(canvas, 20, 20, 160, 60).AddComponent<Text>();
    text->SetText("<b>WW</b>");
    text->SetFontSize(40);
    text->SetColor(Color::Black());
    text->SetAlignment(TextAlignment::Center);
    Draw();
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The wide tolerance skips the faintest edge pixels of the glyphs, so only clearly
            // dark ones are counted.
            if (At(x, y).Near(kWhite, 40)) continue;
            (x >= 20 && x < 180 && y >= 20 && y < 80 ? inside : outside)++;
        }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

TEST_F(RendererGl, ScenePrimitivesFollowTheCameraAndItsCullingMask) {
    Camera& camera = MainCamera({0, 0, -5});
    SceneObject& crate = world->CreateObject("Crate");
    crate.SetLayer(4);
    // The crate has no MeshRenderer: the collider alone is enough for a box to be drawn.
    crate.AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    Draw();
    // Only asks for something other than white, since the box's shade is not the point here.
    EXPECT_FALSE(At(100, 50).Near(kWhite, 30));  // the box fills the middle
    EXPECT_TRUE(At(2, 2).Near(kWhite));           // the clear colour around it
    camera.m_CullingMask = ~(1u << 4);
    Draw();
    EXPECT_TRUE(At(100, 50).Near(kWhite));
    // The mask is opened again first, so that only the position behind the camera can hide the
    // crate.
    camera.m_CullingMask = ~0u;
    crate.GetTransform().SetPosition({0, 0, -10});  // behind the camera
    Draw();
    EXPECT_TRUE(At(100, 50).Near(kWhite));
}

TEST_F(RendererGl, OutlinesRimTheirObjectWhileHullOutlinesAreOn) {
    MainCamera({0, 0, -5});
    SceneObject& crate = world->CreateObject("Crate");
    crate.AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    auto* outline = crate.AddComponent<Outline>();
    outline->SetColor({1, 0, 0, 1});
    outline->SetWidth(30.0f);
    Draw();
    // The front face ends about 21.6 pixels right of the centre; the rim lies just beyond it.
    EXPECT_TRUE(At(124, 50).Near(kRed, 30));
    // The rim must not spill over the front face.
    EXPECT_FALSE(At(100, 50).Near(kRed, 60));
    EXPECT_TRUE(At(140, 50).Near(kWhite));
    // A static switch for all outlines. It is turned back on right after the Draw, before the
    // check, so later tests find it on.
    Outline::SetHullOutlineEnabled(false);
    Draw();
    Outline::SetHullOutlineEnabled(true);
    EXPECT_TRUE(At(124, 50).Near(kWhite));
}

TEST_F(RendererGl, ARendererOnTheOutlineLayerIsRimmedInItsOutlineColour) {
    // The nearest face is 1.7 - 0.3 = 1.4 away, which gives 0.3 / (1.4 tan 30°) × 50 ≈ 18.6
    // pixels.
    MainCamera({0, 0, -1.7f});
    SceneObject& body = world->CreateObject("Spine");
    body.SetLayer(17);
    body.AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
    auto* mesh = body.AddComponent<MeshRenderer>();
    mesh->SetColor({0, 0, 1, 1});
    mesh->m_Size = Vec3(0.6f);
    // Setting the colour alone draws no rim; the first Draw checks that.
    mesh->SetColorParameter(kOutlineColorProperty, {1, 0, 0, 1});
    Draw();
    // The front face ends about 18.5 pixels right of the centre; a rim would lie just beyond it.
    EXPECT_TRUE(At(120, 50).Near(kWhite));
    mesh->SetRenderLayer(kOutlineLayer);
    Draw();
    EXPECT_TRUE(At(120, 50).Near(kRed, 40)) << "outlined while drawn on the outline layer";
    const Rgb centre = At(100, 50);
    EXPECT_TRUE(centre.r < 30 && centre.g < 30 && centre.b > 120) << "the body itself keeps its (shaded) colour";
    // Only the renderer's layer changed. The object keeps its own.
    EXPECT_EQ(body.Layer(), 17);
    // The same switch also governs rims that come from the layer, with no Outline component
    // present.
    Outline::SetHullOutlineEnabled(false);
    Draw();
    Outline::SetHullOutlineEnabled(true);
    EXPECT_TRUE(At(120, 50).Near(kWhite));
}

TEST_F(RendererGl, WorldSpaceCanvasesAndParticlesDrawThroughTheCamera) {
    MainCamera({0, 0, -10});
    SceneObject& sign = Canvas(RenderMode::WorldSpace);
    sign.GetTransform().SetLocalScale(Vec3(0.01f));  // 100 canvas units a metre
    // 200 units × 0.01 make a sign 2 metres wide; 10 metres away it spans about 17 pixels, enough
    // to cover the middle.
    sign.GetComponent<RectTransform>()->SetSizeDelta({200, 200});
    SceneObject& panel = world->CreateObject("Panel", &sign);
    panel.AddComponent<RectTransform>()->SetSizeDelta({200, 200});
    panel.AddComponent<Image>()->SetColor({1, 0, 0, 1});
    SceneObject& sparks = world->CreateObject("Sparks");
    sparks.GetTransform().SetPosition({3, 0, 0});
    auto* particles = sparks.AddComponent<ParticleSystem>();
    // Without speed and with a point as its shape, the particle stays exactly at the object's
    // position, so its pixel can be worked out.
    particles->m_StartSpeed = 0.0f;
    particles->m_StartSize = 1.0f;
    particles->m_StartColor = {0, 0, 1, 1};
    particles->m_Shape = ParticleShape::Point;
    particles->Emit(1);
    Draw();
    EXPECT_TRUE(At(100, 50).Near(kRed));
    EXPECT_TRUE(At(2, 2).Near(kWhite));
    // x = 3 at depth 10 with a 60 degree lens: 100 + 3 / (10 tan 30°) × 50 pixels ≈ 126
    const Rgb spark = At(126, 50);
    // Only asks that blue leads red clearly, which leaves room for the white behind to mix in.
    EXPECT_GT(spark.b, spark.r + 60);
}

TEST_F(RendererGl, ACameraDrawsIntoARenderTextureThatARawImageShows) {
    // The main camera sees the backdrop only; the stand camera sees layer 5, where the red box sits.
    Camera& main = MainCamera({0, 0, -5});
    main.m_CullingMask = ~(1u << 5);
    SceneObject& box = world->CreateObject("Box");
    box.SetLayer(5);
    // 100 metres up, well out of the main camera's way, with the stand camera 3 metres in front.
    box.GetTransform().SetPosition({0, 100, 0});
    auto* mesh = box.AddComponent<MeshRenderer>();
    mesh->SetColor({1, 0, 0, 1});
    SceneObject& standEye = world->CreateObject("Stand Camera");
    standEye.GetTransform().SetPosition({0, 100, -3});
    auto* stand = standEye.AddComponent<Camera>();
    stand->m_CullingMask = 1u << 5;
    RenderTexture texture;
    texture.SetSize(64, 32);  // twice as wide as high, as the image showing it
    stand->SetTargetTexture(&texture);
    EXPECT_FLOAT_EQ(stand->Aspect(), 2.0f);

    SceneObject& canvas = Canvas();
    Element(canvas, 0, 0, 100, 100).AddComponent<Image>()->SetColor({0, 0, 1, 1});  // the panel behind the picture
    auto* picture = Element(canvas, 20, 20, 80, 40).AddComponent<RawImage>();
    picture->SetTexture(&texture);
    // Bounds instead of an exact colour, because lighting darkens the red.
    auto red = [this](int x, int y) {
        const Rgb c = At(x, y);
        return c.r > 120 && c.g < 40 && c.b < 40;  // shaded red
    };
    Draw();
    EXPECT_TRUE(At(150, 50).Near(kWhite)) << "the main camera does not see the stand";
    EXPECT_TRUE(red(60, 40)) << "the box in the middle of the picture";
    EXPECT_FALSE(red(60, 52)) << "the picture keeps the box's shape: the texture's aspect is the image's";
    EXPECT_TRUE(At(22, 22).Near({0, 0, 255})) << "the cleared texture lets the panel show through";
    // Counts the cameras that drew into a texture during the last frame, while Targets() holds
    // what is kept between frames.
    EXPECT_EQ(renderer->Stats().textureCameras, 1u);
    EXPECT_EQ(renderer->Targets().Count(), 1u);

    // The right half of the texture only: the box's middle moves to the image's left edge.
    picture->SetUVRect({0.5f, 0.0f, 0.5f, 1.0f});
    Draw();
    // The image spans x 20 to 100 and now shows u from 0.5 to 1. Pixel 22 falls at u ≈ 0.51,
    // beside the box's middle; pixel 97 at u ≈ 0.98 is past the box and shows the panel.
    EXPECT_TRUE(red(22, 40));
    EXPECT_TRUE(At(97, 40).Near({0, 0, 255}));

    // Without its texture the camera draws to the screen again.
    stand->SetTargetTexture(nullptr);
    Draw();
    EXPECT_EQ(renderer->Stats().textureCameras, 0u);
}

TEST_F(RendererGl, ARenderTextureThatIsGoneFreesItsTarget) {
    SceneObject& eye = world->CreateObject("Stand Camera");
    auto* stand = eye.AddComponent<Camera>();
    auto texture = std::make_unique<RenderTexture>();
    // The camera gets a plain pointer and does not own the texture.
    stand->SetTargetTexture(texture.get());
    Draw();
    EXPECT_EQ(renderer->Targets().Count(), 1u);
    // The texture goes while the camera is still set to it. The next Draw has to notice this and
    // let the target go without being told.
    texture.reset();
    Draw();
    EXPECT_EQ(renderer->Targets().Count(), 0u);
    EXPECT_EQ(renderer->Stats().textureCameras, 0u);
}

TEST_F(RendererGl, TheSunLightsFacesCastsItsAuthoredShadowAndHiddenShadowsComeBackAsAuthored) {
    // A white floor and a box floating above its middle, seen from above and behind; the sun straight up.
    Camera& camera = MainCamera({0, 6, -6});
    // From (0, 6, -6), a pitch of 45 degrees aims at the origin. The line of sight to the floor
    // there passes in front of the box: at the height of its underside, 1.25, it is at z = -1.25,
    // while the box begins at z = -0.75.
    camera.GetTransform().SetEulerAngles({45, 0, 0});
    SceneObject& floor = world->CreateObject("Floor");
    // Half of the 0.2 thickness lower, so the floor's top is at y = 0, the height floorAt
    // projects.
    floor.GetTransform().SetPosition({0, -0.1f, 0});
    auto* ground = floor.AddComponent<MeshRenderer>();
    ground->m_Size = {20, 0.2f, 20};
    ground->SetColor(Color::White());
    SceneObject& box = world->CreateObject("Box");
    box.GetTransform().SetPosition({0, 2, 0});
    box.AddComponent<MeshRenderer>()->m_Size = Vec3(1.5f);
    SceneObject& sunObject = world->CreateObject("Sun");
    sunObject.GetTransform().SetEulerAngles({90, 0, 0});  // shining down
    auto* sun = sunObject.AddComponent<Light>();
    // Sun and ambient add up to 1, so the open floor is full white; where only the ambient 0.4
    // reaches, 0.4 × 255 = 102 is left.
    sun->m_Intensity = 0.6f;
    sun->SetShadows(LightShadows::Hard);
    auto* ambient = world->CreateObject("Ambient").AddComponent<Light>();
    ambient->m_Type = LightType::Ambient;
    ambient->m_Intensity = 0.4f;

    // Finds the pixel showing a point on the floor and returns its red channel; on a white floor
    // under white light one channel is enough.
    auto floorAt = [&](float x, float z) {
        const Vec3 p = camera.WorldToScreenPoint({x, 0, z});
        return At(static_cast<int>(p.x), static_cast<int>(p.y)).r;
    };
    struct Case {
        LightShadows mode;
        bool hidden;
        bool shadowed;
    };
    const Case cases[] = {{LightShadows::Hard, false, true},  {LightShadows::Soft, false, true}, {LightShadows::None, false, false},
                          {LightShadows::Hard, true, false},  {LightShadows::Soft, true, false}};
    for (const Case& c : cases) {
        sun->SetShadows(c.mode);
        // Static, so it affects all lights and has to be switched back after the loop.
        Light::HideShadows(c.hidden);
        Draw();
        EXPECT_NEAR(floorAt(4, 0), 255, 8) << "ambient and sun on a floor in the open";
        if (c.shadowed) EXPECT_NEAR(floorAt(0, 0), 102, 10) << "only the ambient light under the box";
        else EXPECT_NEAR(floorAt(0, 0), 255, 8) << "no shadow: mode " << static_cast<int>(c.mode) << ", hidden " << c.hidden;
        EXPECT_EQ(sun->AuthoredShadows(), c.mode) << "hiding never changes what was authored";
    }
    Light::HideShadows(false);
    // The last case left the sun on Soft but hidden. Shadows() gives the mode in force,
    // AuthoredShadows() the one that was set.
    EXPECT_EQ(sun->Shadows(), LightShadows::Soft) << "shown again: the light's own mode";

    // Nothing moved: the map is not drawn again.
    Draw();
    // The last case drew with shadows hidden, so this first frame with them has to draw the map
    // once.
    EXPECT_EQ(renderer->Stats().shadowMaps, 1u) << "drawn again once shadows show again";
    Draw();
    EXPECT_EQ(renderer->Stats().shadowMaps, 0u);
    // The box moves: the still part is drawn once without it, and the box alone each frame while it moves.
    box.GetTransform().SetPosition({1, 2, 0});
    Draw();
    EXPECT_EQ(renderer->Stats().shadowMaps, 2u);
    // The box is 1.5 wide, so its shadow now reaches from x = 0.25 to 1.75.
    EXPECT_NEAR(floorAt(1, 0), 102, 10) << "the shadow follows the box";
    // This spot lay in the old shadow, which ended at x = -0.75, so a map left over from before
    // would show here.
    EXPECT_NEAR(floorAt(-0.6f, 0), 255, 8);
    Draw();
    EXPECT_EQ(renderer->Stats().shadowMaps, 1u);
    EXPECT_NEAR(floorAt(1, 0), 102, 10);

    // A layer the sun leaves out of its casters casts nothing.
    box.SetLayer(5);
    // Concerns shadows only: the camera's mask is unchanged.
    sun->m_ShadowCasterLayers = ~(1u << 5);
    Draw();
    EXPECT_NEAR(floorAt(1, 0), 255, 8);

    // The ambient light alone: the same on every face, whatever it looks at.
    sun->SetEnabled(false);
    Draw();
    // 0.4 × 255 = 102 again, now on open floor.
    EXPECT_NEAR(floorAt(4, 0), 102, 8);
}

TEST_F(RendererGl, LeavesTheGlStateAsItFoundIt) {
    // Image, camera and box together make the UI and scene drawing both run, so either could leave
    // state behind.
    SceneObject& canvas = Canvas();
    Element(canvas, 0, 0, 50, 50).AddComponent<Image>();
    MainCamera({0, 0, -5});
    world->CreateObject("Crate").AddComponent<BoxCollider>();
    // Each value set here is one that drawing may have to change, and the odd numbers can be told
    // from a state that was merely reset.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 2, 3, 4);
    glViewport(5, 6, 7, 8);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Draw();
    // The -1 start values differ from the 0 expected below, so a query that writes nothing cannot
    // pass.
    GLint scissor[4], viewport[4], framebuffer = -1, program = -1, vao = -1;
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(scissor[2], 3);
    EXPECT_EQ(viewport[0], 5);
    EXPECT_EQ(framebuffer, 0);
    // Nothing was bound before Draw, so 0 is the state to come back to.
    EXPECT_EQ(program, 0);
    EXPECT_EQ(vao, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Registers one option of each kind. Values are reached through getter and setter functions that
// refer to the locals here, so a change made by drawing would show in them.
TEST_F(RendererGl, DebugConsolePageDrawsEveryOptionKindOverTheGame) {
    device::DebugConsole console;
    bool toggle = true;
    int count = 3;
    float speed = 1.5f;
    console.AddAction("Cheats", "Win mission", [] {});
    console.AddToggle("Cheats", "God mode", [&] { return toggle; }, [&](bool v) { toggle = v; });
    console.AddInt("Tuning", "Bandits", [&] { return count; }, [&](int v) { count = v; }, 0, 10);
    console.AddFloat("Tuning", "Speed", [&] { return speed; }, [&](float v) { speed = v; });
    console.AddInfo("loaded Boot");
    std::string error;
    auto overlay = render::DebugConsoleOverlay::Create(*window, error);
    ASSERT_TRUE(overlay) << error;
    Draw();
    // The window's own framebuffer: Present puts the scene there, the overlay goes on top, and the
    // pixels are read back from it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer->Present(kW, kH);
    console.SetVisible(true);
    for (int i = 0; i < 3; ++i) overlay->Draw(console);  // ImGui settles its layout over a few frames
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kW * kH * 3));
    // Rows packed without padding match the buffer of kW × kH × 3 bytes at any width. GL's default
    // rounds each row up to a multiple of 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The buffers are not swapped in this test, so the picture is still in the back one.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kW, kH, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    int dark = 0;  // ImGui's dark window over the white clear colour
    for (std::size_t i = 0; i < pixels.size(); i += 3)
        if (pixels[i] < 100 && pixels[i + 1] < 100 && pixels[i + 2] < 120) ++dark;
    // A tenth of the window, 2000 of its 20000 pixels.
    EXPECT_GT(dark, kW * kH / 10);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(toggle);  // drawing alone changes nothing
    overlay.reset();
}

// Starts this same executable again under a virtual display, limited to the RendererGl tests. The
// filter leaves this test out, so the child does not start another one.
TEST(RendererUnderVirtualDisplay, RunsTheGlTests) {
    if (std::getenv("DISPLAY") != nullptr) GTEST_SKIP() << "a display is here: the GL tests ran directly";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    char self[4096] = {};
    // readlink adds no terminating zero; the zeroed buffer and the byte held back supply it.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(n, 0);
    const std::string log = ::testing::TempDir() + "dorvane-render-gl-" + std::to_string(::getpid()) + ".log";
    // Each run starts its search for a free display at its own number: tests running side by side would
    // otherwise race for the same one.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n ") + std::to_string(100 + getpid() % 4000) +
                                " -s '-screen 0 640x480x24' '" + self +
                                "' --gtest_filter='RendererGl.*' > '" + log + "' 2>&1";
    // Waits for the child, whose output goes to the log file and is read from there afterwards.
    const int status = std::system(command.c_str());
    std::string output;
    // If the log cannot be opened, output stays empty and the check for the passed count fails.
    if (FILE* f = std::fopen(log.c_str(), "r")) {
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof(buffer), f)) > 0) output.append(buffer, got);
        std::fclose(f);
    }
    // Removed before the checks; its text is already in output for the failure messages.
    std::remove(log.c_str());
    EXPECT_EQ(status, 0) << output;
    // Skipped tests still give status 0, so without this a child that found no display would count
    // as a success.
    EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
    // The number of RendererGl tests in this file. It has to change whenever one is added or
    // removed.
    EXPECT_NE(output.find("[  PASSED  ] 12 tests"), std::string::npos) << output;
}

}  // namespace
