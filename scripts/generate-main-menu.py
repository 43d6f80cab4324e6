#!/usr/bin/env python3
"""Writes content/scenes/MainMenu.scene.json: the main menu's 3D view and its screens (level selection,
weapon selector, top and tab bars, mission map with its start pop-up, contract screen, the armory of
scripts/menu_armory.py and the characters screen of scripts/menu_characters.py). Top-level objects
of the file that this script does not make are kept after its own.

Positions are in the 1080x1920 reference space of the canvas scaler. Run it after changing the layout:
    scripts/generate-main-menu.py
"""
import json
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import menu_armory  # noqa: E402
import menu_characters  # noqa: E402
from ui_content import obj, rect, stretch, write_png  # noqa: E402

MISSIONS_PER_BLOCK = [5, 5]  # one block per world; a block may hold more cards than its world has missions
STRIP_MARKERS = 8
TAB_WIDTH = 220

DARK = "#1B2230F0"
PANEL = "#263041FF"
ACCENT = "#F2B233FF"
BLUE = "#3A7BD5FF"
GREY = "#6B7486FF"
WHITE = "#FFFFFFFF"


# What rich text's <sprite=N> shows in the menu's texts: 0 the cash icon, 1 an enemy-level mark.
SPRITE_SHEET = ["menu/cash", "menu/enemy_level"]


def write_sprites(root):
    n = 32
    def coin(x, y):
        d = ((x - 15.5) ** 2 + (y - 15.5) ** 2) ** 0.5
        return (242, 178, 51, 255) if d < 12 else (160, 110, 20, 255) if d < 14 else (0, 0, 0, 0)
    def mark(x, y):
        # A red diamond with a dark centre line.
        d = abs(x - 15.5) + abs(y - 15.5)
        return (30, 10, 10, 255) if d < 14 and abs(y - 15.5) < 1.5 else (224, 80, 80, 255) if d < 14 else (0, 0, 0, 0)
    write_png(os.path.join(root, "content", "sprites", "menu", "cash.png"), n, coin)
    write_png(os.path.join(root, "content", "sprites", "menu", "enemy_level.png"), n, mark)
    def star(x, y):
        # A five-pointed star: inside when the point's radius is below the star's outline at its angle.
        import math
        dx, dy = x - 15.5, 15.5 - y
        r = (dx * dx + dy * dy) ** 0.5
        a = math.atan2(dy, dx) - math.pi / 2
        edge = 7 + 7 * abs(math.cos(2.5 * a)) ** 3
        return (250, 200, 60, 255) if r < edge else (0, 0, 0, 0)
    write_png(os.path.join(root, "content", "sprites", "menu", "star.png"), n, star)
    menu_armory.write_attachment_icons(root, write_png)
    menu_characters.write_assets(root, write_png)


def image(color, raycast=True, sprite=None):
    c = {"$type": "Image", "m_Color": color}
    if not raycast:
        c["m_RaycastTarget"] = False
    if sprite:
        c["m_Sprite"] = sprite
    return c


def text(value, size=40, align="Center", color=WHITE, wrap=False):
    c = {"$type": "Text", "m_Text": value, "m_FontSize": size, "m_Alignment": align, "m_Color": color, "m_RaycastTarget": False,
         "m_SpriteSheet": SPRITE_SHEET}
    if wrap:
        c["m_WordWrap"] = True
    return c


def label(name, value, r, size=40, align="Center", color=WHITE, id=None, wrap=False):
    return obj(name, [r, text(value, size, align, color, wrap)], id=id)


def button(name, id, r, color, caption, caption_id=None, size=44, children=None):
    return obj(name, [r, image(color), {"$type": "Button"}],
               [label("Label", caption, stretch(), size, id=caption_id)] + (children or []), id=id)


def canvas(id, sort, children):
    return obj("Canvas", [{"$type": "Canvas", "m_SortOrder": sort},
                          {"$type": "CanvasScaler", "m_UiScaleMode": "ScaleWithScreenSize", "m_ReferenceResolution": [1080, 1920],
                           "m_MatchWidthOrHeight": 0.5},
                          stretch()], children, id=id)


def star(prefix, i, size=48):
    return obj(f"Star {i + 1}", [rect(size=(size, size)), {"$type": "Star", "m_Normal": f"{prefix}n{i}", "m_Complete": f"{prefix}c{i}"}],
               [obj("Normal", [stretch(), image(GREY, raycast=False)], id=f"{prefix}n{i}"),
                obj("Complete", [stretch(), image(ACCENT, raycast=False)], id=f"{prefix}c{i}", active=False)], id=f"{prefix}star{i}")


def mission_card(id, r, big, with_button, active=True):
    """A MissionHolder: number, picture, brief, reward, three stars and a lock."""
    p = id + "_"
    w, h = (760, 600) if big else (300, 250)
    stars = [star(p, i, 56 if big else 36) for i in range(3)]
    star_row = obj("Stars", [rect((0.5, 0), pos=(0, 50 if big else 28), size=(240 if big else 140, 60 if big else 40)),
                             {"$type": "HorizontalLayoutGroup", "m_Spacing": 12, "m_ChildAlignment": "MiddleCenter",
                              "m_ChildControlWidth": False, "m_ChildControlHeight": False, "m_ChildForceExpandWidth": False,
                              "m_ChildForceExpandHeight": False}], stars)
    children = [
        label("Number", "MISSION 1", rect((0.5, 1), pos=(0, -50 if big else -28), size=(w - 40, 70 if big else 44)), 56 if big else 30,
              id=p + "number"),
        obj("Thumbnail", [rect((0.5, 1), pos=(0, -190 if big else -92), size=(w - 80, 180 if big else 70)), image("#3C4A60FF", raycast=False)],
            id=p + "thumb"),
    ]
    component = {"$type": "MissionHolder", "CanvasGroup": id, "RectTransform": id, "m_LevelImage": p + "thumb",
                 "m_Stars": [f"{p}star{i}" for i in range(3)], "m_LevelNumberLabel": p + "number", "m_Locked": p + "lock"}
    if big:
        children.append(label("Brief", "", rect((0.5, 1), pos=(0, -370), size=(w - 80, 150)), 34, "Top", id=p + "brief", wrap=True))
        children.append(label("Reward", "", rect((1, 0), pos=(-90, 50), size=(160, 60)), 40, "Right", ACCENT, id=p + "reward"))
        component["m_MissionBrief"] = p + "brief"
        component["m_RewardText"] = p + "reward"
    children.append(star_row)
    children.append(obj("Lock", [stretch(), image("#000000A0", raycast=False)],
                        [label("Locked", "LOCKED", stretch(), 44 if big else 28)], id=p + "lock", active=False))
    components = [r, image(PANEL, raycast=with_button), {"$type": "CanvasGroup"}]
    if with_button:
        components.append({"$type": "Button"})
        component["m_Button"] = id
    components.append(component)
    return obj("Mission Card", components, children, id=id, active=active)


def level_selection():
    markers = []
    for i in range(STRIP_MARKERS):
        m = f"marker{i}_"
        markers.append(obj(f"Marker {i + 1}", [rect(size=(64, 64)),
                                                {"$type": "LevelProgressItem", "m_Normal": m + "n", "m_Current": m + "cur", "m_Completed": m + "c",
                                                 "m_TypeContainer": m + "type", "m_TypeImage": m + "typeimg"}],
                           [obj("Normal", [stretch((8, 8, 8, 8)), image(GREY, raycast=False)], id=m + "n"),
                            obj("Current", [stretch(), image(WHITE, raycast=False)], id=m + "cur", active=False),
                            obj("Completed", [stretch(), image(ACCENT, raycast=False)], id=m + "c", active=False),
                            obj("Type", [rect((0.5, 1), pos=(0, 24), size=(36, 36))],
                                [obj("Icon", [stretch(), image(WHITE, raycast=False)], id=m + "typeimg")], id=m + "type", active=False)],
                           id=f"marker{i}"))
    strip = obj("Progression Strip", [rect((0.5, 1), pos=(0, -250), size=(960, 130)),
                                      {"$type": "LevelProgressionMap", "m_WorldImage": "stripWorld", "m_BossImage": "stripBoss",
                                       "m_LevelProgressItems": [f"marker{i}" for i in range(STRIP_MARKERS)], "m_Container": "stripRow",
                                       "m_AnimateCurrent": True, "m_ProgressCompleteSfx": "ProgressComplete",
                                       "m_Start": {"m_AnchorMin": [0.5, 1], "m_AnchorMax": [0.5, 1], "m_Position": [0, -250], "m_Scale": 1,
                                                   "m_Duration": 0.3, "m_Ease": "OutBack"},
                                       "m_MoveUp": {"m_AnchorMin": [0.5, 1], "m_AnchorMax": [0.5, 1], "m_Position": [0, -150], "m_Scale": 0.8,
                                                    "m_Duration": 0.35, "m_Ease": "OutQuad"},
                                       "m_DelayBeforeMoveUp": 0.3}],
                [obj("World", [rect((0, 0.5), pos=(60, 0), size=(100, 100)), image("#4F8A5BFF", raycast=False)], id="stripWorld"),
                 obj("Markers", [rect((0.5, 0.5), size=(700, 80)),
                                 {"$type": "HorizontalLayoutGroup", "m_Spacing": 18, "m_ChildAlignment": "MiddleCenter",
                                  "m_ChildControlWidth": False, "m_ChildControlHeight": False, "m_ChildForceExpandWidth": False,
                                  "m_ChildForceExpandHeight": False},
                                 {"$type": "ContentSizeFitter", "m_HorizontalFit": "PreferredSize"}], markers, id="stripRow"),
                 obj("Boss", [rect((1, 0.5), pos=(-60, 0), size=(100, 100)), image("#A83A3AFF", raycast=False)], id="stripBoss")],
                id="strip")
    shine = obj("Shine", [rect((0.5, 0.5), size=(60, 190)), image("#FFFFFF80", raycast=False)], id="startShine", active=False)
    start = obj("Start Button", [rect((0.5, 0), pos=(0, 420), size=(600, 150)), image(ACCENT), {"$type": "Button"},
                                 {"$type": "RectMask2D"},
                                 {"$type": "ButtonShineEffect", "m_PlayOnStart": True, "m_InitialDelay": 1.0, "m_ShineImage": "startShine",
                                  "m_ShineDuration": 0.6, "m_ShineInterval": 1.8, "m_StartPos": [-340, 0], "m_EndPos": [340, 0],
                                  "m_StartRot": [0, 0, -20], "m_EndRot": [0, 0, -20], "m_OpacityStart": 0.9, "m_OpacityEnd": 0.2,
                                  "m_MoveEase": "InOutSine"}],
                [shine, label("Label", "TAP TO PLAY", stretch(), 56, color="#1B2230FF", id="startCaption")], id="startButton")
    panel = obj("Panel", [stretch(), {"$type": "CanvasGroup"},
                          {"$type": "SwipeEventListeners", "m_DistanceMin": 80}],
                [strip,
                 mission_card("card", rect((0.5, 0.5), pos=(0, 180), size=(760, 600)), True, False),
                 mission_card("cardTemp", rect((0.5, 0.5), pos=(0, 180), size=(760, 600)), True, False, active=False),
                 button("Previous", "previous", rect((0.5, 0.5), pos=(-470, 180), size=(110, 170)), BLUE, "<", size=64),
                 button("Next", "next", rect((0.5, 0.5), pos=(470, 180), size=(110, 170)), BLUE, ">", size=64),
                 start], id="levelSelectionPanel")
    return obj("Level Selection", [{"$type": "LevelSelectionUI", "m_Canvas": "levelSelectionCanvas", "m_Panel": "levelSelectionPanel",
                                    "m_AnimateInDuration": 0.25, "m_AnimateOutDuration": 0.25, "m_UseSlideAnimation": True,
                                    "m_SwipeEventListeners": "levelSelectionPanel", "m_MissionHolder": "card", "m_MissionHolderTemp": "cardTemp",
                                    "m_PreviousButton": "previous", "m_NextButton": "next", "m_MissionStartButton": "startButton",
                                    "m_StartMissionText": "startCaption", "m_LevelProgressionMap": "strip", "m_CurrencyUI": "cashCounter",
                                    "m_SecondCurrencyUI": "starCounter", "m_BottomBarUI": "bottomBar", "m_MainMenuWeaponSelectorUI": "weaponSelector",
                                    "m_WeaponUpgradeAlertUI": "levelSelection"},
                                   {"$type": "WeaponUpgradeAlertUI"}],
               [canvas("levelSelectionCanvas", 10, [panel])], id="levelSelection")


def weapon_button(n, other):
    p = f"weapon{n}_"
    stars = [star(p, i, 30) for i in range(6)]
    upgrade = obj("Upgrade", [rect((0.5, 0), pos=(0, 36), size=(320, 60)),
                              {"$type": "WeaponUpgradeUI", "m_UpgradeButtonUI": p + "upgrade", "m_IsInMainMenu": True,
                               "m_MainMenuWeaponSelectionButton": f"weaponButton{n}"},
                              {"$type": "UpgradeButtonUI", "Currency": "Cash", "m_PriceText": p + "price", "m_StarTier": p + "stars",
                               "m_UpgradeSfx": "WeaponUpgrade", "m_PlaceId": "Weapon_Upgrade"}],
                  [obj("Tier Stars", [rect((0.5, 1), pos=(0, -14), size=(240, 30)),
                                      {"$type": "HorizontalLayoutGroup", "m_Spacing": 8, "m_ChildAlignment": "MiddleCenter",
                                       "m_ChildControlWidth": False, "m_ChildControlHeight": False, "m_ChildForceExpandWidth": False,
                                       "m_ChildForceExpandHeight": False},
                                      {"$type": "TierBasedStar", "m_Stars": [f"{p}star{i}" for i in range(6)], "m_StarLayout": p + "stars"},
                                      {"$type": "WeaponTierRewardChecker", "m_WeaponUpgradeUI": p + "upgrade"}], stars, id=p + "stars"),
                   label("Price", "", rect((0.5, 0), pos=(0, 12), size=(300, 34)), 28, id=p + "price")], id=p + "upgrade")
    x = -230 if n == 1 else 230
    return obj(f"Weapon Button {n}", [rect((0.5, 0), pos=(x, 680), size=(400, 200)), image("#26304180"), {"$type": "Button"},
                                      {"$type": "MainMenuWeaponSelectionButton", "m_OtherWeaponSelectionButton": f"weaponButton{other}",
                                       "m_WeaponParent": f"weaponStand{n}", "m_WeaponUpgradeUI": p + "upgrade",
                                       "SelectButton": f"weaponButton{n}", "m_SelectedState": p + "selected",
                                       "m_RecommendedState": p + "recommended", "m_AllWeaponUpgrades": ["weapon1_upgrade", "weapon2_upgrade"]}],
               [obj("Selected", [rect((0.5, 1), pos=(0, -6), size=(400, 12)), image(ACCENT, raycast=False)], id=p + "selected", active=False),
                obj("Recommended", [rect((0.5, 1), pos=(0, 30), size=(300, 44)), image("#4F8A5BFF", raycast=False)],
                    [label("Label", "RECOMMENDED", stretch(), 26)], id=p + "recommended", active=False),
                upgrade], id=f"weaponButton{n}")


def weapon_selector():
    panel = obj("Panel", [stretch(), {"$type": "CanvasGroup"}], [weapon_button(1, 2), weapon_button(2, 1)],
                id="weaponSelectorPanel")
    return obj("Weapon Selector", [{"$type": "MainMenuWeaponSelectorUI", "m_Canvas": "weaponSelectorCanvas", "m_Panel": "weaponSelectorPanel",
                                    "m_WeaponSelectionButton1": "weaponButton1", "m_WeaponSelectionButton2": "weaponButton2"}],
               [canvas("weaponSelectorCanvas", 11, [panel])], id="weaponSelector")


def counter(name, id, currency, x, color):
    return obj(name, [rect((0.5, 1), pos=(x, -70), size=(300, 84)), image("#1B2230C0", raycast=False),
                      {"$type": "CurrencyUI", "m_Currency": currency, "m_Text": id + "Text"}],
               [obj("Icon", [rect((0, 0.5), pos=(44, 0), size=(56, 56)), image(color, raycast=False, sprite="menu/cash" if currency == "Cash" else None)]),
                label("Amount", "0", rect((1, 0.5), pos=(-130, 0), size=(200, 70)), 44, "Right", id=id + "Text")], id=id)


def top_bar():
    panel = obj("Panel", [stretch(), {"$type": "CanvasGroup"}],
                [counter("Cash", "cashCounter", "Cash", -200, WHITE), counter("Stars", "starCounter", "Stars", 200, ACCENT)],
                id="topBarPanel")
    return obj("Top Bar", [{"$type": "TopBarUI", "m_Canvas": "topBarCanvas", "m_Panel": "topBarPanel"}],
               [canvas("topBarCanvas", 20, [panel])], id="topBar")


def tab(name, id, panels, unlock_at, camera=None, badge=False, group=None):
    p = id + "_"
    c = {"$type": "BottomBarItem", "m_SelectedImage": p + "selected", "m_LockedState": p + "locked", "m_UnlockedState": p + "unlocked",
         "m_UnlockAt": unlock_at, "m_UnlockAtText": p + "unlockAt", "m_RectTransform": id, "Button": id, "m_Panel": panels}
    if camera:
        c["Camera"] = camera
    components = [rect(size=(TAB_WIDTH, 150)), image(PANEL), {"$type": "Button"}, c]
    children = [obj("Selected", [stretch((0, 0, 0, 138)), image(ACCENT, raycast=False)], id=p + "selected", active=False),
                obj("Unlocked", [stretch()], [label("Caption", name.upper(), stretch(), 28)], id=p + "unlocked"),
                obj("Locked", [stretch()], [label("Caption", name.upper(), stretch((0, 50, 0, 0)), 28, color=GREY),
                                            label("Unlock At", "", stretch((0, 0, 0, 90)), 28, color=GREY, id=p + "unlockAt")],
                    id=p + "locked", active=False)]
    if badge:
        # The count of every character's new skins.
        components.append({"$type": "NotificationBadgeCharacters", "m_NotificationBadgeUI": p + "badge"})
    if group:
        # The sum of the badges listed.
        components.append({"$type": "NotificationGroupBadge", "m_NotificationBadgeUI": p + "badge", "m_Transforms": group})
    if badge or group:
        children.append(menu_characters.badge(p + "badge", rect((1, 1), pos=(-24, -24), size=(48, 48))))
    return obj(name, components, children, id=id)


def bottom_bar():
    row = obj("Tabs", [rect((0, 0), (1, 0), pos=(0, 95), size=(0, 150)),
                       {"$type": "HorizontalLayoutGroup", "m_Spacing": 20, "m_ChildAlignment": "MiddleCenter",
                        "m_ChildControlWidth": False, "m_ChildControlHeight": False, "m_ChildForceExpandWidth": False,
                        "m_ChildForceExpandHeight": False}],
              [tab("Missions", "missionsTab", ["levelSelection", "weaponSelector", "armoryOpen"], 0, "focusCamera"),
               tab("Map", "mapTab", ["map"], 2, "rightCamera"),
               tab("Characters", "charactersTab", ["characters"], 2, badge=True),
               tab("Armory", "armoryTab", ["armory"], 2, group=[f"armoryTab{c}" for c in menu_armory.CLASSES])])
    return obj("Bottom Bar", [{"$type": "BottomBarUI", "m_Canvas": "bottomBarCanvas", "m_BottomBarItems": ["missionsTab", "mapTab", "charactersTab", "armoryTab"],
                               "m_DefaultItem": "missionsTab"}],
               [canvas("bottomBarCanvas", 20, [obj("Group", [stretch(), {"$type": "CanvasGroup"}],
                                                   [obj("Background", [rect((0, 0), (1, 0), pos=(0, 95), size=(0, 190)), image(DARK)]), row],
                                                   id="bottomBarGroup")])],
               id="bottomBar")


def map_screen():
    chunks = []
    for w, cards in enumerate(MISSIONS_PER_BLOCK):
        c = f"chunk{w}_"
        grid = obj("Cards", [rect((0.5, 1), pos=(0, -100), size=(960, 540), pivot=(0.5, 1)),
                             {"$type": "GridLayoutGroup", "m_CellSize": [300, 250], "m_Spacing": [30, 30], "m_Constraint": "FixedColumnCount",
                              "m_ConstraintCount": 3, "m_ChildAlignment": "UpperCenter"}],
                   [mission_card(f"{c}card{j}", rect(size=(300, 250)), False, True) for j in range(cards)])
        chunks.append(obj(f"World {w + 1}", [rect((0.5, 1), pos=(0, 0), size=(1000, 660), pivot=(0.5, 1)),
                                             {"$type": "MissionHoldersChunk", "m_WorldNameText": c + "name",
                                              "MissionHolders": [f"{c}card{j}" for j in range(cards)]}],
                          [label("World Name", "", rect((0.5, 1), pos=(0, -45), size=(900, 70)), 48, color=ACCENT, id=c + "name"), grid],
                          id=f"chunk{w}"))
    content = obj("Content", [rect((0.5, 1), pos=(0, 0), size=(1000, 1400), pivot=(0.5, 1)),
                              {"$type": "VerticalLayoutGroup", "m_Spacing": 40, "m_ChildAlignment": "UpperCenter",
                               "m_ChildControlWidth": False, "m_ChildControlHeight": False, "m_ChildForceExpandWidth": False,
                               "m_ChildForceExpandHeight": False},
                              {"$type": "ContentSizeFitter", "m_VerticalFit": "PreferredSize"}], chunks, id="mapContent")
    viewport = obj("Viewport", [stretch((0, 200, 0, 330)), {"$type": "RectMask2D"}, image("#00000001"),
                                {"$type": "ScrollRect", "m_Content": "mapContent", "m_Viewport": "mapViewport", "m_Horizontal": False}],
                   [content], id="mapViewport")
    panel = obj("Panel", [stretch(), {"$type": "CanvasGroup"}],
                [obj("Background", [stretch((0, 190, 0, 160)), image(DARK, raycast=False)]),
                 label("Title", "MISSION MAP", rect((0.5, 1), pos=(0, -250), size=(900, 90)), 60), viewport], id="mapPanel")
    return obj("Map", [{"$type": "MapUI", "m_Canvas": "mapCanvas", "m_Panel": "mapPanel", "m_UseSlideAnimation": True,
                        "m_SlideInDirection": "Right", "m_SlideOutDirection": "Right", "m_Content": "mapContent",
                        "m_MapStartMissionUI": "mapStart", "m_MissionHoldersChunks": [f"chunk{w}" for w in range(len(MISSIONS_PER_BLOCK))]}],
               [canvas("mapCanvas", 10, [panel])], id="map")


def map_start_popup():
    popup = obj("Popup", [rect(size=(820, 760)), image(PANEL)],
                [mission_card("popupCard", rect((0.5, 1), pos=(0, -270), size=(700, 420)), False, False),
                 button("Start", "popupStart", rect((0.5, 0), pos=(0, 150), size=(520, 130)), ACCENT, "Start Mission", "popupCaption", 48),
                 button("Close", "popupClose", rect((1, 1), pos=(-60, -60), size=(90, 90)), GREY, "X")], id="popupRect")
    panel = obj("Panel", [stretch(), {"$type": "CanvasGroup"}],
                [obj("Modal", [stretch(), image("#000000B0"), {"$type": "CanvasGroup"}], id="popupModal"), popup], id="popupPanel")
    return obj("Map Start Mission", [{"$type": "MapStartMissionUI", "m_Canvas": "popupCanvas", "m_Panel": "popupPanel",
                                      "m_UsePopAnimation": True, "m_PopRect": "popupRect", "m_HasModal": True,
                                      "m_ModalCanvasGroup": "popupModal", "m_MissionHolder": "popupCard", "m_ClosedButton": "popupClose",
                                      "m_MissionStartButton": "popupStart", "m_StartMissionText": "popupCaption"}],
               [canvas("popupCanvas", 30, [panel])], id="mapStart")


def contract_screen():
    body = obj("Contract", [rect(size=(900, 1300)), image(PANEL)],
               [label("Number", "Contract 2", rect((0.5, 1), pos=(0, -90), size=(800, 90)), 64, color=ACCENT, id="contractNo"),
                label("Name", "", rect((0.5, 1), pos=(0, -190), size=(800, 80)), 52, id="contractName"),
                obj("Picture", [rect((0.5, 1), pos=(0, -450), size=(760, 380)), image("#3C4A60FF", raycast=False)], id="contractIcon"),
                label("Brief", "", rect((0.5, 1), pos=(0, -770), size=(780, 200)), 38, "Top", id="contractBrief", wrap=True),
                label("Enemy Level Caption", "Enemy Level", rect((0.5, 0), pos=(-90, 360), size=(420, 70)), 40, "Right"),
                label("Enemy Level", "", rect((0.5, 0), pos=(180, 360), size=(120, 70)), 48, "Left", "#E05050FF", id="contractEnemy"),
                button("Start Contract", "contractStart", rect((0.5, 0), pos=(0, 170), size=(600, 150)), ACCENT, "START CONTRACT", size=50),
                obj("Loading", [rect((0.5, 0), pos=(0, 170), size=(600, 150)), image("#1B2230FF", raycast=False)],
                    [label("Label", "Downloading...", stretch(), 44)], id="contractLoading", active=False)], id="contractBody")
    panel = obj("Panel", [stretch(), {"$type": "CanvasGroup"}], [obj("Backdrop", [stretch(), image("#0B0F16F5")]), body],
                id="contractPanel")
    return obj("Start Contract", [{"$type": "StartContractUI", "m_Canvas": "contractCanvas", "m_Panel": "contractPanel",
                                   "m_UsePopAnimation": True, "m_PopRect": "contractBody", "m_ContractNoText": "contractNo",
                                   "m_ContractNameText": "contractName", "m_ContractBriefText": "contractBrief", "m_ContractIcon": "contractIcon",
                                   "m_StartContractButton": "contractStart", "m_LoadingUI": "contractLoading",
                                   "m_EnemeyLevelCountText": "contractEnemy", "m_LevelSelectionUI": "levelSelection"}],
               [canvas("contractCanvas", 40, [panel])], id="contract")


def virtual_camera(name, id, pos, rot, active=True):
    return obj(name, [{"$type": "VirtualCamera", "m_Priority": 0, "m_FieldOfView": 60}], id=id, active=active) | {"position": pos, "rotation": rot}


def scene(root):
    return {
        "$comment": "Written by scripts/generate-main-menu.py; change the script and run it again.",
        "objects": [
            {"name": "MainMenu", "components": [{"$type": "MainMenuAnalytics"}]},
            {"name": "Menu Camera", "tag": "MainCamera", "position": [0, 3, -8], "rotation": [14, 0, 0],
             "components": [{"$type": "Camera", "m_FieldOfView": 60}, {"$type": "CameraBrain"}]},
            {"name": "Menu Cameras", "components": [{"$type": "MainMenuCameraController", "m_StartingCamera": "startCamera",
                                                     "m_FocusCamera": "focusCamera", "m_EntryCamera": "entryCamera",
                                                     "m_LeftCamera": "leftCamera", "m_RightCamera": "rightCamera"}],
             "children": [virtual_camera("Starting", "startCamera", [0, 3.6, -9.5], [16, 0, 0]),
                          virtual_camera("Focus", "focusCamera", [0, 3, -8], [14, 0, 0]),
                          virtual_camera("Entry", "entryCamera", [0, 2.5, -6], [10, 0, 0], active=False),
                          virtual_camera("Left", "leftCamera", [-3, 3, -7.5], [14, 20, 0], active=False),
                          virtual_camera("Right", "rightCamera", [3, 3, -7.5], [14, -20, 0], active=False)]},
            {"name": "Sun", "rotation": [50, 30, 0],
             "components": [{"$type": "Light", "m_Type": "Directional", "m_Color": "#FFF2DE", "m_Intensity": 0.62,
                             "m_Shadows": "Hard", "m_ShadowStrength": 0.75,
                             "$comment": "the showcase weapons on the UI layer (5) cast no shadow", "m_ShadowCasterLayers": 4294967263}]},
            {"name": "Ambient Light", "components": [{"$type": "Light", "m_Type": "Ambient", "m_Color": "#D2DCF0", "m_Intensity": 0.5}]},
            {"name": "Car Park", "position": [0, -0.1, 4], "components": [{"$type": "BoxCollider", "m_Size": [16, 0.2, 20]}]},
            {"name": "Patrol Car", "position": [-1.5, 0.7, 3], "rotation": [0, 25, 0],
             "components": [{"$type": "BoxCollider", "m_Size": [2, 1.4, 4.2]}]},
            {"name": "Officer", "tag": "Player", "position": [1.6, 1, 2],
             "components": [{"$type": "CapsuleCollider", "m_Radius": 0.4, "m_Height": 2}]},
            {"name": "Weapon Stand 1", "id": "weaponStand1", "position": [-0.48, 1.8, -5.4], "rotation": [0, 90, 0], "scale": [0.75, 0.75, 0.75], "components": []},
            {"name": "Weapon Stand 2", "id": "weaponStand2", "position": [0.42, 1.8, -5.4], "rotation": [0, 90, 0], "scale": [0.75, 0.75, 0.75], "components": []},
            level_selection(),
            weapon_selector(),
            top_bar(),
            bottom_bar(),
            map_screen(),
            map_start_popup(),
            contract_screen(),
        ] + menu_armory.objects(root) + menu_characters.objects(root),
    }


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "content", "scenes", "MainMenu.scene.json")
    generated = scene(root)
    # Objects that other parts of the game put into the menu (offers, reward announcements) stay as they are.
    if os.path.exists(path):
        with open(path) as f:
            existing = json.load(f)
        own = {o["name"] for o in generated["objects"]}
        generated["objects"] += [o for o in existing.get("objects", []) if o.get("name") not in own]
    with open(path, "w") as f:
        json.dump(generated, f, indent=1)
        f.write("\n")
    write_sprites(root)
    print(path)


if __name__ == "__main__":
    main()
