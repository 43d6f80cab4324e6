#pragma once
// Beside a settings panel: a two-step combination of settings values (aim sensitivity, sound, haptics)
// opens the debug console, and a stored flag keeps it open on later starts. Development builds only: in a
// release build the component does nothing and the console never opens.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"

namespace Dorvane::UI {
class SettingsUI;
}

namespace Dorvane::Debugging {

struct UnlockStep {
    int Sensitivity = 1;
    bool Sound = false;
    bool Haptics = false;
    static void Reflect(engine::TypeBuilder<UnlockStep>& t);
    bool operator==(const UnlockStep&) const = default;
};

class DebugConsoleUnlocker : public engine::Component {
    DORVANE_OBJECT(DebugConsoleUnlocker, engine::Component)

public:
    static constexpr const char* kUnlockedKey = "debug_console_unlocked";

    engine::Ref<UI::SettingsUI> _settingsUI;  // the panel on the same object when empty
    UnlockStep m_FirstStep{1, false, false};
    UnlockStep m_SecondStep{10, true, false};

    static bool IsUnlocked;

    static void Reflect(engine::TypeBuilder<DebugConsoleUnlocker>& t);

    void Awake() override;
    // The settings as they are now, in the terms of a step.
    static UnlockStep CurrentSettings();

private:
    void OnSettingsChanged();
    static void Unlock();

    bool _matchedFirstPart = false;
    engine::Subscription settingsChanged;
};

}  // namespace Dorvane::Debugging
