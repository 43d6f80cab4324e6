"""The armory's part of content/scenes/MainMenu.scene.json, used by scripts/generate-main-menu.py: the armory
panel with one page per weapon class (weapon grid, stats, shop and upgrade buttons, attachment tabs), the 3D
stands its previews draw on, and the class buttons on the mission screen.

Positions are in the 1080x1920 reference space of the canvas scaler.
"""
import json
import os
from ui_content import obj, rect  # noqa: E402
from menu_widgets import stat_row as menu_stat_row  # noqa: E402
from menu_widgets import (ACCENT, BLUE, DARK, GREEN, GREY, INK, PANEL, RED, WHITE, button, image,  # noqa: E402,F401
                          label, stretch, text)
from menu_characters import badge  # noqa: E402

CLASSES = ["Pistol", "Rifle", "Sniper", "Special"]
ATTACHMENT_TYPES = ["Scope", "Muzzle", "Grip", "Laser"]
# Cells per attachment tab: the "none" cell and one per attachment a weapon may accept of that type.
ATTACHMENT_CELLS = 4
# The stand below the menu's world where the armory's preview camera draws the weapon into a texture.
ARMORY_STAND = [0.0, -60.0, 0.0]
PREVIEW_TEXTURE = "ArmoryPreviewTexture"
PREVIEW_LAYER_MASK = 1 << 5
# A page's content: what fits between the class tabs and the tab bar of a portrait screen.
PAGE_HEIGHT = 1430

def weapons_by_class(root):
    with open(os.path.join(root, "content", "assets", "managers", "WeaponInventory.json")) as f:
        inventory = json.load(f)
    return {s["Class"]: s["Weapons"] for s in inventory["Set"]}


def weapon_cell(p, i, weapon):
    c = f"{p}cell{i}_"
    cell = {"$type": "WeaponSelectionItem", "m_EquippedImage": c + "equipped", "m_LockIcon": c + "lock", "m_SelectedImage": c + "selected",
            "Button": c[:-1], "m_LockedText": c + "lockText", "m_GunIconHolder": c + "icon", "WeaponData": weapon}
    shop = {"$type": "WeaponShopItem", "m_WeaponSelectionItem": c[:-1], "m_Currency": "Stars", "m_PriceHolder": c + "price",
            "m_PriceText": c + "priceText", "m_NewTag": c + "new"}
    name = weapon.split("_", 1)[1].upper()
    new_parts = {"$type": "NotificationBadgeWeapon", "m_NotificationBadgeUI": c + "badge", "m_WeaponSelectionItem": c[:-1]}
    return obj(f"Weapon Cell {i + 1}", [rect(size=(470, 170)), image(PANEL), {"$type": "Button"}, cell, shop, new_parts],
               [obj("Selected", [stretch(), image(BLUE, raycast=False)], id=c + "selected", active=False),
                obj("Body", [stretch((6, 6, 6, 6)), image(PANEL, raycast=False)]),
                obj("Icon", [rect((0, 0.5), pos=(95, 0), size=(150, 110)), image("#3C4A60FF", raycast=False)], id=c + "icon"),
                label("Name", name, rect((0, 1), pos=(320, -45), size=(280, 60)), 38, "Left"),
                obj("Equipped", [rect((1, 0), pos=(-110, 30), size=(190, 44)), image(GREEN, raycast=False)],
                    [label("Label", "EQUIPPED", stretch(), 26)], id=c + "equipped", active=False),
                obj("Price", [rect((1, 0), pos=(-110, 30), size=(190, 44)), image("#1B2230FF", raycast=False)],
                    [label("Amount", "", stretch(), 30, color=ACCENT, id=c + "priceText")], id=c + "price", active=False),
                obj("New", [rect((0, 1), pos=(50, -24), size=(80, 36)), image(RED, raycast=False)],
                    [label("Label", "NEW", stretch(), 24)], id=c + "new", active=False),
                obj("Lock", [stretch(), image("#000000A8", raycast=False)], id=c + "lock", active=False),
                label("Unlock Level", "", rect((1, 0), pos=(-110, 30), size=(190, 44)), 30, color=GREY, id=c + "lockText", active=False),
                badge(c + "badge", rect((1, 1), pos=(-24, -24), size=(44, 44)))],
               id=c[:-1])


def stat_row(p, i, caption, y):
    return menu_stat_row(f"{p}stat{i}_", caption, y, (0.5, 1))


def ranges(values):
    return {"m_WeaponClassValueRanges": [{"WeaponClass": c, "ValueRange": {"m_MinValue": lo, "m_MaxValue": hi}}
                                         for c, (lo, hi) in zip(CLASSES, values)]}


def stats_panel(p):
    return obj("Stats", [rect((0.5, 1), pos=(0, -560), size=(900, 200)), {"$type": "CanvasGroup"},
                         {"$type": "WeaponStatsUI", "CanvasGroup": p + "stats", "m_Stats": [f"{p}stat{i}" for i in range(3)],
                          "m_Damage": ranges([(0, 80), (0, 70), (0, 260), (0, 300)]),
                          "m_FireRate": ranges([(0, 8), (0, 14), (0, 1.5), (0, 2.5)]),
                          "m_Ammunation": ranges([(0, 120), (0, 260), (0, 40), (0, 30)]),
                          "m_Accuracy": ranges([(0, 100)] * 4)}],
               [stat_row(p, 0, "Damage", -30), stat_row(p, 1, "Fire Rate", -100), stat_row(p, 2, "Ammo", -170)], id=p + "stats")


def star(prefix, i):
    return obj(f"Star {i + 1}", [rect(size=(34, 34)), {"$type": "Star", "m_Normal": f"{prefix}n{i}", "m_Complete": f"{prefix}c{i}",
                                                        "m_Reward": f"{prefix}r{i}"}],
               [obj("Normal", [stretch(), image(GREY, raycast=False)], id=f"{prefix}n{i}"),
                obj("Reward", [stretch(), image(BLUE, raycast=False)], id=f"{prefix}r{i}", active=False),
                obj("Complete", [stretch(), image(ACCENT, raycast=False)], id=f"{prefix}c{i}", active=False)], id=f"{prefix}star{i}")


def upgrade_block(p):
    u = p + "upgrade_"
    stars = [star(u, i) for i in range(6)]
    marks = [obj(f"{n}x", [rect((1, 1), pos=(-30, -4), size=(70, 40)), image(BLUE, raycast=False)], [label("Label", f"{n}x", stretch(), 26)],
                 id=f"{u}x{n}", active=False) for n in (1, 2, 3)]
    button_parts = [
        label("Title", "UPGRADE", rect((0, 0.5), pos=(130, 0), size=(240, 80)), 40, color="#1B2230FF", id=u + "title"),
        obj("Cash", [rect((1, 0.5), pos=(-40, 0), size=(44, 44)), image(WHITE, raycast=False, sprite="menu/cash")], id=u + "icon"),
        label("Price", "", rect((1, 0.5), pos=(-190, 0), size=(240, 80)), 40, "Right", color="#1B2230FF", id=u + "price"),
        label("Max Level", "MAX LEVEL", stretch(), 44, color="#1B2230FF", id=u + "max", active=False),
        obj("Ad", [rect((0, 1), pos=(24, -4), size=(56, 40)), image("#1B2230FF", raycast=False)], [label("Label", "AD", stretch(), 24, color=ACCENT)],
            id=u + "ad", active=False),
    ] + marks
    button = obj("Upgrade Button", [rect((0.5, 0), pos=(0, 50), size=(560, 96)), image(ACCENT), {"$type": "Button"},
                                    {"$type": "ButtonPlus", "m_AdCategory": "None", "m_LocalButton": u + "button", "m_AdVisuals": [u + "ad"],
                                     "m_UpdateFrequency": 2.0},
                                    {"$type": "UpgradeButtonUI", "Button": u + "button", "Currency": "Cash", "m_PriceText": u + "price",
                                     "m_PriceTextColorNoMoney": "#C04848FF", "m_MaxLevelTitle": u + "max", "m_UpgradeIcon": u + "icon",
                                     "m_UpgradeSmallTitle": u + "title", "m_UpgradeSfx": "WeaponUpgrade", "m_StarTier": u + "stars",
                                     "m_PlaceId": "Weapon_Upgrade"}],
                 button_parts, id=u + "button")
    return obj("Upgrade", [rect((0.5, 1), pos=(0, -750), size=(620, 150)),
                           {"$type": "WeaponUpgradeUI", "m_UpgradeButtonUI": u + "button", "m_WeaponPreview": p + "preview",
                            "m_WeaponStatsUI": p + "stats", "m_AttachmentTabsHandler": p + "attachments",
                            "m_RvUpgradeMultiplierSaveKey": "rv_weapon_upgrade_step", "m_XVisual": [f"{u}x{n}" for n in (1, 2, 3)],
                            "m_UpgradeButtonPlus": u + "button", "m_WeaponRefreshOnUpgradeDelay": 0.3, "m_ArmoryTutorial": "armoryTutorial"}],
               [obj("Tier Stars", [rect((0.5, 1), pos=(0, -20), size=(300, 36)),
                                   {"$type": "HorizontalLayoutGroup", "m_Spacing": 10, "m_ChildAlignment": "MiddleCenter",
                                    "m_ChildControlWidth": False, "m_ChildControlHeight": False, "m_ChildForceExpandWidth": False,
                                    "m_ChildForceExpandHeight": False},
                                   {"$type": "TierBasedStar", "m_Stars": [f"{u}star{i}" for i in range(6)], "m_StarLayout": u + "stars"},
                                   {"$type": "WeaponTierRewardChecker", "m_WeaponUpgradeUI": p + "upgrade"}], stars, id=u + "stars"),
                button], id=p + "upgrade", active=False)


def shop_buttons(p):
    return obj("Shop", [stretch(), {"$type": "WeaponShopButtons", "m_Currency": "Stars", "m_EquipButtons": p + "equip",
                                    "m_BuyButton": p + "buy", "m_LockedText": p + "locked", "m_ShopText": p + "buyPrice",
                                    "m_WeaponPreview": p + "preview", "m_WeaponUpgradeUI": p + "upgrade",
                                    "m_AttachmentTabsHandler": p + "attachments"}],
               [button("Buy", p + "buy", rect((0.5, 1), pos=(0, -760), size=(560, 110)), ACCENT, "", p + "buyPrice", 46, active=False),
                button("Equip", p + "equip", rect((0.5, 1), pos=(0, -760), size=(560, 110)), GREEN, "EQUIP", size=46, active=False),
                label("Locked", "LOCKED", rect((0.5, 1), pos=(0, -760), size=(560, 110)), 44, color=GREY, id=p + "locked", active=False),
                upgrade_block(p)], id=p + "shop")


def weapon_grid(p, weapons):
    rows = (len(weapons) + 1) // 2
    height = rows * 170 + (rows + 1) * 16
    content = obj("Content", [rect((0.5, 1), pos=(0, 0), size=(980, height), pivot=(0.5, 1)),
                              {"$type": "GridLayoutGroup", "m_CellSize": [470, 170], "m_Spacing": [20, 16], "m_Constraint": "FixedColumnCount",
                               "m_ConstraintCount": 2, "m_ChildAlignment": "UpperCenter",
                               "m_Padding": {"m_Left": 0, "m_Right": 0, "m_Top": 16, "m_Bottom": 16}}],
                  [weapon_cell(p, i, w) for i, w in enumerate(weapons)], id=p + "gridContent")
    return obj("Weapons", [rect((0.5, 1), pos=(0, -1200), size=(1000, 440)), {"$type": "RectMask2D"}, image("#00000001"),
                           {"$type": "ScrollRect", "m_Content": p + "gridContent", "m_Viewport": p + "grid", "m_Horizontal": False}],
               [content], id=p + "grid")


def attachment_cell(p, kind, i):
    c = f"{p}{kind}cell{i}_"
    is_none = i == 0
    cell = {"$type": "AttachmentSelectionItem", "m_EquippedImage": c + "equipped", "m_LockIcon": c + "lock", "m_SelectedImage": c + "selected",
            "Button": c[:-1], "m_EquipButton": c + "equip", "m_UnlockRvBtn": c + "unlock", "m_IconImage": c + "icon",
            "m_AttachmentEquipSFX": "AttachmentEquip", "m_AdIcon": c + "ad", "m_SizeIncreaseDuration": 0.2, "m_SizeResetDuration": 0.15,
            "m_IncreaseBgSize": 350, "m_Backgrounds": c + "bg"}
    children = [
        obj("Background", [rect((0.5, 1), (0.5, 1), pos=(0, -120), size=(200, 240), pivot=(0.5, 1)), image(PANEL, raycast=False)], id=c + "bg"),
        obj("Selected", [rect((0.5, 1), pos=(0, -6), size=(200, 12)), image(BLUE, raycast=False)], id=c + "selected", active=False),
        obj("Icon", [rect((0.5, 1), pos=(0, -100), size=(150, 120)), image(WHITE if not is_none else GREY, raycast=False)], id=c + "icon"),
        obj("Equipped", [rect((0.5, 1), pos=(0, -205), size=(180, 40)), image(GREEN, raycast=False)],
            [label("Label", "EQUIPPED", stretch(), 24)], id=c + "equipped", active=False),
        obj("Lock", [rect((0.5, 1), pos=(0, -100), size=(150, 120)), image("#000000A8", raycast=False)], id=c + "lock", active=False),
        button("Equip", c + "equip", rect((0.5, 1), pos=(0, -290), size=(180, 70)), GREEN, "EQUIP", size=30, active=False),
        button("Unlock", c + "unlock", rect((0.5, 1), pos=(0, -290), size=(180, 70)), BLUE, "UNLOCK", size=30, active=False,
               extra=[{"$type": "ButtonPlus", "m_AdCategory": "RewardAd", "m_LocalButton": c + "unlock", "m_AdVisuals": [c + "ad"]}]),
        obj("Ad", [rect((1, 1), pos=(-20, -20), size=(56, 56)), image(ACCENT, raycast=False)], [label("Label", "AD", stretch(), 24, color="#1B2230FF")],
            id=c + "ad", active=False),
    ]
    if is_none:
        children.append(label("None", "NONE", rect((0.5, 1), pos=(0, -100), size=(150, 60)), 30))
    components = [rect(size=(200, 240)), image("#00000001"), {"$type": "Button"}, cell]
    if not is_none:
        components.append({"$type": "NotificaitonBadgeAB", "m_NotificationBadgeUI": c + "badge", "m_AttachmentSelectionItem": c[:-1]})
        children.append(badge(c + "badge", rect((1, 1), pos=(-26, -26), size=(44, 44))))
    return obj("None" if is_none else f"Attachment {i}", components, children, id=c[:-1])


def attachment_tab(p, kind):
    t = f"{p}{kind}"
    cells = [attachment_cell(p, kind, i) for i in range(ATTACHMENT_CELLS + 1)]
    grid = obj("Cells", [rect((0.5, 1), pos=(0, -30), size=(1040, 260), pivot=(0.5, 1)), {"$type": "CanvasGroup"},
                         {"$type": "GridLayoutGroup", "m_CellSize": [200, 240], "m_Spacing": [8, 10], "m_Constraint": "FixedColumnCount",
                          "m_ConstraintCount": 5, "m_ChildAlignment": "UpperCenter"},
                         {"$type": "ContentSizeFitter", "m_VerticalFit": "PreferredSize"}], cells, id=t + "grid")
    return obj(f"{kind} Tab", [rect((0.5, 1), pos=(0, -1205), size=(1080, 450)), image("#1B2230F8", raycast=False),
                               {"$type": "AttachmentTab", "AttachmentTabButton": t + "button", "AttachmentType": kind, "m_Content": t + "grid",
                                "m_BlokingOverlay": t + "overlay", "m_ContentSizeFitter": t + "grid", "m_GridLayout": t + "grid",
                                "m_AttachmentSelectionItems": [f"{p}{kind}cell{i}" for i in range(ATTACHMENT_CELLS + 1)],
                                "m_AttachmentEquipSFX": "AttachmentEquip"}],
               [label("Title", kind.upper(), rect((0.5, 1), pos=(0, 30), size=(600, 60)), 40, color=ACCENT), grid,
                obj("Not Owned", [stretch(), image("#000000B0")], [label("Label", "BUY THE WEAPON FIRST", stretch(), 40)], id=t + "overlay",
                    active=False)], id=t, active=False)


def attachment_button(p, kind, x):
    b = f"{p}{kind}button_"
    return obj(kind, [rect((0.5, 1), pos=(x, -905), size=(170, 110)), image(PANEL), {"$type": "Button"},
                      {"$type": "AttachmentTabButton", "AttachmentType": kind, "Button": b[:-1], "m_Arrow": b + "arrow",
                       "m_AddImage": b + "add", "m_AttachmentImage": b + "icon"},
                      {"$type": "NotificationBadgeATB", "m_MNotificationBadgeUI": b + "badge", "m_AttachmentTabButton": b[:-1]}],
               [obj("Add", [rect((0.5, 0.5), pos=(0, 10), size=(80, 80)), image("#3C4A60FF", raycast=False)],
                    [label("Plus", "+", stretch(), 60, color=GREY)], id=b + "add"),
                obj("Icon", [rect((0.5, 0.5), pos=(0, 10), size=(110, 80)), image(WHITE, raycast=False)], id=b + "icon", active=False),
                label("Caption", kind.upper(), rect((0.5, 0), pos=(0, 18), size=(170, 30)), 22, color=GREY),
                obj("Arrow", [rect((0.5, 0), pos=(0, -8), size=(60, 16)), image(ACCENT, raycast=False)], id=b + "arrow", active=False),
                badge(b + "badge", rect((1, 1), pos=(-18, -18), size=(40, 40)))],
               id=b[:-1])


def attachments(p):
    xs = [-300, -100, 100, 300]
    return obj("Attachments", [stretch(), {"$type": "AttachmentTabsHandler", "m_ScopeTab": p + "Scope", "m_MuzzleTab": p + "Muzzle",
                                            "m_GripTab": p + "Grip", "m_LaserTab": p + "Laser", "m_CloseButton": p + "closeTab",
                                            "m_CanvasGroup": p + "widgets", "WeaponPreview": p + "preview", "WeaponStatsUI": p + "stats"}],
               [attachment_button(p, k, x) for k, x in zip(ATTACHMENT_TYPES, xs)] +
               [attachment_tab(p, k) for k in ATTACHMENT_TYPES] +
               [button("Close", p + "closeTab", rect((1, 1), pos=(-80, -905), size=(100, 100)), GREY, "X", active=False)],
               id=p + "attachments")


def page(weapon_class, weapons):
    p = f"armory{weapon_class}_"
    widgets = obj("Widgets", [stretch(), {"$type": "CanvasGroup"}], [shop_buttons(p), weapon_grid(p, weapons)], id=p + "widgets")
    content = obj("Content", [rect((0, 1), (1, 1), pos=(0, 0), size=(0, PAGE_HEIGHT), pivot=(0.5, 1))],
                  [obj("Weapon Plate", [rect((0.5, 1), pos=(0, -300), size=(1000, 360)), image("#33405AFF", raycast=False)]),
                   obj("Weapon Image", [rect((0.5, 1), pos=(0, -300), size=(960, 360)),
                                        {"$type": "RawImage", "m_Texture": PREVIEW_TEXTURE, "m_RaycastTarget": False}]),
                   label("Weapon Name", "", rect((0.5, 1), pos=(0, -35), size=(900, 70)), 54, color=ACCENT, id=p + "name"),
                   label("Weapon Level", "", rect((0.5, 1), pos=(0, -90), size=(600, 50)), 34, id=p + "level"),
                   stats_panel(p), widgets, attachments(p)], id=p + "content")
    # In portrait the content fits the page; on a shorter screen it scrolls.
    viewport = obj("Viewport", [stretch(), {"$type": "RectMask2D"}, image("#00000001"),
                                {"$type": "ScrollRect", "m_Content": p + "content", "m_Viewport": p + "viewport", "m_Horizontal": False}],
                   [content], id=p + "viewport")
    return obj(f"{weapon_class} Page", [stretch((0, 190, 0, 300)),
                                        {"$type": "WeaponTabContent", "m_WeaponPreview": p + "preview", "m_WeaponStatUI": p + "stats",
                                         "m_WeaponUpgradeUI": p + "upgrade", "m_WeaponShopButtons": p + "shop",
                                         "m_AttachmentTabsHandler": p + "attachments", "WeaponClass": weapon_class,
                                         "m_DefaultWeapon": weapons[0]},
                                        {"$type": "WeaponSelectionUI", "m_WeaponClass": weapon_class, "m_WeaponShopButtons": p + "shop",
                                         "m_AttachmentTabs": p + "attachments", "m_SelectFirstItemByDefault": False,
                                         "m_GridScroller": {"m_ScrollOffset": -40, "m_ScrollRect": p + "grid", "m_GridLayoutGroup": p + "gridContent"},
                                         "WeaponSelectionItems": [f"{p}cell{i}" for i in range(len(weapons))],
                                         "WeaponShopItems": [f"{p}cell{i}" for i in range(len(weapons))]}],
               [viewport], id=p + "page", active=False)


def class_tab(weapon_class, x, weapon_count):
    t = f"armoryTab{weapon_class}_"
    p = f"armory{weapon_class}_"
    # The new attachments of the class's weapons.
    group = {"$type": "NotificationGroupBadge", "m_NotificationBadgeUI": t + "badge", "m_Transforms": [f"{p}cell{i}" for i in range(weapon_count)]}
    return obj(weapon_class, [rect((0.5, 1), pos=(x, -250), size=(210, 84)), image("#00000001"), {"$type": "Button"},
                              {"$type": "WeaponTab", "WeaponClass": weapon_class, "Button": t[:-1], "m_Normal": t + "normal",
                               "m_Active": t + "active"}, group],
               [obj("Normal", [stretch(), image(PANEL, raycast=False)], id=t + "normal"),
                obj("Active", [stretch(), image(ACCENT, raycast=False)], id=t + "active", active=False),
                label("Caption", weapon_class.upper(), stretch(), 32), badge(t + "badge", rect((1, 1), pos=(-14, -14), size=(40, 40)))],
               id=t[:-1])


def armory_screen(root):
    weapons = weapons_by_class(root)
    xs = [-420, -200, 20, 240]
    panel = obj("Panel", [stretch(), {"$type": "CanvasGroup"}],
                [obj("Background", [stretch((0, 190, 0, 160)), image("#1B2230FF")])] +
                [page(c, weapons[c]) for c in CLASSES] +
                [obj("Class Tabs", [stretch(), {"$type": "CanvasGroup"}], [class_tab(c, x, len(weapons[c])) for c, x in zip(CLASSES, xs)], id="armoryHeaders")],
                id="armoryPanel")
    return obj("Armory", [{"$type": "ArmoryUI", "m_Canvas": "armoryCanvas", "m_Panel": "armoryPanel", "m_UseSlideAnimation": True,
                           "m_SlideInDirection": "Right", "m_SlideOutDirection": "Right",
                           "m_WeaponTabs": [{"WeaponTab": f"armoryTab{c}", "WeaponTabContent": f"armory{c}_page"} for c in CLASSES]},
                          {"$type": "AutoShowOpenUpgradePanel", "m_BottomBarUI": "bottomBar", "m_BottomBarItemArmory": "armoryTab", "m_Delay": 0.6,
                           "m_UpgradeSchedule": {"keyData": list(UPGRADE_TAB_SCHEDULE), "valueData": list(UPGRADE_TAB_SCHEDULE.values())}}],
               [canvas_of("armoryCanvas", 10, [panel])], id="armory")


def canvas_of(id, sort, children):
    return obj("Canvas", [{"$type": "Canvas", "m_SortOrder": sort},
                          {"$type": "CanvasScaler", "m_UiScaleMode": "ScaleWithScreenSize", "m_ReferenceResolution": [1080, 1920],
                           "m_MatchWidthOrHeight": 0.5},
                          stretch()], children, id=id)


def preview_stand():
    """One weapon preview per class page on one stand, drawn into the texture the armory's image shows; only
    the open page's turntable is shown."""
    previews = []
    for c in CLASSES:
        p = f"armory{c}_"
        previews.append({"name": f"Preview {c}", "id": p + "preview",
                         "components": [{"$type": "WeaponPreview", "m_WeaponName": p + "name", "m_LevelText": p + "level",
                                         "m_PreviewRotator": p + "turntable", "m_WeaponRotation": [0, 90, 0]}],
                         "children": [{"name": "Turntable", "id": p + "turntable", "active": False,
                                       "components": [{"$type": "ItemRotator", "Speed": 20}]}]})
    camera = {"name": "Preview Camera", "position": [0, 0.03, -0.85],
              "components": [{"$type": "Camera", "m_FieldOfView": 30, "m_CullingMask": PREVIEW_LAYER_MASK, "m_TargetTexture": PREVIEW_TEXTURE}]}
    return {"name": "Armory Stand", "position": ARMORY_STAND, "components": [], "children": [camera] + previews}


def open_buttons():
    """The class buttons on the mission screen that open the armory."""
    buttons = []
    for i, c in enumerate(CLASSES[:3]):
        b = f"armoryOpen{c}"
        buttons.append(obj(c, [rect((0, 0.5), pos=(80, 260 - 150 * i), size=(130, 130)), image(PANEL), {"$type": "Button"},
                               {"$type": "WeaponTab", "WeaponClass": c, "Button": b}],
                           [label("Caption", c[0], stretch((0, 30, 0, 0)), 56, color=ACCENT), label("Hint", "ARMORY", stretch((0, 0, 0, 90)), 20)],
                           id=b))
    panel = obj("Panel", [stretch(), {"$type": "CanvasGroup", "m_BlocksRaycasts": True}], buttons, id="armoryOpenPanel")
    return obj("Armory Buttons", [{"$type": "ArmoryOpenButtonsUI", "m_Canvas": "armoryOpenCanvas", "m_Panel": "armoryOpenPanel",
                                   "m_WeaponTabOpenButtons": [f"armoryOpen{c}" for c in CLASSES[:3]], "m_ArmoryUI": "armory",
                                   "m_LevelSelectionUI": "levelSelection", "m_ShowOnAwake": True, "m_DontShowBeforeLevel": 2,
                                   "m_BottomBarUI": "bottomBar", "m_BottomBarItemArmory": "armoryTab"}],
               [canvas_of("armoryOpenCanvas", 12, [panel])], id="armoryOpen")


def write_preview_texture(root):
    path = os.path.join(root, "content", "assets", "render", PREVIEW_TEXTURE + ".json")
    with open(path, "w") as f:
        json.dump({"$type": "RenderTexture", "$comment": "what the armory's preview camera draws: the open page's weapon on its turntable",
                   "m_Width": 960, "m_Height": 360}, f, indent=2)
        f.write("\n")


# The armory tutorial leads to this weapon from this mission number on.
TUTORIAL_WEAPON = "Pistol_Kestrel"
TUTORIAL_AT = 4
# Mission numbers at which the armory opens once by itself, and those that open it on a class every time.
AUTO_OPEN_ARMORY_AT = [6, 10]
UPGRADE_TAB_SCHEDULE = {8: "Rifle"}


def hand(name, id, r):
    """A pointing hand: a marker that takes no touches."""
    return obj(name, [r, image("#F2B233E0", raycast=False)], [label("Label", "TAP", stretch(), 30, color="#1B2230FF")], id=id, active=False)


def tutorial():
    p = "armoryTutorial_"
    c = "armoryPistol_"
    hands = [hand("Armory Tab Hand", p + "armoryHand", rect((0.5, 0), pos=(370, 250), size=(120, 70))),
             hand("Missions Tab Hand", p + "missionsHand", rect((0.5, 0), pos=(-370, 250), size=(120, 70))),
             hand("Weapon Choice Hand", p + "chooseHand", rect((0.5, 0), pos=(0, 560), size=(120, 70))),
             hand("Weapon List Hand", p + "listHand", rect((0.5, 0), pos=(250, 520), size=(120, 70))),
             hand("Buy Hand", p + "buyHand", rect((0.5, 0), pos=(330, 900), size=(120, 70))),
             hand("Upgrade Hand", p + "upgradeHand", rect((0.5, 0), pos=(330, 900), size=(120, 70)))]
    panel = obj("Hands", [stretch()], hands)
    return obj("Armory Tutorial", [{"$type": "ArmoryTutorial", "ShowTutorialAt": TUTORIAL_AT, "m_ArmoryButtonTutorialHand": p + "armoryHand",
                                    "m_MissionButton": "missionsTab", "m_MissionButtonTutorialHand": p + "missionsHand",
                                    "m_WeaponChooseTutorialHand": p + "chooseHand", "m_WeaponSelectorHand": p + "listHand",
                                    "m_BuyTutorialHand": p + "buyHand", "m_UpgradeTutorialHand": p + "upgradeHand",
                                    "m_BuyButton": c + "buy", "m_UpgradeButton": c + "upgrade_button", "m_EquipButton": c + "equip",
                                    "m_MissionStartButton": "startButton", "m_ArmoryButton": "armoryTab", "m_WeaponSelectionButton": "weaponButton1",
                                    "m_ScrollRectToDisable": c + "grid", "m_MainMenuUpgrade": "weaponSelector", "m_HeadersToDisable": "armoryHeaders",
                                    "m_WeaponPreview": c + "preview", "m_TargetWeaponData": TUTORIAL_WEAPON, "m_BottomBar": "bottomBarGroup",
                                    "m_ArmoryUI": "armory"}],
               [canvas_of("armoryTutorialCanvas", 45, [panel])], id="armoryTutorial")


def auto_tabs():
    return {"name": "Auto Tabs", "components": [
        {"$type": "AutoShowPanel", "m_BottomBarUI": "bottomBar", "m_BottomBarItemArmory": "armoryTab", "m_BottomBarCharacters": "charactersTab",
         "m_StartContractUI": "contract",
         "m_ArmoryTutorial": "armoryTutorial", "m_Delay": 0.6,
         "m_Data": [{"m_LevelNo": n, "m_PanelType": "WeaponShop"} for n in AUTO_OPEN_ARMORY_AT]}]}


def objects(root):
    write_preview_texture(root)
    return [armory_screen(root), open_buttons(), preview_stand(), tutorial(), auto_tabs(),
            {"name": "Weapon Unlocks", "components": [{"$type": "WeaponUnlocker"}]}]


def write_attachment_icons(root, write_png):
    """Flat icons for the attachments' Icon sprites: a shape per type, in the attachment's colour."""
    folder = os.path.join(root, "content", "assets", "attachments")
    colours = {"red": (224, 80, 80), "green": (90, 200, 110), "gold": (240, 190, 60), "desert": (200, 170, 120),
               "urban": (140, 150, 160), "holo": (90, 170, 230), "longshot": (160, 120, 220)}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name)) as f:
            data = json.load(f)
        icon = data.get("Icon")
        if not icon:
            continue
        kind = data.get("Type", "Scope")
        rgb = next((c for key, c in colours.items() if key in icon), (230, 230, 230))
        def pixel(x, y, kind=kind, rgb=rgb):
            inside = {
                "Scope": 6 < x < 26 and 11 < y < 21 or ((x - 16) ** 2 + (y - 16) ** 2) < 30,
                "Muzzle": 3 < x < 29 and 12 < y < 20,
                "Laser": 4 < x < 22 and 13 < y < 19 or ((x - 25) ** 2 + (y - 16) ** 2) < 10,
                "Grip": 12 < x < 20 and 6 < y < 28,
                "Skin": 5 < x < 27 and 5 < y < 27 and (x + y) % 8 < 5,
            }.get(kind, False)
            return (*rgb, 255) if inside else (0, 0, 0, 0)
        write_png(os.path.join(root, "content", "sprites", *icon.split("/")) + ".png", 32, pixel)
