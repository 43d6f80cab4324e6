#!/usr/bin/env python3
"""Writes the mission's heads-up display templates:
  content/templates/ui/PlayerHUD.json     placed below the player: the HUD set and its controls, the mission
                                          panels (start panel, level label, restart, pause menu) and the hit
                                          overlay; its spawner creates the player's HUD canvas
  content/templates/ui/PlayerCanvas.json  the player's HUD canvas: what the cut-aways hide with the HUD set

Positions are in the 1080x1920 portrait reference space of the canvas scaler. Run it after changing the layout:
    scripts/generate-hud.py
"""
import json
import os

DARK = "#1B2230E6"
BACKDROP = "#0B0F16C8"
PANEL = "#263041FF"
ACCENT = "#F2B233FF"
GREY = "#6B7486FF"
WHITE = "#FFFFFFFF"
RED = "#E05050FF"
DONE_TEXT = "#8C96A8FF"
CHALLENGE_LINES = 3


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"$type": "RectTransform", "m_AnchorMin": list(anchor_min), "m_AnchorMax": list(anchor_max or anchor_min),
            "m_Pivot": list(pivot), "m_AnchoredPosition": list(pos), "m_SizeDelta": list(size)}


def stretch(inset=(0, 0, 0, 0)):
    """Fills the parent less (left, bottom, right, top)."""
    l, b, r, t = inset
    return {"$type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_Pivot": [0.5, 0.5],
            "m_AnchoredPosition": [(l - r) / 2, (b - t) / 2], "m_SizeDelta": [-(l + r), -(b + t)]}


def image(color, raycast=False, **extra):
    c = {"$type": "Image", "m_Color": color}
    if not raycast:
        c["m_RaycastTarget"] = False
    c.update(extra)
    return c


def text(value, size=40, align="Center", color=WHITE, wrap=False, cid=None):
    c = {"$type": "Text", "m_Text": value, "m_FontSize": size, "m_Alignment": align, "m_Color": color, "m_RaycastTarget": False}
    if wrap:
        c["m_WordWrap"] = True
    if cid:
        c["$id"] = cid
    return c


def obj(name, components, children=None, id=None, active=True):
    o = {"name": name, "components": components}
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def label(name, value, r, size=40, align="Center", color=WHITE, id=None, wrap=False):
    return obj(name, [r, text(value, size, align, color, wrap)], id=id)


def button(name, id, r, color, caption, size=44, children=None, active=True):
    return obj(name, [r, image(color, raycast=True), {"$type": "Button"}],
               [label("Label", caption, stretch(), size)] + (children or []), id=id, active=active)


def canvas_components(sort):
    return [{"$type": "Canvas", "m_SortOrder": sort},
            {"$type": "CanvasScaler", "m_UiScaleMode": "ScaleWithScreenSize", "m_ReferenceResolution": [1080, 1920],
             "m_MatchWidthOrHeight": 0.5},
            stretch()]


def panel(name, component, canvas_id, group_id, sort, children, active=True):
    """A UIPanel on its object; the canvas it shows and hides is its child, so the panel keeps running."""
    component = dict(component, m_Canvas=canvas_id, m_Panel=group_id)
    canvas = obj("Canvas", canvas_components(sort) + [{"$type": "CanvasGroup", "$id": group_id}], children, id=canvas_id)
    return obj(name, [component], [canvas], active=active)


# ---- the mission panels ----

def challenge_line(i):
    p = f"challenge{i}"
    y = 130 - i * 130
    return obj(f"Challenge {i + 1}", [rect(pos=(0, y), size=(900, 110)),
                                      {"$type": "ChallengeItem", "m_StarNormal": p + "Open", "m_StarComplete": p + "Done",
                                       "m_ChallengeDetails": p + "Text", "m_CompletedTextColor": DONE_TEXT,
                                       "m_ChallengeCompleteSfx": "ProgressComplete"}],
               [obj("Open Star", [rect((0, 0.5), pos=(60, 0), size=(64, 64)), image(GREY)], id=p + "Open"),
                obj("Done Star", [rect((0, 0.5), pos=(60, 0), size=(64, 64)), image(ACCENT)], id=p + "Done", active=False),
                obj("Text", [rect((0, 0.5), (1, 0.5), pos=(70, 0), size=(-160, 100)), text("", 40, "Left", WHITE, wrap=True)],
                    id=p + "Text")],
               id=p)


def mission_start():
    lines = [challenge_line(i) for i in range(CHALLENGE_LINES)]
    children = [
        obj("Backdrop", [stretch(), image(BACKDROP)]),
        obj("Mission Label", [rect((0.5, 1), pos=(0, -460), size=(960, 240)), {"$type": "CanvasGroup"}],
            [label("Number", "MISSION 1", rect((0.5, 1), (0.5, 1), pos=(0, -60), size=(960, 120)), 104, color=ACCENT, id="missionNumber"),
             label("World", "", rect((0.5, 0), (0.5, 0), pos=(0, 50), size=(960, 80)), 56, id="missionWorld")],
            id="missionLabel"),
        obj("Challenges", [rect(pos=(0, 40), size=(960, 420)), image(DARK), {"$type": "ChallengeGroupUI", "m_ChallengeItems": [f"challenge{i}" for i in range(CHALLENGE_LINES)]}],
            lines, id="challenges"),
        button("Start Button", "missionStartButton", rect((0.5, 0), pos=(0, 380), size=(620, 170)), ACCENT, "START", 64),
    ]
    component = {"$type": "MissionStartUI", "m_MissionStartButton": "missionStartButton", "m_ChallengesPanel": "challenges",
                 "m_MissionLabel": "missionLabel", "m_MissionNumberLabel": "missionNumber", "m_MissionName": "missionWorld",
                 "m_MissionStartButtonShowDuration": 0.3, "m_MissionStartButtonShowEase": "OutBack", "m_MissionLabelShowDuration": 0.35,
                 "m_HideDelay": 0.2, "m_AnimateInDuration": 0.2}
    return panel("Mission Start", component, "missionStartCanvas", "missionStartPanel", 40, children)


def level_number():
    return panel("Level Number", {"$type": "LevelNumberUI", "m_LevelNumberText": "levelNumberText"}, "levelNumberCanvas", "levelNumberPanel", 20,
                 [label("Text", "MISSION 1", rect((0, 1), pos=(200, -70), size=(360, 70), pivot=(0.5, 0.5)), 44, "Left", id="levelNumberText")])


def restart():
    return panel("Restart", {"$type": "LevelRestartUI", "m_RestartButton": "restartButton"}, "restartCanvas", "restartPanel", 20,
                 [button("Restart Button", "restartButton", rect((1, 1), pos=(-250, -70), size=(150, 90)), DARK, "QUIT", 36)])


def settings_row(name, y, control):
    return obj(name, [rect(pos=(0, y), size=(720, 100))],
               [label("Label", name.upper(), rect((0, 0.5), pos=(180, 0), size=(360, 90)), 40, "Left"), control])


def pause():
    toggle = lambda id: obj("Toggle", [rect((1, 0.5), pos=(-70, 0), size=(90, 90)), image(GREY, raycast=True),
                                       {"$type": "Toggle", "m_IsOn": True, "m_Graphic": id + "Check"}],
                            [obj("Check", [stretch((14, 14, 14, 14)), image(ACCENT)], id=id + "Check")], id=id)
    slider = obj("Slider", [rect((1, 0.5), pos=(-200, 0), size=(360, 40)), image(GREY, raycast=True),
                            {"$type": "Slider", "m_FillRect": "sensitivityFill", "m_HandleRect": "sensitivityHandle", "m_MinValue": 0,
                             "m_MaxValue": 10, "m_WholeNumbers": True, "m_Value": 5}],
                 [obj("Fill Area", [stretch()], [obj("Fill", [stretch(), image(ACCENT)], id="sensitivityFill")]),
                  obj("Handle Area", [stretch()], [obj("Handle", [rect(size=(50, 70)), image(WHITE)], id="sensitivityHandle")])],
                 id="sensitivitySlider")
    card = obj("Card", [rect(size=(860, 1000)), image(PANEL, raycast=True)], [
        label("Mission", "Mission 1", rect((0.5, 1), pos=(0, -90), size=(760, 100)), 64, color=ACCENT, id="pauseMission"),
        settings_row("Sound", 220, toggle("sfxToggle")),
        settings_row("Haptics", 90, toggle("hapticToggle")),
        settings_row("Sensitivity", -40, slider),
        label("Sensitivity Value", "5", rect(pos=(330, -40), size=(80, 80)), 40, id="sensitivityValue"),
        button("Close", "pauseClose", rect((0.5, 0), pos=(0, 310), size=(560, 120)), ACCENT, "RESUME", 52),
        button("Home", "pauseHome", rect((0.5, 0), pos=(-145, 150), size=(270, 110)), DARK, "HOME", 44),
        button("Restart", "pauseRestart", rect((0.5, 0), pos=(145, 150), size=(270, 110)), DARK, "RESTART", 44),
    ])
    settings = {"$type": "SettingsUI", "m_IsPauseMenu": True, "m_CloseButton": "pauseClose", "m_HomeButton": "pauseHome",
                "m_RestartButton": "pauseRestart", "m_MissionNameText": "pauseMission", "m_MainCloseButton": "pauseMainClose",
                "m_SfxToggle": "sfxToggle", "m_HapticToggle": "hapticToggle", "m_SensitivitySlider": "sensitivitySlider",
                "m_SensitivityValueText": "sensitivityValue", "m_UsePopAnimation": True, "m_PopRect": "pauseCard"}
    card["id"] = "pauseCard"
    menu = panel("Pause Menu", dict(settings, **{"$id": "pauseMenu"}), "pauseMenuCanvas", "pauseMenuPanel", 60,
                 [obj("Backdrop", [stretch(), image(BACKDROP, raycast=True)]), card,
                  button("Main Close", "pauseMainClose", rect((1, 1), pos=(-90, -90), size=(110, 110)), DARK, "X", 48, active=False)])
    button_panel = panel("Pause Button", {"$type": "PauseButtonUI", "m_SettingsPanel": "pauseMenu", "m_PauseButton": "pauseButton"},
                         "pauseCanvas", "pausePanel", 20,
                         [button("Pause Button", "pauseButton", rect((1, 1), pos=(-90, -70), size=(110, 90)), DARK, "II", 44)])
    return [button_panel, menu]


def player_hud():
    missions = obj("Mission Panels", [rect()], [mission_start(), level_number(), restart()] + pause())
    collection = obj("Player UI Collection", [{"$type": "PlayerUICollection", "m_UiGameObjects": [], "m_ShowOnMissionStart": True}])
    return {
        "$comment": "written by scripts/generate-hud.py: the HUD below the player (its set, controls and mission panels); the spawner creates PlayerCanvas",
        "name": "Player HUD",
        "components": [{"$type": "CanvasSpawner", "canvasPrefab": "PlayerCanvas"}],
        "children": [collection, missions, {"template": "PlayerDamageOverlay"}],
    }


def player_canvas():
    return {
        "$comment": "written by scripts/generate-hud.py: the player's HUD canvas, hidden with the HUD set",
        "name": "Player Canvas",
        "components": canvas_components(10),
        "children": [],
    }


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "content", "templates", "ui")
    os.makedirs(out, exist_ok=True)
    for name, data in (("PlayerHUD", player_hud()), ("PlayerCanvas", player_canvas())):
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
