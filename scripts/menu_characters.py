"""The characters screen's part of content/scenes/MainMenu.scene.json, used by scripts/generate-main-menu.py:
the carousel of character panels (each with its preview picture, name and level), the stats, select, card
progress, upgrade block, the skins tab and its button, and the 3D stands below the menu's world where each
panel's preview camera draws its character into the texture the panel shows. It also writes the screen's
sprites (skin and card icons), the preview textures and the locked-character material.

Positions are in the 1080x1920 reference space of the canvas scaler.
"""
import json
import os
from ui_content import obj, rect  # noqa: E402
from menu_widgets import stat_row as menu_stat_row  # noqa: E402
from menu_widgets import (ACCENT, BLUE, DARK, GREEN, GREY, INK, PANEL, RED, WHITE, button, image,  # noqa: E402,F401
                          label, stretch, text)

# The preview stands: one per panel, side by side below the world, out of every other camera's view.
STAND_ORIGIN = [0.0, -100.0, 0.0]
STAND_SPACING = 12.0
PREVIEW_LAYER_MASK = 1 << 5
PREVIEW_SIZE = (480, 640)
SKIN_CELLS = 6
LOCKED_MATERIAL = "LockedCharacter"
# The model faces the stand's camera; the drag springs back to this angle.
DEFAULT_YAW = 180

def badge(id, r):
    """A badge widget: a red disc with the count, hidden until something is new."""
    return obj("Badge", [r, {"$type": "NotificationBadgeUI", "m_Badge": id + "Disc", "m_CountText": id + "Count"}],
               [obj("Disc", [stretch(), image(RED, raycast=False)], [label("Count", "0", stretch(), 28, id=id + "Count")],
                    id=id + "Disc", active=False)], id=id)


def characters(root):
    with open(os.path.join(root, "content", "assets", "managers", "PlayerManager.json")) as f:
        return json.load(f)["CharacterDatas"]


def texture(i):
    return f"CharacterPreviewTexture{i}"


def character_panel(i):
    p = f"characterPanel{i}_"
    preview = {"$type": "PlayerCharacterPreview", "m_LockedMat": LOCKED_MATERIAL, "m_MeshHolder": f"characterStand{i}_holder",
               "m_SpawnPos": [0, 0, 0], "m_QuestionIcon": p + "question", "m_CharacterNameText": p + "name", "m_LevelText": p + "level",
               "m_ParticleSystem": f"characterStand{i}_effect", "m_RotateWithMouse": f"characterStand{i}_holder",
               "m_LoadingAnimation": p + "loading", "m_FailedWarning": p + "failed", "m_DownloadingAnimation": p + "downloading"}
    w, h = PREVIEW_SIZE
    children = [
        obj("Plate", [rect((0.5, 1), pos=(0, -730), size=(700, 930)), image("#33405AFF", raycast=False)]),
        obj("Picture", [rect((0.5, 1), pos=(0, -730), size=(690, 920)),
                        {"$type": "RawImage", "m_Texture": texture(i), "m_RaycastTarget": False}]),
        # Drags across the picture turn the model.
        obj("Touch Area", [rect((0.5, 1), pos=(0, -730), size=(690, 920)), image("#00000001")], id=p + "touch"),
        obj("Question", [rect((0.5, 1), pos=(0, -700), size=(220, 220)), image("#00000000", raycast=False)],
            [label("Mark", "?", stretch(), 180, color=ACCENT)], id=p + "question", active=False),
        label("Name", "", rect((0.5, 1), pos=(0, -320), size=(900, 80)), 60, color=ACCENT, id=p + "name"),
        label("Level", "", rect((0.5, 1), pos=(0, -385), size=(600, 50)), 36, id=p + "level"),
        label("Loading", "Loading...", rect((0.5, 1), pos=(0, -1130), size=(600, 50)), 32, color=GREY, id=p + "loading", active=False),
        label("Downloading", "Downloading...", rect((0.5, 1), pos=(0, -1130), size=(600, 50)), 32, color=GREY, id=p + "downloading",
              active=False),
        label("Failed", "Download failed: choose a skin to retry", rect((0.5, 1), pos=(0, -1130), size=(800, 50)), 32, color=RED,
              id=p + "failed", active=False),
    ]
    return obj(f"Character {i + 1}", [rect(size=(1080, 1920)), preview, {"$type": "PlayerCharacterPanel", "Preview": p[:-1]}], children,
               id=p[:-1], active=False)


def stat_row(i, caption, y):
    return menu_stat_row(f"characterStat{i}_", caption, y, (0.5, 0))


def stats():
    return obj("Stats", [stretch(), {"$type": "PlayerStatsUI", "m_Stats": ["characterStat0", "characterStat1"],
                                     "m_StatsValueRanges": [{"StatsType": "Health", "ValueRange": {"m_MinValue": 0, "m_MaxValue": 200}},
                                                            {"StatsType": "Speed", "ValueRange": {"m_MinValue": 0.8, "m_MaxValue": 1.3}}]}],
               [stat_row(0, "Health", 640), stat_row(1, "Speed", 570)], id="characterStats")


def star(prefix, i):
    return obj(f"Star {i + 1}", [rect(size=(34, 34)), {"$type": "Star", "m_Normal": f"{prefix}n{i}", "m_Complete": f"{prefix}c{i}"}],
               [obj("Normal", [stretch(), image(GREY, raycast=False)], id=f"{prefix}n{i}"),
                obj("Complete", [stretch(), image(ACCENT, raycast=False)], id=f"{prefix}c{i}", active=False)], id=f"{prefix}star{i}")


def upgrade_block(tiers):
    u = "characterUpgrade_"
    stars = [star(u, i) for i in range(tiers)]
    marks = [obj(f"{n}x", [rect((1, 1), pos=(-30, -4), size=(70, 40)), image(BLUE, raycast=False)], [label("Label", f"{n}x", stretch(), 26)],
                 id=f"{u}x{n}", active=False) for n in (1, 2, 3)]
    parts = [
        label("Title", "UPGRADE", rect((0, 0.5), pos=(130, 0), size=(240, 80)), 40, color=INK, id=u + "title"),
        obj("Cash", [rect((1, 0.5), pos=(-40, 0), size=(44, 44)), image(WHITE, raycast=False, sprite="menu/cash")], id=u + "icon"),
        label("Price", "", rect((1, 0.5), pos=(-190, 0), size=(240, 80)), 40, "Right", color=INK, id=u + "price"),
        label("Max Level", "MAX LEVEL", stretch(), 44, color=INK, id=u + "max", active=False),
        obj("Ad", [rect((0, 1), pos=(24, -4), size=(56, 40)), image(INK, raycast=False)], [label("Label", "AD", stretch(), 24, color=ACCENT)],
            id=u + "ad", active=False),
    ] + marks
    upgrade_button = obj("Upgrade Button", [rect((0.5, 0), pos=(0, 50), size=(560, 96)), image(ACCENT), {"$type": "Button"},
                                            {"$type": "ButtonPlus", "m_AdCategory": "None", "m_LocalButton": u + "button",
                                             "m_AdVisuals": [u + "ad"], "m_UpdateFrequency": 2.0},
                                            {"$type": "UpgradeButtonUI", "Button": u + "button", "Currency": "Cash", "m_PriceText": u + "price",
                                             "m_PriceTextColorNoMoney": "#C04848FF", "m_MaxLevelTitle": u + "max", "m_UpgradeIcon": u + "icon",
                                             "m_UpgradeSmallTitle": u + "title", "m_UpgradeSfx": "WeaponUpgrade", "m_StarTier": u + "stars",
                                             "m_PlaceId": "Player_Upgrade"}], parts, id=u + "button")
    return obj("Upgrade", [rect((0.5, 0), pos=(-90, 350), size=(620, 150)),
                           {"$type": "PlayerUpgradeUI", "m_UpgradeButtonUI": u + "button", "m_PlayerStatsUI": "characterStats",
                            "m_PlayerCharactersUI": "characters", "m_RvUpgradeMultiplierSaveKey": "rv_player_upgrade_step",
                            "m_XVisual": [f"{u}x{n}" for n in (1, 2, 3)], "m_IsInMainMenu": True, "m_UpgradeButtonPlusRv": u + "button"}],
               [obj("Tier Stars", [rect((0.5, 1), pos=(0, -20), size=(340, 36)),
                                   {"$type": "HorizontalLayoutGroup", "m_Spacing": 8, "m_ChildAlignment": "MiddleCenter",
                                    "m_ChildControlWidth": False, "m_ChildControlHeight": False, "m_ChildForceExpandWidth": False,
                                    "m_ChildForceExpandHeight": False},
                                   {"$type": "TierBasedStar", "m_Stars": [f"{u}star{i}" for i in range(tiers)], "m_StarLayout": u + "stars"}],
                    stars, id=u + "stars"),
                upgrade_button], id=u[:-1], active=False)


def cards_bar():
    b = "characterCards_"
    return obj("Cards", [rect((0.5, 0), pos=(0, 470), size=(640, 64)), image("#1B2230FF", raycast=False),
                         {"$type": "CardsProgressBar", "m_FillImage": b + "fill", "m_CardIcon": b + "icon", "m_CardAmount": b + "amount"}],
               [obj("Fill", [stretch((70, 14, 160, 14)), image(BLUE, raycast=False, fill=0)], id=b + "fill"),
                obj("Icon", [rect((0, 0.5), pos=(36, 0), size=(52, 52)), image(WHITE, raycast=False)], id=b + "icon"),
                label("Amount", "", rect((1, 0.5), pos=(-80, 0), size=(150, 56)), 36, "Right", id=b + "amount")], id=b[:-1], active=False)


def skin_cell(i):
    c = f"skinCell{i}_"
    cell = {"$type": "SkinSelectionItem", "m_EquippedImage": c + "equipped", "m_LockIcon": c + "lock", "m_SelectedImage": c + "selected",
            "Button": c[:-1], "m_IconImage": c + "icon", "m_EquippedTick": c + "tick"}
    return obj(f"Skin {i + 1}", [rect(size=(300, 240)), image(PANEL), {"$type": "Button"}, cell,
                                  {"$type": "NotificationBadgeSkinButton", "m_NotificationBadgeUI": c + "badge", "m_SkinSelectionItem": c[:-1]}],
               [obj("Selected", [stretch(), image(BLUE, raycast=False)], id=c + "selected", active=False),
                obj("Body", [stretch((6, 6, 6, 6)), image(PANEL, raycast=False)]),
                obj("Icon", [rect((0.5, 0.5), pos=(0, 10), size=(170, 170)), image(WHITE, raycast=False)], id=c + "icon"),
                obj("Equipped", [rect((0.5, 0), pos=(0, 26), size=(200, 40)), image(GREEN, raycast=False)],
                    [label("Label", "EQUIPPED", stretch(), 24)], id=c + "equipped", active=False),
                obj("Tick", [rect((1, 1), pos=(-34, -34), size=(44, 44)), image(GREEN, raycast=False)], [label("Mark", "OK", stretch(), 20)],
                    id=c + "tick", active=False),
                obj("Lock", [stretch(), image("#000000A8", raycast=False)], [label("Label", "LOCKED", stretch(), 30, color=GREY)], id=c + "lock",
                    active=False),
                badge(c + "badge", rect((0, 1), pos=(30, -30), size=(48, 48)))], id=c[:-1], active=False)


def skins_tab():
    cells = [skin_cell(i) for i in range(SKIN_CELLS)]
    content = obj("Cells", [rect((0.5, 1), pos=(0, 0), size=(960, 520), pivot=(0.5, 1)),
                            {"$type": "GridLayoutGroup", "m_CellSize": [300, 240], "m_Spacing": [20, 20], "m_Constraint": "FixedColumnCount",
                             "m_ConstraintCount": 3, "m_ChildAlignment": "UpperCenter"}], cells, id="skinGrid")
    viewport = obj("Viewport", [rect((0.5, 1), pos=(0, -340), size=(980, 500)), {"$type": "RectMask2D"}, image("#00000001"),
                                {"$type": "ScrollRect", "m_Content": "skinGrid", "m_Viewport": "skinViewport", "m_Horizontal": False}],
                   [content], id="skinViewport")
    panel = obj("Panel", [rect((0.5, 0), pos=(0, 520), size=(1040, 640)), image("#1B2230F8")],
                [label("Title", "SKINS", rect((0.5, 1), pos=(0, -45), size=(600, 70)), 48, color=ACCENT),
                 button("Close", "skinTabClose", rect((1, 1), pos=(-60, -50), size=(90, 90)), GREY, "X"), viewport], id="skinTabPanel",
                active=False)
    return obj("Skins Tab", [stretch(), {"$type": "SkinTab", "m_GridScroller": {"m_ScrollOffset": -20, "m_ScrollRect": "skinViewport",
                                                                                 "m_GridLayoutGroup": "skinGrid"},
                                         "m_SkinEquipSFX": "AttachmentEquip", "m_TabPanel": "skinTabPanel", "m_PlayerCharactersUI": "characters",
                                         "m_SkinSelectionItems": [f"skinCell{i}" for i in range(SKIN_CELLS)], "m_SkinTabButton": "skinTabButton",
                                         "m_Close": "skinTabClose"}], [panel], id="skinTab")


def characters_screen(root, tiers):
    names = characters(root)
    panels = [character_panel(i) for i in range(len(names))]
    content = obj("Content", [rect((0, 0.5), pos=(0, 0), size=(1080 * len(names), 0), pivot=(0, 0.5))], panels, id="characterContent")
    carousel = obj("Carousel", [stretch(), {"$type": "PanelSlider", "m_SlidingSpeed": 0.15, "m_SlidingEase": "Linear",
                                             "m_Content": "characterContent", "m_PanelRects": [f"characterPanel{i}" for i in range(len(names))]}],
                   [content], id="characterCarousel")
    skin_button = obj("Skins Button", [rect((0.5, 0), pos=(400, 350), size=(200, 110)), image(BLUE), {"$type": "Button"},
                                        {"$type": "SkinTabButton", "m_Button": "skinTabButton", "m_SkinTab": "skinTab"},
                                        {"$type": "NotificationBadgeSkinTabButton", "m_NotificationBadgeUI": "skinTabBadge",
                                         "m_PlayerCharactersUI": "characters"}],
                      [label("Label", "SKINS", stretch(), 40), badge("skinTabBadge", rect((1, 1), pos=(-10, -10), size=(48, 48)))],
                      id="skinTabButton", active=False)
    buttons = obj("Buttons", [stretch(), {"$type": "PlayerCharacterUIButtons", "m_SelectButtons": "characterSelect",
                                           "m_LockedText": "characterLocked", "m_PlayerCharactersUI": "characters",
                                           "m_SkinTabButton": "skinTabButton", "m_PlayerUpgradeUI": "characterUpgrade"}],
                  [button("Select", "characterSelect", rect((0.5, 0), pos=(-90, 380), size=(560, 110)), GREEN, "SELECT", size=48,
                          active=False),
                   label("Locked", "LOCKED: COLLECT CARDS TO UNLOCK", rect((0.5, 0), pos=(0, 380), size=(900, 90)), 38, color=GREY,
                         id="characterLocked", active=False),
                   upgrade_block(tiers), skin_button], id="characterButtons")
    overlay = obj("Overlay", [stretch()],
                  [label("Title", "CHARACTERS", rect((0.5, 1), pos=(0, -230), size=(900, 70)), 50),
                   button("Previous", "characterPrevious", rect((0.5, 1), pos=(-470, -730), size=(110, 170)), BLUE, "<", size=64),
                   button("Next", "characterNext", rect((0.5, 1), pos=(470, -730), size=(110, 170)), BLUE, ">", size=64),
                   stats(), cards_bar(), buttons, skins_tab()])
    panel = obj("Panel", [stretch(), {"$type": "CanvasGroup"}],
                [obj("Background", [stretch((0, 190, 0, 160)), image("#1B2230FF", raycast=False)]), carousel, overlay], id="charactersPanel")
    return obj("Characters", [{"$type": "PlayerCharactersUI", "m_Canvas": "charactersCanvas", "m_Panel": "charactersPanel",
                               "m_UseSlideAnimation": True, "m_SlideInDirection": "Right", "m_SlideOutDirection": "Right",
                               "m_PanelSlider": "characterCarousel", "m_SkinTabButton": "skinTabButton", "m_PlayerStatsUI": "characterStats",
                               "m_PlayerCharacterUIButtons": "characterButtons", "m_CardsProgressBar": "characterCards",
                               "m_CharacterPanels": [f"characterPanel{i}" for i in range(len(names))], "m_SelectButtons": "characterSelect",
                               "m_Previous": "characterPrevious", "m_Next": "characterNext"}],
               [canvas_of("charactersCanvas", 10, [panel])], id="characters")


def canvas_of(id, sort, children):
    return obj("Canvas", [{"$type": "Canvas", "m_SortOrder": sort},
                          {"$type": "CanvasScaler", "m_UiScaleMode": "ScaleWithScreenSize", "m_ReferenceResolution": [1080, 1920],
                           "m_MatchWidthOrHeight": 0.5},
                          stretch()], children, id=id)


def preview_stands(root):
    """One stand per panel: a camera drawing the interface layer into the panel's texture, the holder the
    model is created under (turned by the drag), and the selection effect."""
    stands = []
    for i in range(len(characters(root))):
        s = f"characterStand{i}_"
        x = STAND_ORIGIN[0] + STAND_SPACING * i
        stands.append({"name": f"Character Stand {i + 1}", "position": [x, STAND_ORIGIN[1], STAND_ORIGIN[2]], "components": [], "children": [
            {"name": "Preview Camera", "position": [0, 1.1, -4.6],
             "components": [{"$type": "Camera", "m_FieldOfView": 30, "m_CullingMask": PREVIEW_LAYER_MASK, "m_TargetTexture": texture(i)}]},
            {"name": "Model Holder", "id": s + "holder", "rotation": [0, DEFAULT_YAW, 0], "layer": 5,
             "components": [{"$type": "RotateWithMouse", "m_Damping": 1500, "m_TouchArea": f"characterPanel{i}_touch", "m_SnapToDefault": True,
                             "m_SnapingSpeed": 5, "m_DefaultRotation": [0, DEFAULT_YAW, 0], "m_SnapAfterTimer": {"m_Delay": 1.5},
                             "m_UnpauseTimer": {"m_Delay": 1.0}, "m_FallbackDpi": 160}]},
            {"name": "Selection Effect", "id": s + "effect", "position": [0, 0.9, 0], "layer": 5,
             "components": [{"$type": "ParticleSystem", "m_PlayOnAwake": False, "m_Looping": False, "m_Duration": 0.5, "m_StartLifetime": 0.8,
                             "m_StartSpeed": 2.0, "m_StartSize": 0.08, "m_StartColor": "#F2B233FF", "m_EmissionRate": 0, "m_BurstCount": 40,
                             "m_Shape": "Sphere", "m_ShapeRadius": 0.5, "m_Gravity": [0, -2, 0], "m_ColorOverLifetime": True}]}]})
    return {"name": "Character Stands", "components": [], "children": stands}


def write_assets(root, write_png):
    for i in range(len(characters(root))):
        path = os.path.join(root, "content", "assets", "render", texture(i) + ".json")
        with open(path, "w") as f:
            json.dump({"$type": "RenderTexture", "$comment": f"what the preview camera of character panel {i + 1} draws",
                       "m_Width": PREVIEW_SIZE[0], "m_Height": PREVIEW_SIZE[1]}, f, indent=2)
            f.write("\n")
    with open(os.path.join(root, "content", "assets", "materials", LOCKED_MATERIAL + ".json"), "w") as f:
        json.dump({"$type": "MeshMaterial", "$comment": "a character not yet unlocked: a dark silhouette", "m_Color": "#10141C"}, f, indent=2)
        f.write("\n")
    # Skin icons: a figure in the skin's uniform colours; card icons: a card in the character's colour.
    skins = os.path.join(root, "content", "assets", "skins")
    for name in sorted(os.listdir(skins)):
        with open(os.path.join(skins, name)) as f:
            skin = json.load(f)
        model = os.path.join(root, "content", "templates", "player", "models", skin["RefObj"] + ".json")
        with open(model) as f:
            colours = [c["m_Color"] for c in find_renderers(json.load(f))]
        body = hex_rgb(colours[1] if len(colours) > 1 else "#808080")
        legs = hex_rgb(colours[0] if colours else "#404040")
        def figure(x, y, body=body, legs=legs):
            head = (x - 16) ** 2 + (y - 7) ** 2 < 16
            torso = 10 < x < 22 and 11 <= y < 20
            leg = (11 < x < 15 or 17 < x < 21) and 20 <= y < 29
            if head:
                return (224, 186, 150, 255)
            if torso:
                return (*body, 255)
            if leg:
                return (*legs, 255)
            return (0, 0, 0, 0)
        write_png(os.path.join(root, "content", "sprites", *skin["Icon"].split("/")) + ".png", 32, figure)
    currencies = os.path.join(root, "content", "assets", "currencies")
    tints = {"cards_reyes": (58, 123, 213), "cards_okafor": (79, 138, 91), "cards_vance": (160, 120, 220)}
    for name in sorted(os.listdir(currencies)):
        with open(os.path.join(currencies, name)) as f:
            icon = json.load(f).get("Icon", "")
        key = icon.split("/")[-1]
        if key not in tints:
            continue
        def card(x, y, rgb=tints[key]):
            inside = 7 < x < 25 and 3 < y < 29
            edge = inside and (x in (8, 24) or y in (4, 28))
            return (250, 250, 250, 255) if edge else (*rgb, 255) if inside else (0, 0, 0, 0)
        write_png(os.path.join(root, "content", "sprites", *icon.split("/")) + ".png", 32, card)


def find_renderers(node):
    out = []
    for c in node.get("components", []):
        if c.get("$type") == "MeshRenderer" and "m_Color" in c:
            out.append(c)
    for child in node.get("children", []):
        out += find_renderers(child)
    return out


def hex_rgb(value):
    v = value.lstrip("#")
    return tuple(int(v[i:i + 2], 16) for i in (0, 2, 4))


def tier_count(root):
    counts = []
    for name in characters(root):
        with open(os.path.join(root, "content", "assets", "characters", name + ".json")) as f:
            counts.append(len(json.load(f)["Stats"]))
    return max(counts)


def objects(root):
    return [characters_screen(root, tier_count(root)), preview_stands(root)]
