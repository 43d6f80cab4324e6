#!/usr/bin/env python3
"""Writes content/assets/animators/KitArms_<Class>.json: the first-person arms' controller of each weapon
class, which the action controller puts on the arms when a weapon of that class is equipped. Each has the
shared parameters of KitArms.json and the layers the controller plays its actions on; the state lengths
and the events the clips send (ammunition fill, magazine, knife, grenade, the end of each action) time
the reloads, switches, throws and attacks. Run it after changing a class's timings; the output is checked in."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content" / "assets" / "animators"

# Seconds per class. reload matches the weapon's reloadTime (the reload display counts it down).
CLASS = {
    "Pistol": dict(fire=0.2, reload=1.2, reload_empty=1.5, holster=0.4, unholster=0.4, inspect=2.0),
    "Rifle": dict(fire=0.12, reload=1.8, reload_empty=2.2, holster=0.5, unholster=0.5, inspect=2.4),
    "Sniper": dict(fire=0.35, reload=2.4, reload_empty=2.8, holster=0.6, unholster=0.6, inspect=2.6, bolt=0.9),
    "Special": dict(fire=0.3, reload_open=0.5, reload_insert=0.45, reload_close=0.6, holster=0.55, unholster=0.55,
                    inspect=2.4),
}
GRENADE_THROW = 1.2
KNIFE_ATTACK = 0.9


def event(name, at, value=None):
    e = {"m_FunctionName": name, "m_NormalizedTime": at}
    if value is not None:
        e["m_Int"] = value
    return e


def sound(kind, delay=0.0):
    hook = {"$type": "PlaySoundCharacterBehaviour", "soundType": kind}
    if delay:
        hook["delay"] = delay
    return hook


def state(name, length, loop=False, events=None, hooks=None):
    s = {"m_Name": name, "m_Length": length}
    if loop:
        s["m_Loop"] = True
    if events:
        s["m_Events"] = events
    if hooks:
        s["m_Behaviours"] = hooks
    return s


def back_to_empty(name, duration=0.1):
    return {"m_From": name, "m_To": "Empty", "m_HasExitTime": True, "m_ExitTime": 1.0, "m_Duration": duration}


def on_bool(source, target, parameter, mode="If", duration=0.1):
    return {"m_From": source, "m_To": target, "m_Duration": duration,
            "m_Conditions": [{"m_Parameter": parameter, "m_Mode": mode}]}


def layer(name, states, transitions, weight=1.0):
    return {"m_Name": name, "m_DefaultWeight": weight, "m_DefaultState": "Empty",
            "m_States": [state("Empty", 1.0, loop=True)] + states, "m_Transitions": transitions}


def actions_layer(c):
    states, transitions = [], []
    if "reload" in c:
        states.append(state("Reload", c["reload"], events=[
            event("OnSetActiveMagazine", 0.25, 0), event("OnSetActiveMagazine", 0.45, 1),
            event("OnAmmunitionFill", 0.6, 0), event("OnAnimationEndedReload", 1.0)]))
        states.append(state("Reload Empty", c["reload_empty"], events=[
            event("OnSetActiveMagazine", 0.2, 0), event("OnSetActiveMagazine", 0.4, 1),
            event("OnAmmunitionFill", 0.55, 0), event("OnSlideBack", 0.75, 0), event("OnAnimationEndedReload", 1.0)]))
        transitions += [back_to_empty("Reload"), back_to_empty("Reload Empty")]
    else:
        # Shell by shell: one shell per loop of the insert until the magazine is full, then the close.
        states.append(state("Reload Open", c["reload_open"], hooks=[sound("ReloadOpen")]))
        states.append(state("Reload Insert", c["reload_insert"], loop=True, events=[event("OnAmmunitionFill", 0.6, 1)],
                            hooks=[sound("ReloadInsert")]))
        states.append(state("Reload Close", c["reload_close"], events=[event("OnAnimationEndedReload", 1.0)],
                            hooks=[sound("ReloadClose")]))
        transitions += [{"m_From": "Reload Open", "m_To": "Reload Insert", "m_HasExitTime": True, "m_ExitTime": 1.0,
                         "m_Duration": 0.05},
                        on_bool("Reload Insert", "Reload Close", "Reloading", "IfNot", 0.05),
                        back_to_empty("Reload Close")]
    states.append(state("Inspect", c["inspect"], events=[event("OnAnimationEndedInspect", 1.0)]))
    transitions.append(back_to_empty("Inspect", 0.2))
    if "bolt" in c:
        states.append(state("Bolt Action", c["bolt"], events=[event("OnEjectCasing", 0.4), event("OnAnimationEndedBolt", 1.0)],
                            hooks=[{"$type": "BoltBehaviour"}, sound("BoltAction")]))
        transitions += [on_bool("Empty", "Bolt Action", "Bolt Action", "If", 0.05), back_to_empty("Bolt Action", 0.05)]
    return layer("Layer Actions", states, transitions)


def build(name, c):
    base = json.loads((ROOT / "KitArms.json").read_text())
    overlay = layer("Layer Overlay", [
        state("Fire", c["fire"], events=[] if "bolt" in c else [event("OnEjectCasing", 0.1)]),
        state("Fire Empty", 0.25, hooks=[sound("FireEmpty")])],
        [back_to_empty("Fire", 0.05), back_to_empty("Fire Empty", 0.05)])
    holster = layer("Layer Holster", [
        state("Holster", c["holster"], events=[event("OnAnimationEndedHolster", 1.0)], hooks=[sound("Holster")]),
        state("Holstered", 1.0, loop=True),
        state("Unholster", c["unholster"], events=[event("OnAnimationEndedHolster", 1.0)], hooks=[sound("Unholster")])],
        [on_bool("Empty", "Holster", "Holstered"),
         on_bool("Unholster", "Holster", "Holstered"),
         {"m_From": "Holster", "m_To": "Holstered", "m_HasExitTime": True, "m_ExitTime": 1.0, "m_Duration": 0.0},
         on_bool("Holstered", "Unholster", "Holstered", "IfNot"),
         back_to_empty("Unholster")])
    # Both arms play the throw and the knife; the right arm's clips carry the events and the sounds, so
    # each happens once.
    left = layer("Layer Actions Arm Left", [state("Grenade Throw", GRENADE_THROW), state("Knife Attack", KNIFE_ATTACK)],
                 [back_to_empty("Grenade Throw"), back_to_empty("Knife Attack")])
    right = layer("Layer Actions Arm Right", [
        state("Grenade Throw", GRENADE_THROW, events=[event("OnGrenade", 0.45), event("OnAnimationEndedGrenadeThrow", 1.0)],
              hooks=[sound("GrenadeThrow")]),
        state("Knife Attack", KNIFE_ATTACK, events=[event("OnSetActiveKnife", 0.05, 1), event("OnSetActiveKnife", 0.9, 0),
                                                    event("OnAnimationEndedMelee", 1.0)], hooks=[sound("Melee")])],
        [back_to_empty("Grenade Throw"), back_to_empty("Knife Attack")])
    return {"$type": "AnimatorController",
            "$comment": f"generated by scripts/generate-arms-controllers.py: the arms with a {name.lower()}",
            "m_Name": f"KitArms_{name}",
            "m_Parameters": base["m_Parameters"],
            "m_Layers": base["m_Layers"] + [overlay, holster, actions_layer(c), left, right]}


def main():
    for name, c in CLASS.items():
        (ROOT / f"KitArms_{name}.json").write_text(json.dumps(build(name, c), indent=2) + "\n")


if __name__ == "__main__":
    main()
