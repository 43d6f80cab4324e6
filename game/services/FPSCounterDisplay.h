#pragma once
// The on-screen frame-rate readout the debug options switch on and off. The wish is kept while no readout
// exists and applied to the next one that is created.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/FPSCounter.h"

#include <memory>

namespace engine {
class Canvas;
class Text;
}  // namespace engine

namespace Dorvane::Utilities {

class FPSCounterDisplay : public engine::Component {
    DORVANE_OBJECT(FPSCounterDisplay, engine::Component)

public:
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::Text> m_FPSText;
    int frameRange = 60;

    static FPSCounterDisplay* Instance;
    static bool IsActive() { return _isActive; }
    static void SetIsActive(bool value);

    static void Reflect(engine::TypeBuilder<FPSCounterDisplay>& t);

    void SetAsEnabled(bool value);
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static bool _isActive;
    std::unique_ptr<FPSCounter> _fpsCounter;
};

}  // namespace Dorvane::Utilities
