// What the UI costs per frame as a screen grows, over a grid of buttons with labels: a frame where
// nothing moved (widget states and the draw list), a frame where one label changed (the layout runs
// again) and one pointer ray cast.
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds the whole scene in its constructor, so a benchmark that creates one before its loop times
// only the calls inside the loop. Each button adds two objects and two graphics: 1024 buttons make
// 2048 objects, plus the canvas and the grid.
struct Screen {
    explicit Screen(int buttons) {
        world.CreateScene("Bench");
        ui = &world.AddSystem<engine::UISystem>(world);
        ui->SetScreenSize({1080, 1920});
        engine::SceneObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& grid = world.CreateObject("Grid", &canvas);
        auto* gridRect = grid.AddComponent<engine::RectTransform>();
        gridRect->SetAnchors({0, 0}, {1, 1});
        gridRect->SetSizeDelta({0, 0});
        grid.AddComponent<engine::GridLayoutGroup>()->SetCellSize({100, 60});
        for (int i = 0; i < buttons; ++i) {
            engine::SceneObject& button = world.CreateObject("Button", &grid);
            button.AddComponent<engine::RectTransform>();
            button.AddComponent<engine::Image>();
            button.AddComponent<engine::Button>();
            engine::SceneObject& label = world.CreateObject("Label", &button);
            auto* labelRect = label.AddComponent<engine::RectTransform>();
            labelRect->SetAnchors({0, 0}, {1, 1});
            labelRect->SetSizeDelta({0, 0});
            label.AddComponent<engine::Text>()->SetText("<size=+4>Item</size> " + std::to_string(i));
        }
        // The first layout pass runs here, so the timed loops start from a screen that is already
        // laid out.
        ui->UpdateLayout();
    }
    engine::World world;
    // Points at a system created through world, so it must not be used after this Screen is gone.
    engine::UISystem* ui = nullptr;
};

void BM_LayoutPass(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    for (auto _ : state) screen.ui->UpdateLayout();
    state.SetComplexityN(state.range(0));
}
// The sizes run 16, 64, 256 and 1024; SetComplexityN passes each one to the fit that Complexity()
// asks for.
BENCHMARK(BM_LayoutPass)->RangeMultiplier(4)->Range(16, 1024)->Complexity();

void BM_LayoutPassAfterChange(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    // One label is changed at every screen size, so the growth in time comes from the size of the
    // screen and not from the number of edits.
    auto* label = screen.world.FindObjectOfType<engine::Text>();
    int n = 0;
    for (auto _ : state) {
        // The counter makes each text differ from the one before, so the change is real on every
        // pass.
        label->SetText(std::to_string(++n));
        screen.ui->UpdateLayout();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutPassAfterChange)->RangeMultiplier(4)->Range(16, 1024)->Complexity();

void BM_RaycastAll(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    // The point is half a cell in from x 0 (100 / 2 = 50) and half a cell short of the screen
    // height (1920 - 60 / 2 = 1890). DoNotOptimize keeps the compiler from dropping a result that
    // nothing reads.
    for (auto _ : state) benchmark::DoNotOptimize(screen.ui->RaycastAll({50, 1890}));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RaycastAll)->RangeMultiplier(4)->Range(16, 1024)->Complexity();

}  // namespace
