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
import struct
import zlib
from ui_content import obj, rect, stretch, write_png  # noqa: E402

DARK = "#1B2230E6"
BACKDROP = "#0B0F16C8"
PANEL = "#263041FF"
ACCENT = "#F2B233FF"
GREY = "#6B7486FF"
WHITE = "#FFFFFFFF"
RED = "#E05050FF"
DONE_TEXT = "#8C96A8FF"
CHALLENGE_LINES = 3


def write_sprites(root):
    """The roster's icons and the edge arrow: a bandit's head, a boss's crowned head, a cross and an arrow."""
    n = 32
    def head(crown):
        def px(x, y):
            d = ((x - 15.5) ** 2 + (y - 17.5) ** 2) ** 0.5
            if crown and y < 9 and (x % 8) in (2, 3, 4, 5) and 4 <= x <= 27:
                return (242, 178, 51, 255)
            if d < 10:
                return (230, 90, 80, 255) if crown else (220, 220, 220, 255)
            return (0, 0, 0, 0)
        return px
    def cross(x, y):
        return (224, 40, 40, 255) if abs(x - y) < 3 or abs(x - (31 - y)) < 3 else (0, 0, 0, 0)
    def arrow(x, y):
        # Pointing up (rows count from the top): narrow at the top, wide at the bottom.
        half = (y - 4) / 2.2
        return (255, 70, 60, 255) if 4 < y < 28 and abs(x - 15.5) < half else (0, 0, 0, 0)
    base = os.path.join(root, "content", "sprites", "hud")
    write_png(os.path.join(base, "bandit.png"), n, head(False))
    write_png(os.path.join(base, "boss.png"), n, head(True))
    write_png(os.path.join(base, "cross.png"), n, cross)
    write_png(os.path.join(base, "arrow.png"), n, arrow)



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


def panel(name, component, canvas_id, group_id, sort, children, active=True, nested=False):
    """A UIPanel on its object; the canvas it shows and hides is its child, so the panel keeps running. A panel
    inside another canvas fills it (its object needs a rectangle for the canvas below to stretch in)."""
    component = dict(component, m_Canvas=canvas_id, m_Panel=group_id)
    canvas = obj("Canvas", canvas_components(sort) + [{"$type": "CanvasGroup", "$id": group_id}], children, id=canvas_id)
    return obj(name, ([stretch()] if nested else []) + [component], [canvas], active=active)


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
    # The testers' console opens from a combination of these settings (development builds only).
    menu["components"].append({"$type": "DebugConsoleUnlocker", "_settingsUI": "pauseMenu"})
    button_panel = panel("Pause Button", {"$type": "PauseButtonUI", "m_SettingsPanel": "pauseMenu", "m_PauseButton": "pauseButton"},
                         "pauseCanvas", "pausePanel", 20,
                         [button("Pause Button", "pauseButton", rect((1, 1), pos=(-90, -70), size=(110, 90)), DARK, "II", 44)])
    return [button_panel, menu]


# ---- the touch controls (below the player, in the HUD set) ----

def on_screen(name, id, r, color, caption, path, component="Dorvane.UI.OnScreenButton", size=48, extra=None, active=True):
    c = {"$type": component, "m_ControlPath": path}
    c.update(extra or {})
    return obj(name, [r, image(color, raycast=True), {"$type": "CanvasGroup"}, c], [label("Label", caption, stretch(), size)], id=id, active=active)


def controls():
    shoot = on_screen("Shoot Button", "shootButton", rect((1, 0), pos=(-210, 380), size=(280, 280)), "#D0473BE0", "FIRE", "FireButton",
                      component="ShootButton", size=60)
    reload = button("Reload Button", "reloadButton", rect((1, 0), pos=(-470, 250), size=(170, 170)), DARK, "RELOAD", 34)
    reload_ring = obj("Reload Progress", [rect(pos=(0, -220), size=(150, 150))],
                      [obj("Canvas", [{"$type": "Canvas", "m_SortOrder": 12}, rect(size=(150, 150))],
                           [obj("Ring", [stretch(), image(ACCENT, m_FillMethod="Radial360", m_FillAmount=0.0)], id="reloadRing")],
                           id="reloadCanvas")])
    cover = obj("Cover Hint", [rect((0.5, 1), pos=(0, -240), size=(520, 80))],
                [obj("Canvas", [{"$type": "Canvas", "m_SortOrder": 12}, stretch(), {"$type": "CanvasGroup", "m_Alpha": 0.0, "$id": "coverGroup"}],
                     [obj("Back", [stretch(), image(DARK)]), label("Text", "IN COVER", stretch(), 40, color=ACCENT)], id="coverCanvas", active=False)])
    scope_close = obj("Scope Close", [rect((1, 0.5), pos=(0, 0), size=(10, 10))],
                      [obj("Canvas", [{"$type": "Canvas", "m_SortOrder": 13}, stretch(), {"$type": "CanvasGroup", "m_Alpha": 0.0, "$id": "scopeCloseGroup"}],
                           [button("Close Scope", "scopeCloseButton", rect((1, 0.5), pos=(0, 260), size=(150, 150), pivot=(1, 0.5)), DARK, "X", 56)],
                           id="scopeCloseCanvas")])
    scope_close["components"].append({"$type": "ScopeCloseButton", "m_Canvas": "scopeCloseCanvas", "m_CanvasGroup": "scopeCloseGroup",
                                      "m_StartPositionX": 300, "m_MoveDuration": 0.2, "m_FadeDuration": 0.2, "m_Button": "scopeCloseButton",
                                      "m_ShootButton": "shootButton"})
    switch = panel("Weapon Switch", {"$type": "WeaponSwitchUI", "m_PistolSwitchButton": "pistolSwitch", "m_RifleSwitchButton": "rifleSwitch",
                                     "m_ShowOnMissionStart": True, "m_OtherButtonShowDelay": 0.6, "m_BlockUIShowDelay": 1.0, "m_ShowFromLevel": 2},
                   "weaponSwitchCanvas", "weaponSwitchPanel", 11,
                   [button("Pistol", "pistolSwitch", rect((0, 0), pos=(200, 300), size=(240, 140)), DARK, "PISTOL", 40, active=False),
                    button("Rifle", "rifleSwitch", rect((0, 0), pos=(200, 460), size=(240, 140)), DARK, "RIFLE", 40, active=False)],
                   nested=True)
    canvas = obj("Controls", canvas_components(10) + [
        {"$type": "ReloadUI", "m_ReloadButton": "reloadButton"},
        {"$type": "PlayerReloadUI", "m_Canvas": "reloadCanvas", "m_ReloadImage": "reloadRing"},
        {"$type": "PlayerCoverUI", "m_Canvas": "coverCanvas", "m_CanvasGroup": "coverGroup", "m_ShowDuration": 0.25, "m_ShowDelay": 0.1,
         "m_HideDuration": 0.2, "m_HideDelay": 0.0}],
        [reload_ring, cover, scope_close, spot_meter(), reload, shoot, switch], id="controls")
    return canvas


# ---- the player's HUD canvas ----

def stroke(name, anchor, size, rotation=0):
    o = obj(name, [rect(anchor, pos=(0, 0), size=size), image(WHITE)])
    if rotation:
        o["rotation"] = [0, 0, rotation]
    return o


def crosshair_style(name, kind, id):
    s = 8
    strokes = {
        "DefaultFourSided": [stroke("Top", (0.5, 1), (s, 28)), stroke("Bottom", (0.5, 0), (s, 28)), stroke("Left", (0, 0.5), (28, s)),
                             stroke("Right", (1, 0.5), (28, s))],
        "HorizontalOnly": [stroke("Left", (0, 0.5), (28, s)), stroke("Right", (1, 0.5), (28, s))],
        "XShape": [stroke("A", (0, 1), (s, 30), 45), stroke("B", (1, 1), (s, 30), -45), stroke("C", (0, 0), (s, 30), -45), stroke("D", (1, 0), (s, 30), 45)],
        "TShape": [stroke("Bottom", (0.5, 0), (s, 28)), stroke("Left", (0, 0.5), (28, s)), stroke("Right", (1, 0.5), (28, s))],
        "Circular": [stroke(f"Ring {i}", a, (12, 12)) for i, a in enumerate([(0.5, 1), (0.85, 0.85), (1, 0.5), (0.85, 0.15), (0.5, 0), (0.15, 0.15), (0, 0.5), (0.15, 0.85)])],
    }.get(kind, [])
    for i, o in enumerate(strokes):
        o["id"] = f"{id}Stroke{i}"
    hit = obj("Hit Mark", [rect(size=(70, 70)), {"$type": "CanvasGroup", "m_Alpha": 0.0, "$id": id + "Hit"}],
              [stroke(f"Tick {i}", a, (14, 14)) for i, a in enumerate([(0, 1), (1, 1), (0, 0), (1, 0)])])
    kill = obj("Kill Mark", [rect(size=(90, 90)), {"$type": "CanvasGroup", "m_Alpha": 0.0, "$id": id + "Kill"}],
               [obj("Target", [rect(size=(56, 56)), image(WHITE)], id=id + "Icon")])
    dot = obj("Dot", [rect(size=(8, 8)), image(WHITE)], id=id + "Dot")
    holder = {"$type": "CrosshairImageHolder", "Images": [o["id"] for o in strokes], "DotImage": id + "Dot", "m_HitDuration": 0.6,
              "m_BodyShotScale": 1.2, "m_BodyShotCanvas": id + "Hit", "m_KillShotInitialScale": 1.3, "m_KillShotCanvas": id + "Kill",
              "m_TargetIcon": id + "Icon", "m_ScaleUpDuration": 0.1, "m_ScaleDownDuration": 0.4, "m_SustainDuration": 0.15}
    return obj(name, [rect(size=(50, 50)), {"$type": "CanvasGroup", "m_BlocksRaycasts": False}, holder], strokes + [dot, hit, kill], id=id, active=False)


CROSSHAIR_TYPES = ["None", "DefaultFourSided", "HorizontalOnly", "XShape", "TShape", "Circular"]


def crosshair():
    styles = [crosshair_style(kind, kind, "style" + kind) for kind in CROSSHAIR_TYPES]
    return obj("Crosshair", [rect(size=(200, 200)),
                             {"$type": "Crosshair", "m_AllStyles": ["style" + k for k in CROSSHAIR_TYPES], "m_StyleIndex": 1,
                              "interpolationSpeed": 7, "disabledVisibility": 0.6},
                             {"$type": "CrosshairColorDecider", "m_HostageColor": "#4CD964FF", "m_EnemyColor": "#FF3B30FF", "m_DefaultColor": WHITE}],
               styles)


# ---- roster, combo and meters ----

ROSTER_NODES = 4


def roster():
    nodes = []
    for i in range(ROSTER_NODES):
        p = f"rosterNode{i}"
        nodes.append(obj(f"Node {i + 1}", [rect((0, 0.5), pos=(80 + i * 230, 0), size=(220, 110)),
                                           {"$type": "EnemyContractNode", "m_EnemyIcon": p + "Icon", "m_EnemyCountText": p + "Count",
                                            "m_CrossIcon": p + "Cross", "m_CountTextContainer": p + "Count",
                                            "m_EnemyInformationByType": "EnemyInformation", "m_NpcRuntimeSet": "NpcRuntimeSet"}],
                         [obj("Back", [stretch(), image(DARK)]),
                          obj("Icon", [rect((0, 0.5), pos=(55, 0), size=(80, 80)), image(WHITE, m_Sprite="hud/bandit")], id=p + "Icon"),
                          obj("Count", [rect((0, 0.5), (1, 0.5), pos=(55, 0), size=(-110, 90)), text("0/0", 38, "Center")], id=p + "Count"),
                          obj("Cross", [rect((0, 0.5), pos=(55, 0), size=(90, 90)), {"$type": "CanvasGroup", "m_Alpha": 0.0},
                                        image(WHITE, m_Sprite="hud/cross")], id=p + "Cross")],
                         id=p, active=False))
        nodes[-1]["children"][-1]["components"][1]["$id"] = p + "Cross"
        nodes[-1]["children"][-1]["id"] = p + "CrossObject"
        nodes[-1]["components"][1]["m_CrossIcon"] = p + "Cross"
    return panel("Enemy Roster", {"$type": "EnemyContractUI", "m_NodeGameobjects": [f"rosterNode{i}" for i in range(ROSTER_NODES)],
                                  "m_NpcRuntimeSet": "NpcRuntimeSet"}, "rosterCanvas", "rosterPanel", 20,
                 [obj("Row", [rect((0.5, 1), pos=(0, -200), size=(1000, 120))], nodes)])


def combo():
    return obj("Combo", [{"$type": "ComboKillUI", "m_Canvas": "comboCanvas", "m_ComboText": "comboText", "m_BackgroundImage": "comboBack",
                          "m_PopInDuration": 0.3, "m_PopOutDuration": 0.3, "m_ShowDuration": 1.0, "m_ComboKillResetDuration": 5.0}],
               [obj("Canvas", canvas_components(25),
                    [obj("Message", [rect(pos=(0, 380), size=(600, 140))],
                         [obj("Back", [stretch(), image("#000000FF")], id="comboBack", active=False),
                          obj("Text", [stretch(), text("", 72, "Center", WHITE, cid="comboText")])])], id="comboCanvas")])


def spot_meter():
    return panel("Spot Meter", {"$type": "SpotMeterUI", "m_FillImage": "spotFill", "m_SpottedText": "spottedText",
                                "m_ColorInitial": WHITE, "m_ColorFinal": "#FF3B30FF"}, "spotCanvas", "spotPanel", 11,
                 [obj("Ring Back", [rect(pos=(0, 260), size=(130, 130)), image("#00000080")]),
                  obj("Ring", [rect(pos=(0, 260), size=(130, 130)), image(WHITE, m_FillMethod="Radial360", m_FillAmount=0.0)], id="spotFill"),
                  label("Spotted", "SPOTTED", rect(pos=(0, 360), size=(400, 70)), 48, color="#FF3B30FF", id="spottedText")], nested=True)


def arrows():
    return obj("Enemy Arrows", [stretch(), {"$type": "EnemyIndicatorUI", "m_IndicatorHolder": "arrowHolder", "m_IndicatorPrefab": "arrowPrototype",
                                            "m_IndicatorPadding": [20, 20], "m_EnemyList": "EnemyIndicatorList"}],
               [obj("Holder", [stretch()], [obj("Arrow", [rect(size=(70, 70)), image(WHITE, m_Sprite="hud/arrow")], id="arrowPrototype", active=False)],
                    id="arrowHolder")])


def player_hud():
    # The mission-end screens are scripts/generate-mission-end.py's template.
    missions = obj("Mission Panels", [rect()], [mission_start(), level_number(), restart(), roster(), combo()] + pause() +
                   [{"template": "MissionEndScreens"}])
    collection = obj("Player UI Collection", [{"$type": "PlayerUICollection", "m_UiGameObjects": ["controls"], "m_ShowOnMissionStart": True}])
    return {
        "$comment": "written by scripts/generate-hud.py: the HUD below the player (its set, controls and mission panels); the spawner creates PlayerCanvas",
        "name": "Player HUD",
        "components": [{"$type": "CanvasSpawner", "canvasPrefab": "PlayerCanvas"}],
        "children": [collection, controls(), missions, {"template": "PlayerDamageOverlay"}],
    }


def player_canvas():
    return {
        "$comment": "written by scripts/generate-hud.py: the player's HUD canvas, hidden with the HUD set",
        "name": "Player Canvas",
        "components": [dict(canvas_components(5)[0], m_ReceivesPointer=False)] + canvas_components(5)[1:] + [{"$type": "CrosshairCanvasTester"}],
        "children": [arrows(), crosshair()],
    }


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "content", "templates", "ui")
    os.makedirs(out, exist_ok=True)
    write_sprites(root)
    for name, data in (("PlayerHUD", player_hud()), ("PlayerCanvas", player_canvas())):
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
