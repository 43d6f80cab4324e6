// One drawn frame of a busy screen: 500 scene primitives (boxes, spheres, capsules, mesh renderers, in
// front of a camera) and 300 widgets (images, radial fills, rich-text labels), on an offscreen target of
// a hidden window at phone size. Run under a display (xvfb-run -a with Mesa's software renderer); without
// one the benchmark reports that it was skipped.
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneCache.h"
#include "engine/render/SceneGeometry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>

namespace {

using namespace engine;

constexpr int kWidth = 540, kHeight = 960;

struct BusyScreen {
    BusyScreen(int primitives, int widgets, int lit) {
        world.CreateScene("Bench");
        world.AddSystem<PhysicsWorld>(world);
        CameraSystem::Install(world).SetScreenSize(kWidth, kHeight);
        RenderSystem::Install(world);  // the registries the renderer draws from, as in the window
        ui = &world.AddSystem<UISystem>(world);
        ui->SetScreenSize({kWidth, kHeight});
        SceneObject& eye = world.CreateObject("Camera");
        eye.SetTag(Camera::kMainCameraTag);
        eye.GetTransform().SetPosition({0, 6, -18});
        eye.GetTransform().SetEulerAngles({15, 0, 0});
        eye.AddComponent<Camera>();
        for (int i = 0; i < primitives; ++i) {
            SceneObject& o = world.CreateObject("Prop " + std::to_string(i));
            o.GetTransform().SetPosition({static_cast<float>(i % 25) - 12.0f, static_cast<float>((i / 25) % 4), static_cast<float>(i / 25)});
            o.SetLayer(i % 20 == 0 ? 17 : i % 7);
            switch (i % 4) {
                case 0: o.AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f}); break;
                case 1: o.AddComponent<SphereCollider>()->SetRadius(0.4f); break;
                case 2: o.AddComponent<CapsuleCollider>()->SetRadius(0.3f); break;
                default: o.AddComponent<MeshRenderer>()->SetMesh(MeshShape::Cylinder); break;
            }
        }
        SceneObject& canvas = world.CreateObject("Hud");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        for (int i = 0; i < widgets; ++i) {
            SceneObject& w = world.CreateObject("Widget", &canvas);
            auto* rect = w.AddComponent<RectTransform>();
            rect->SetAnchors({0, 0}, {0, 0});
            rect->SetPivot({0, 0});
            rect->SetAnchoredPosition({static_cast<float>((i % 10) * 54), static_cast<float>((i / 10) * 32)});
            rect->SetSizeDelta({50, 28});
            if (i % 3 == 2) {
                auto* text = w.AddComponent<Text>();
                text->SetText("<b>" + std::to_string(i) + "</b> <color=#FFCC00>xp</color>");
                text->SetFontSize(18);
            } else {
                auto* image = w.AddComponent<Image>();
                image->SetColor({0.2f, 0.6f, 1.0f, 0.8f});
                if (i % 3 == 1) {
                    image->SetFillMethod(FillMethod::Radial360);
                    image->SetFillAmount(0.3f + 0.002f * static_cast<float>(i));
                }
            }
        }
        if (lit > 0) {
            // A mission's lights: a sun with soft (1) or hard (2) shadows and the sky's ambient light;
            // one prop moves each frame, so the sun's shadow map is drawn again every frame.
            SceneObject& sun = world.CreateObject("Sun");
            sun.GetTransform().SetEulerAngles({50, 30, 0});
            auto* light = sun.AddComponent<Light>();
            light->m_Intensity = 0.62f;
            light->SetShadows(lit == 3 ? LightShadows::None : lit == 2 ? LightShadows::Hard : LightShadows::Soft);
            auto* ambient = world.CreateObject("Ambient Light").AddComponent<Light>();
            ambient->m_Type = LightType::Ambient;
            ambient->m_Intensity = 0.5f;
            mover = &world.CreateObject("Mover");
            mover->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        }
        world.Frame(1.0 / 60.0);  // layout and the draw list
    }
    void Step() {
        if (mover) mover->GetTransform().SetPosition({static_cast<float>(++frame % 10), 0.5f, 2.0f});
    }
    SceneObject* mover = nullptr;
    int frame = 0;
    World world;
    UISystem* ui = nullptr;
};

void BM_DrawnFrame(benchmark::State& state) {
    std::string error;
    render::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    auto window = render::GlWindow::Open(options, error);
    if (!window) {
        state.SkipWithError(("skipped, no OpenGL window (run under xvfb-run -a): " + error).c_str());
        return;
    }
    auto renderer = render::Renderer::Create({}, error);
    if (!renderer) {
        state.SkipWithError(("skipped: " + error).c_str());
        return;
    }
    {
        BusyScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
        for (auto _ : state) {
            screen.Step();
            renderer->RenderWorld(screen.world, kWidth, kHeight);
            glFinish();  // the software rasteriser's work belongs to the frame
        }
        state.counters["primitives"] = static_cast<double>(renderer->Stats().primitives);
        state.counters["widgets"] = static_cast<double>(renderer->Stats().widgets);
        state.counters["drawCalls"] = static_cast<double>(renderer->Stats().drawCalls);
        state.counters["shadowMaps"] = static_cast<double>(renderer->Stats().shadowMaps);
        state.SetLabel(window->Description());
    }
    renderer.reset();
}
// The third argument lights the screen with a sun casting soft (1) or hard (2) shadows and an ambient light.
BENCHMARK(BM_DrawnFrame)
    ->Args({500, 300, 0})
    ->Args({100, 50, 0})
    ->Args({500, 300, 1})
    ->Args({100, 50, 1})
    ->Args({500, 300, 2})
    ->Args({500, 300, 3})
    ->Unit(benchmark::kMillisecond);

// The scene pass's CPU side without a display, on the same busy screen with one prop moving: every
// primitive gathered and rebuilt from a walk of the world each frame (what the renderer did), against
// the kept geometry (only the mover is rebuilt). The upload followed the same split: all of it each
// frame before, the dynamic part alone now.
void BM_SceneGeometryEveryFrame(benchmark::State& state) {
    BusyScreen screen(static_cast<int>(state.range(0)), 0, 0);
    render::SceneGeometry geometry;
    Transform& mover = screen.world.FindObjectOfType<MeshRenderer>()->GetTransform();
    float y = 0.0f;
    for (auto _ : state) {
        mover.SetPosition({0, y += 0.01f, 0});
        geometry.Collect(screen.world);
        benchmark::DoNotOptimize(geometry.VertexCount());
    }
}
BENCHMARK(BM_SceneGeometryEveryFrame)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_SceneGeometryKept(benchmark::State& state) {
    BusyScreen screen(static_cast<int>(state.range(0)), 0, 0);
    render::SceneCache cache;
    Transform& mover = screen.world.FindObjectOfType<MeshRenderer>()->GetTransform();
    float y = 0.0f;
    for (auto _ : state) {
        mover.SetPosition({0, y += 0.01f, 0});
        benchmark::DoNotOptimize(cache.Refresh(screen.world, {}));
    }
    state.counters["staticBuilds"] = static_cast<double>(cache.StaticBuilds());
}
BENCHMARK(BM_SceneGeometryKept)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
