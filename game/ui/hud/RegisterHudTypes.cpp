/*
 * Requests the type description of the HUD's components and data in a single call, and names the
 * values of two enums on the way. It keeps no state of its own and returns nothing; what it leaves
 * behind lives in the engine's reflection system. A new HUD type needs its own line here and its
 * header included above.
 */
#include "game/ui/hud/RegisterHudTypes.h"

#include "engine/reflect/Reflect.h"
#include "game/ui/hud/CanvasSpawner.h"
#include "game/ui/hud/ChallengeList.h"
#include "game/ui/hud/Crosshair.h"
#include "game/ui/hud/Effects.h"
#include "game/ui/hud/Markers.h"
#include "game/ui/hud/MissionPanels.h"
#include "game/ui/hud/MissionStartUI.h"
#include "game/ui/hud/PlayerUICollection.h"
#include "game/ui/hud/Roster.h"
#include "game/ui/hud/TouchControls.h"
#include "game/ui/hud/UICameraOverlay.h"
#include "game/ui/hud/WeaponSwitchUI.h"

namespace Dorvane {

void RegisterHudTypes() {
    engine::TypeOf<Tessaly::Brackwell::Interface::CanvasSpawner>();
    engine::TypeOf<UI::PlayerUICollection>();
    engine::TypeOf<ChallengeItem>();
    engine::TypeOf<ChallengeGroupUI>();
    engine::TypeOf<MissionStartUI>();
    engine::TypeOf<UI::LevelNumberUI>();
    engine::TypeOf<UI::PauseButtonUI>();
    engine::TypeOf<Prefabs::UI::LevelRestartUI>();
    engine::TypeOf<UI::UICameraOverlay>();
    engine::TypeOf<UI::CrosshairImageHolder>();
    engine::TypeOf<Tessaly::Brackwell::Interface::Crosshair>();
    engine::TypeOf<CrosshairColorDecider>();
    engine::TypeOf<CrosshairCanvasTester>();
    engine::TypeOf<CrosshairThicknessTester>();
    // The numbers repeat the enumerators declared in OnScreenButton, so a change there has to be
    // made here too. The names come before the button's own entry because its field
    // m_SendPerformOn has this enum type.
    engine::RegisterEnum<UI::OnScreenButton::PerformOn>({{"ButtonDown", 0}, {"ButtonUp", 1}});
    engine::TypeOf<UI::OnScreenButton>();
    // ShootButton derives from OnScreenButton and follows its base in the list.
    engine::TypeOf<UI::ShootButton>();
    engine::TypeOf<UI::ScopeCloseButton>();
    engine::TypeOf<UI::ReloadUI>();
    engine::TypeOf<UI::PlayerReloadUI>();
    engine::TypeOf<UI::PlayerCoverUI>();
    engine::TypeOf<UI::GrenadeThrowButtonUI>();
    engine::TypeOf<UI::GunPickupButtonUI>();
    engine::TypeOf<RoomGrenadeAction>();
    engine::TypeOf<WeaponSwitchUI>();
    engine::TypeOf<WeaponSwitchButton>();
    engine::TypeOf<UI::EnemyIndicatorUI>();
    engine::TypeOf<UI::FarawayEnemyIndicator>();
    engine::TypeOf<UI::AlertIndicatorUI>();
    engine::TypeOf<UI::HealthBarUI>();
    engine::TypeOf<UI::SpotMeterUI>();
    engine::TypeOf<UI::TimerUI>();
    engine::TypeOf<ExplosiveIndicatorUI>();
    engine::TypeOf<KamikazeExplosiveUI>();
    // A data asset, not a component: the roster nodes refer to it for titles and icons.
    engine::TypeOf<EnemyInformationByType>();
    engine::TypeOf<EnemyContractNode>();
    engine::TypeOf<EnemyContractUI>();
    engine::TypeOf<UI::ComboKillUI>();
    engine::TypeOf<NotificationUI>();
    // This enum belongs to the engine, but its value names are given here, ahead of the effect
    // types. The text Yoyo, for instance, stands for 1.
    engine::RegisterEnum<engine::LoopType>({{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}});
    engine::TypeOf<Utilities::BreathingEffect>();
    engine::TypeOf<Utilities::RotateObjectUI>();
    engine::TypeOf<BreathingColorEffect>();
    engine::TypeOf<UI::UILightEffect>();
    engine::TypeOf<Tessaly::Brackwell::Interface::ImageWeapon>();
    engine::TypeOf<Tessaly::Brackwell::Interface::CanvasAlpha>();
    engine::TypeOf<Tessaly::Brackwell::Interface::TextAmmunitionCurrent>();
    engine::TypeOf<Tessaly::Brackwell::Interface::TextAmmunitionTotal>();
    engine::TypeOf<Tessaly::Brackwell::Interface::TextGrenadesCurrent>();
    engine::TypeOf<Tessaly::Brackwell::Interface::TextInteraction>();
    engine::TypeOf<Tessaly::Brackwell::Interface::TextMouseLock>();
    engine::TypeOf<Tessaly::Brackwell::Interface::TextTimescale>();
    engine::TypeOf<Tessaly::Brackwell::Interface::TextTutorial>();
}

}  // namespace Dorvane
