#!/usr/bin/env python3
"""Writes content/templates/ui/MissionEndScreens.json, the mission-end screens that every mission's HUD
(scripts/generate-hud.py) places: the mission-complete screen (victory prompt, progression strip, mission
report, cash and star counters, reward roulette, Next), the chest reward screens for ordinary and bonus
levels, the new-weapon offer and the mission-failed screen. Also writes the chest sprite.

Also writes the chest's animator controller (content/assets/animators/RewardChest.json), whose states' events
call the chest's particle hooks by name.

Positions are in the 1080x1920 portrait reference space of the canvas scaler. Run it after changing the layout:
    scripts/generate-mission-end.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui_content import obj, rect, stretch, write_png  # noqa: E402

BACKDROP = "#0B0F16E6"
DARK = "#1B2230F0"
PANEL = "#263041FF"
ACCENT = "#F2B233FF"
BLUE = "#3A7BD5FF"
GREEN = "#3A9D5DFF"
GREY = "#6B7486FF"
RED = "#E05050FF"
WHITE = "#FFFFFFFF"
STAR_BLUE = "#7FC8FFFF"

STRIP_MARKERS = 8
GRID_CARDS = 6  # one per line of the default chest configuration
ROULETTE_ANGLES = [-75, -45, -15, 15, 45, 75]
ROULETTE_MULTIPLIERS = [2, 3, 4, 5, 3, 2]
CASH_SHEET = ["menu/cash"]
STAR_SHEET = ["menu/star"]


def write_sprites(root):
    """The chest: a wooden box with a gold band and lock."""
    n = 64
    def chest(x, y):
        if not (8 <= x < 56 and 14 <= y < 56):
            return (0, 0, 0, 0)
        if 30 <= y < 34 or 28 <= x < 36 and 24 <= y < 42:
            return (242, 178, 51, 255)
        if x in (8, 9, 54, 55) or y in (14, 15, 54, 55):
            return (90, 50, 24, 255)
        return (150, 88, 42, 255)
    write_png(os.path.join(root, "content", "sprites", "mission", "chest.png"), n, chest)


def chest_controller():
    """Locked until "Unlocked"; "Open" bursts it open; each "GiveNextReward" sparks once more."""
    def event(name, at):
        return {"m_FunctionName": name, "m_NormalizedTime": at}
    def on(trigger, source, target):
        return {"m_From": source, "m_To": target, "m_Conditions": [{"m_Parameter": trigger, "m_Mode": "If"}], "m_Duration": 0.0,
                "m_CanTransitionToSelf": True}
    def after(source, target):
        return {"m_From": source, "m_To": target, "m_HasExitTime": True, "m_ExitTime": 1.0, "m_Duration": 0.0}
    return {
        "$type": "AnimatorController",
        "$comment": "written by scripts/generate-mission-end.py: the reward chest; its events call RewardBoxParticleHandler",
        "m_Name": "RewardChest",
        "m_Parameters": [{"m_Name": t, "m_Type": "Trigger"} for t in ("Unlocked", "Open", "GiveNextReward")],
        "m_Layers": [{
            "m_Name": "Base",
            "m_DefaultState": "Locked",
            "m_States": [
                {"m_Name": "Locked", "m_Length": 1.0, "m_Loop": True},
                {"m_Name": "Unlocked", "m_Length": 0.6, "m_Events": [event("PlayRignParticle", 0.2), event("PlayRayParticle", 0.6)]},
                {"m_Name": "Ready", "m_Length": 1.0, "m_Loop": True},
                {"m_Name": "Open", "m_Length": 1.4, "m_Events": [event("PlayImpactParicle", 0.05), event("PlayCloudCircle", 0.25),
                                                                  event("PlaySwirl", 0.4), event("PlayBigSpark", 0.7)]},
                {"m_Name": "Opened", "m_Length": 1.0, "m_Loop": True},
                {"m_Name": "Give Next Reward", "m_Length": 0.4, "m_Events": [event("PlaySpark", 0.25)]},
            ],
            "m_Transitions": [on("Unlocked", "Locked", "Unlocked"), after("Unlocked", "Ready"), on("Open", "Ready", "Open"),
                              on("Open", "Unlocked", "Open"),
                              on("GiveNextReward", "Opened", "Give Next Reward"), on("GiveNextReward", "Give Next Reward", "Give Next Reward"),
                              after("Open", "Opened"), after("Give Next Reward", "Opened")],
        }],
    }



def image(color, raycast=False, **extra):
    c = {"$type": "Image", "m_Color": color}
    if not raycast:
        c["m_RaycastTarget"] = False
    c.update(extra)
    return c


def text(value, size=40, align="Center", color=WHITE, sheet=None, cid=None):
    c = {"$type": "Text", "m_Text": value, "m_FontSize": size, "m_Alignment": align, "m_Color": color, "m_RaycastTarget": False}
    if sheet:
        c["m_SpriteSheet"] = sheet
    if cid:
        c["$id"] = cid
    return c


def label(name, value, r, size=40, align="Center", color=WHITE, id=None, sheet=None):
    return obj(name, [r, text(value, size, align, color, sheet)], id=id)


def button(name, id, r, color, caption, size=48, caption_id=None, extra=None, children=None):
    comps = [r, image(color, raycast=True), {"$type": "Button"}] + (extra or [])
    return obj(name, comps, [label("Label", caption, stretch(), size, id=caption_id)] + (children or []), id=id)


def offer_button(name, id, r, color, caption, category, size=48, caption_id=None, extra=None):
    """A ButtonPlus: the advertisement mark shows when it is an advertisement button."""
    mark = obj("Ad Mark", [rect((1, 1), pos=(-30, -30), size=(56, 40)), image("#000000A0")],
               [label("Text", "AD", stretch(), 26, color=ACCENT)], id=id + "Ad", active=False)
    plus = {"$type": "ButtonPlus", "m_AdCategory": category, "m_LocalButton": id, "m_AdVisuals": [id + "Ad"], "m_UpdateFrequency": 1.0}
    return button(name, id, r, color, caption, size, caption_id, [plus] + (extra or []), [mark])


def canvas_components(sort):
    return [{"$type": "Canvas", "m_SortOrder": sort},
            {"$type": "CanvasScaler", "m_UiScaleMode": "ScaleWithScreenSize", "m_ReferenceResolution": [1080, 1920],
             "m_MatchWidthOrHeight": 0.5},
            stretch()]


def panel(name, component, prefix, sort, children):
    """A UIPanel on its object; the canvas that it shows and hides is its child."""
    component = dict(component, m_Canvas=prefix + "Canvas", m_Panel=prefix + "Group")
    canvas = obj("Canvas", canvas_components(sort) + [{"$type": "CanvasGroup", "$id": prefix + "Group"}], children, id=prefix + "Canvas")
    return obj(name, [component], [canvas])


def layout(anchor, pos, scale=1.0, duration=0.3, ease="OutBack"):
    return {"m_AnchorMin": list(anchor), "m_AnchorMax": list(anchor), "m_Position": list(pos), "m_Scale": scale,
            "m_Duration": duration, "m_Ease": ease}


def strip(prefix, y):
    markers = []
    for i in range(STRIP_MARKERS):
        m = f"{prefix}Marker{i}"
        markers.append(obj(f"Marker {i + 1}", [rect(size=(64, 64)),
                                                {"$type": "LevelProgressItem", "m_Normal": m + "n", "m_Current": m + "cur", "m_Completed": m + "c",
                                                 "m_TypeContainer": m + "type", "m_TypeImage": m + "typeimg"}],
                           [obj("Normal", [stretch((8, 8, 8, 8)), image(GREY)], id=m + "n"),
                            obj("Current", [stretch(), image(WHITE)], id=m + "cur", active=False),
                            obj("Completed", [stretch(), image(ACCENT)], id=m + "c", active=False),
                            obj("Type", [rect((0.5, 1), pos=(0, 24), size=(36, 36))],
                                [obj("Icon", [stretch(), image(WHITE)], id=m + "typeimg")], id=m + "type", active=False)],
                           id=m))
    return obj("Progression Strip", [rect((0.5, 1), pos=(0, y), size=(960, 130)),
                                     {"$type": "LevelProgressionMap", "m_WorldImage": prefix + "World", "m_BossImage": prefix + "Boss",
                                      "m_LevelProgressItems": [f"{prefix}Marker{i}" for i in range(STRIP_MARKERS)], "m_Container": prefix + "Row",
                                      "m_AnimateCurrent": False, "m_ProgressCompleteSfx": "ProgressComplete",
                                      "m_Start": layout((0.5, 1), (0, y)), "m_MoveUp": layout((0.5, 1), (0, -250), 0.85, 0.35, "OutQuad"),
                                      "m_DelayBeforeMoveUp": 0.1}],
               [obj("World", [rect((0, 0.5), pos=(60, 0), size=(100, 100)), image("#4F8A5BFF")], id=prefix + "World"),
                obj("Markers", [rect((0.5, 0.5), size=(700, 80)),
                                {"$type": "HorizontalLayoutGroup", "m_Spacing": 18, "m_ChildAlignment": "MiddleCenter",
                                 "m_ChildControlWidth": False, "m_ChildControlHeight": False, "m_ChildForceExpandWidth": False,
                                 "m_ChildForceExpandHeight": False},
                                {"$type": "ContentSizeFitter", "m_HorizontalFit": "PreferredSize"}], markers, id=prefix + "Row"),
                obj("Boss", [rect((1, 0.5), pos=(-60, 0), size=(100, 100)), image("#A83A3AFF")], id=prefix + "Boss")],
               id=prefix + "Strip")


# ---- the mission-complete screen ----

def report_row(id, name, y, kind, currency, per_point=0, fixed=0, value=True, prefix="", suffix="", hide=False):
    sheet = STAR_SHEET if currency == "Stars" else CASH_SHEET
    children = [label("Title", name, rect((0, 0.5), pos=(230, 0), size=(420, 80)), 40, "Left", id=id + "Title")]
    row = {"$type": "ObjectiveReportUI", "m_NpcRuntimeSet": "NpcRuntimeSet", "m_ObjectiveType": kind, "m_HideIfNoProgress": hide,
           "m_CashParticle": id + "Burst", "m_Prefix": prefix, "m_Suffix": suffix, "m_Currency": currency or "",
           "m_CoinText": id + "Coins" if currency else "", "m_ShowExactCountInParticle": False, "m_FixedCoinAmount": fixed,
           "m_CoinPerPointMultiplier": per_point, "m_ChallengeCompleteSfx": "ProgressComplete"}
    if value:
        children.append(label("Value", "0", rect((0.5, 0.5), pos=(90, 0), size=(180, 80)), 44, "Center", ACCENT, id=id + "Value"))
        row["m_ReportValueText"] = id + "Value"
    if currency:
        children.append(label("Coins", "<sprite=0>0", rect((1, 0.5), pos=(-120, 0), size=(220, 80)), 44, "Right",
                              STAR_BLUE if currency == "Stars" else ACCENT, id=id + "Coins", sheet=sheet))
    children.append(obj("Burst", [rect((1, 0.5), pos=(-120, 0), size=(10, 10)),
                                  {"$type": "ParticleSystem", "m_PlayOnAwake": False, "m_BurstCount": 12}], id=id + "Burst"))
    return obj(name, [rect((0.5, 1), pos=(0, y), size=(900, 80)), image("#00000040"), row], children, id=id)


def report():
    primary = [report_row("rowReward", "Mission Reward", -130, "LevelComplete", "Cash", value=False),
               report_row("rowKills", "Kills", -215, "KillCount", "Cash", per_point=10),
               report_row("rowHeadshots", "Headshots", -300, "Headshot", "Stars")]
    secondary = [report_row("rowAccuracy", "Accuracy", -470, "Accuracy", "Cash", per_point=1, suffix="%", hide=True),
                 report_row("rowHealth", "Health", -555, "Health", "Cash", per_point=2, hide=True),
                 report_row("rowHostages", "Hostages", -640, "SaveHostage", "Cash", per_point=50)]
    children = [obj("Card", [stretch(), image(DARK)]),
                label("Title", "Mission 01 Completed", rect((0.5, 1), pos=(0, -50), size=(900, 80)), 56, color=ACCENT, id="reportTitle")]
    children += primary
    children.append(label("Bonus Title", "BONUS", rect((0.5, 1), pos=(0, -385), size=(600, 60)), 40, color=GREY, id="reportBonus"))
    children += secondary
    return obj("Mission Report", [rect((0.5, 1), pos=(0, -690), size=(960, 700)),
                                  {"$type": "MissionReportUI", "m_MissionNumberText": "reportTitle", "m_AppearDuration": 0.2,
                                   "m_PrimaryObjectiveInterval": 0.2, "m_PrimaryObjectiveCurrencyDelay": 0.3, "m_BetweenInterval": 0.4,
                                   "m_SecondaryObjectiveInterval": 0.2, "m_PrimaryObjectives": [r["id"] for r in primary],
                                   "m_SecondaryTitle": "reportBonus", "m_SecondaryObjectives": [r["id"] for r in secondary],
                                   "m_RewardPanelStar": "starCounter", "m_RewardPanelCash": "cashCounter"}],
               children, id="report", active=False)


def counter(name, id, currency, x, color, sheet):
    return obj(name, [rect((0.5, 0), pos=(x, 800), size=(400, 120)), image(PANEL),
                      {"$type": "RewardPanel", "m_ShowDuration": 0.3, "m_ShowEase": "OutBack", "m_RectTransform": id,
                       "m_RewardText": id + "Amount", "m_RewardCollectionParticle": id + "Burst", "m_RewardIncreaseDuration": 0.6,
                       "m_CollectionDuration": 0.8, "m_Currency": currency, "m_AddCurrencyToAccountDelay": 1.0, "m_RewardDelay": 0.0,
                       "m_CollectSFX": "ProgressComplete"}],
               [obj("Icon", [rect((0, 0.5), pos=(70, 0), size=(80, 80)), image(WHITE, m_Sprite=sheet[0])]),
                label("Amount", "+0", rect((0.5, 0.5), pos=(40, 0), size=(260, 100)), 60, color=color, id=id + "Amount"),
                obj("Burst", [rect(size=(10, 10)), {"$type": "ParticleSystem", "m_PlayOnAwake": False, "m_BurstCount": 20}], id=id + "Burst")],
               id=id, active=False)


def roulette():
    n = len(ROULETTE_ANGLES)
    labels = []
    edges = ROULETTE_ANGLES + [105]
    for i in range(n):
        # The last segment starts at the swing's end: its label sits just past it.
        mid = (edges[i] + edges[i + 1]) / 2 if i + 1 < n else ROULETTE_ANGLES[-1] + 12
        a = math.radians(mid)
        # The needle turns about the screen normal: +z turns it to the left.
        x, y = -math.sin(a) * 270, math.cos(a) * 270
        labels.append(obj(f"Segment {i + 1}", [rect(pos=(round(x), round(y)), size=(130, 70)), image(BLUE if i % 2 else PANEL)],
                          [label("Text", f"{ROULETTE_MULTIPLIERS[i]}x", stretch(), 40, color=ACCENT)], id=f"segment{i}"))
    needle = obj("Needle", [{"$type": "RectTransform", "m_AnchorMin": [0.5, 0.5], "m_AnchorMax": [0.5, 0.5], "m_Pivot": [0.5, 0.0],
                             "m_AnchoredPosition": [0, 0], "m_SizeDelta": [14, 210]}, image(WHITE)], id="rouletteNeedle")
    dial = obj("Dial", [rect((0.5, 0), pos=(0, 390), size=(10, 10))], labels + [needle, obj("Hub", [rect(size=(50, 50)), image(ACCENT)])],
               id="rouletteDial", active=False)
    claim = offer_button("Claim", "rouletteClaim", rect((0.5, 0), pos=(0, 240), size=(560, 130)), GREEN, "Claim", "RewardAd", 56,
                         caption_id="rouletteClaimText")
    no_thanks = offer_button("No Thanks", "rouletteNoThanks", rect((0.5, 0), pos=(0, 95), size=(380, 90)), DARK, "No thanks",
                             "InterstitialAd", 40)
    return obj("Roulette", [rect((0, 0), (1, 0), pos=(0, 0), size=(0, 720), pivot=(0.5, 0)),
                            {"$type": "RouletteUI", "m_RoulettePointer": "rouletteNeedle",
                             "m_PointerEase": [[0, 0, 0, 0], [0.5, 0.5, 1.6, 1.6], [1, 1, 0, 0]], "m_RouletteDial": "rouletteDial",
                             "m_RouletteDuration": 0.9, "m_ShowButtonPlus": "rouletteClaim", "m_NoThanksButton": "rouletteNoThanks",
                             "m_MultiplierTextList": [f"segment{i}" for i in range(n)], "m_AnglesToMonitor": ROULETTE_ANGLES,
                             "m_NoThanksButtonInterval": 1.5, "m_MissionCompleteUI": "missionComplete", "m_RewardText": "rouletteClaimText",
                             "m_RewardPanels": ["cashCounter", "starCounter"], "m_MultiplierValues": ROULETTE_MULTIPLIERS}],
               [dial, claim, no_thanks], id="roulette", active=False)


def mission_complete():
    prompt = obj("Victory Prompt", [rect((0.5, 0.5), pos=(0, 200), size=(900, 200)),
                                    {"$type": "VictoryPrompt", "m_Start": layout((0.5, 0.5), (0, 200), 1.0, 0.35),
                                     "m_MoveUp": layout((0.5, 1), (0, -120), 0.7, 0.35, "OutQuad"), "m_DelayBeforeMoveUp": 0.4,
                                     "m_HideDuration": 0.2, "m_HideEase": "InBack", "m_VictorySFX": "ProgressComplete"}],
                 [obj("Back", [stretch(), image(ACCENT)]), label("Text", "MISSION COMPLETE", stretch(), 88, color="#1B2230FF")],
                 id="victoryPrompt", active=False)
    children = [
        obj("Backdrop", [stretch(), image(BACKDROP, raycast=True), {"$type": "CanvasGroup", "$id": "completeBackdrop"}], id="completeBackdropObject",
            active=False),
        prompt,
        strip("complete", -520),
        report(),
        counter("Cash Counter", "cashCounter", "Cash", -220, ACCENT, CASH_SHEET),
        counter("Star Counter", "starCounter", "Stars", 220, STAR_BLUE, STAR_SHEET),
        roulette(),
        dict(button("Next", "completeNext", rect((0.5, 0), pos=(0, 240), size=(560, 130)), ACCENT, "NEXT", 56), active=False),
    ]
    component = {"$type": "MissionCompleteUI", "$id": "missionComplete", "m_Background": "completeBackdrop", "m_BackgroundAppearDuration": 0.3,
                 "m_BackgroundAppearEase": "OutQuad", "m_VictoryPrompt": "victoryPrompt", "m_DelayBeforeLevelProgression": 0.2,
                 "m_LevelProgressionMap": "completeStrip", "m_UIOpenSFX": "ProgressComplete", "m_ReportHolder": "report",
                 "m_RewardPanelCash": "cashCounter", "m_RewardPanelStar": "starCounter", "m_NextButton": "completeNext",
                 "m_ButtonAppearDuration": 0.25, "m_ButtonAppearEase": "OutBack", "m_DelayAfterRewardCollection": 1.0,
                 "m_NormalReward": "chestReward", "m_BonusReward": "bonusChestReward", "m_RouletteUI": "roulette",
                 "m_AnimateInDuration": 0.2, "m_AnimateOutDuration": 0.2}
    return panel("Mission Complete", component, "complete", 70, children)


# ---- the chest screens ----

def card(id, r, active=False):
    return obj("Card", [r, {"$type": "RewardCard", "m_Image": id + "Icon", "m_Text": id + "Title", "m_OtherInfo": id + "Info",
                            "m_RewardSfx": "ProgressComplete", "m_ParticleBurst": id + "Burst", "m_MoneyTargetPos": "TARGET_CASH",
                            "m_StarTargetPos": "TARGET_STAR", "m_GunIconPos": "TARGET_GUN", "m_CharIconPos": "TARGET_CHAR",
                            "m_Holder": id + "Holder"}],
               [obj("Holder", [stretch(), image(PANEL)],
                    [obj("Icon", [rect((0.5, 1), pos=(0, -110), size=(150, 150)), image(WHITE)], id=id + "Icon"),
                     label("Title", "", rect((0.5, 0), pos=(0, 110), size=(300, 70)), 48, color=ACCENT, id=id + "Title"),
                     label("Info", "", rect((0.5, 0), pos=(0, 50), size=(300, 50)), 30, color=GREY, id=id + "Info"),
                     obj("Burst", [rect(size=(10, 10)), {"$type": "ParticleSystem", "m_PlayOnAwake": False, "m_BurstCount": 16}], id=id + "Burst")],
                    id=id + "Holder")], id=id, active=active)


def retarget(node, p):
    """Points the cards' flight targets at this screen's bars."""
    for c in node.get("components", []):
        for k, v in list(c.items()):
            if isinstance(v, str) and v.startswith("TARGET_"):
                c[k] = p + {"TARGET_CASH": "BarCash", "TARGET_STAR": "BarStar", "TARGET_GUN": "BarGun", "TARGET_CHAR": "BarChar"}[v]
    for child in node.get("children", []):
        retarget(child, p)
    return node


def chest_screen(name, p, placement, caption):
    grid = []
    for i in range(GRID_CARDS):
        col, row = i % 3, i // 3
        grid.append(card(f"{p}Grid{i}", rect((0.5, 0.5), pos=(-330 + col * 330, 250 - row * 420), size=(300, 400))))
    bar = obj("Progress", [rect((0.5, 0.5), pos=(0, -130), size=(800, 70)), image("#00000080"), {"$type": "RectMask2D"}],
              [obj("Fill", [stretch(), image(ACCENT, m_FillMethod="Horizontal", m_FillAmount=0.0)], id=p + "Fill"),
               obj("Shine", [rect(pos=(-460, 0), size=(60, 90)), image("#FFFFFF90")], id=p + "Shine")], id=p + "Bar")
    bursts = ["ImpactParticle", "RayParticle", "RingParticle", "CloudCircle", "Swirl", "Spark", "BigSpark"]
    particles = [obj(b, [rect(size=(10, 10)), {"$type": "ParticleSystem", "m_PlayOnAwake": False, "m_BurstCount": 16}], id=p + b) for b in bursts]
    handler = {"$type": "RewardBoxParticleHandler"}
    handler.update({"m_" + b: p + b for b in bursts})
    chest = obj("Chest Holder", [rect((0.5, 0.5), pos=(0, 330), size=(480, 480))],
                [obj("Chest", [rect(size=(420, 420)), image(WHITE, m_Sprite="mission/chest"),
                               {"$type": "Animator", "$id": p + "Animator", "m_Controller": "RewardChest"}, handler],
                     particles, id=p + "Chest")], id=p + "Holder")
    top = obj("Top Bar", [rect((0.5, 1), pos=(0, 300), size=(1080, 160), pivot=(0.5, 1)), image(DARK)],
              [obj("Cash", [rect((0.5, 0.5), pos=(-220, 0), size=(90, 90)), image(WHITE, m_Sprite="menu/cash")], id=p + "BarCash"),
               obj("Stars", [rect((0.5, 0.5), pos=(220, 0), size=(90, 90)), image(WHITE, m_Sprite="menu/star")], id=p + "BarStar")],
              id=p + "Top")
    bottom = obj("Bottom Bar", [rect((0.5, 0), pos=(0, -290), size=(1080, 180), pivot=(0.5, 0)), image(DARK)],
                 [obj("Weapon", [rect((0.5, 0.5), pos=(-220, 0), size=(140, 110)), image(GREY)],
                      [label("Text", "ARMORY", stretch(), 30)], id=p + "BarGun"),
                  obj("Character", [rect((0.5, 0.5), pos=(220, 0), size=(140, 110)), image(GREY)],
                      [label("Text", "AGENTS", stretch(), 30)], id=p + "BarChar")], id=p + "Bottom")
    children = [
        obj("Backdrop", [stretch(), image(BACKDROP, raycast=True), {"$type": "CanvasGroup", "$id": p + "Backdrop"}]),
        label("Caption", "New Reward", rect((0.5, 0.5), pos=(0, -290), size=(900, 200)), 56, id=p + "Caption"),
        label("Heading", caption, rect((0.5, 1), pos=(0, -260), size=(900, 120)), 80, color=ACCENT),
        chest, bar,
        retarget(card(p + "Single", rect((0.5, 0.5), pos=(0, 0), size=(420, 540))), p),
    ] + [retarget(g, p) for g in grid] + [
        offer_button("Claim", p + "Claim", rect((0.5, 0), pos=(0, 460), size=(600, 130)), GREEN, "OPEN", "RewardAd", 60),
        offer_button("No Thanks", p + "NoThanks", rect((0.5, 0), pos=(0, 300), size=(400, 100)), DARK, "No thanks", "InterstitialAd", 40),
        button("Skip", p + "Skip", rect((1, 1), pos=(-120, -380), size=(180, 90)), DARK, "SKIP", 40),
        button("Continue", p + "Continue", rect((0.5, 0), pos=(0, 150), size=(600, 130)), ACCENT, "CONTINUE", 56),
        top, bottom,
    ]
    component = {"$type": "RewardUI", "$id": p + "Reward", "m_ChestConfiguration": "Chest_Default",
                 "m_CurrentRewardBox": {"m_RewardBoxModel": p + "Chest", "m_Animator": p + "Animator"}, "m_AdIds": placement, "m_ShowProgress": True,
                 "m_ProgressDuration": 0.6, "m_HideDelayAfterProgress": 0.6, "m_FillMask": p + "Fill", "m_ShineImage": p + "Shine",
                 "m_ProgressionBar": p + "Bar", "m_SkipButton": p + "Skip", "m_ContinueButton": p + "Continue", "m_ClaimButton": p + "Claim",
                 "m_NoThanksButton": p + "NoThanks", "m_RewardProgressionText": p + "Caption", "m_RewardBoxHolder": p + "Holder",
                 "m_RewardCard": p + "Single", "m_RewardCardDelay": 0.3, "m_RewardCardsOnGrid": [g["id"] for g in grid],
                 "m_GrantEffectDelay": 0.2, "m_AllBarHideDelay": 1.2, "m_UnlockNewWeaponUI": "newWeapon", "m_BottomBar": p + "Bottom",
                 "m_TopBar": p + "Top", "m_BgCanvas": p + "Canvas", "m_BgPanel": p + "Backdrop", "m_RewardPopEffect": "ProgressComplete",
                 "m_AnimateInDuration": 0.25, "m_AnimateOutDuration": 0.2}
    node = panel(name, component, p, 75, children)
    node["id"] = p + "Object"
    return node


def new_weapon():
    children = [obj("Panel", [stretch(), image("#101722F0", raycast=True)], [
        label("Headline", "NEW WEAPON", rect((0.5, 1), pos=(0, -300), size=(900, 120)), 80, color=ACCENT, id="newWeaponHeadline"),
        label("Weapon Name", "", rect((0.5, 0.5), pos=(0, 300), size=(900, 90)), 56, id="newWeaponName"),
        label("Weapon Level", "", rect((0.5, 0.5), pos=(0, 220), size=(900, 60)), 36, color=GREY, id="newWeaponLevel"),
        obj("Gun Holder", [rect((0.5, 0.5), pos=(0, -50), size=(600, 300)), image("#5A6B3AFF")], id="newWeaponGun"),
        offer_button("Equip", "newWeaponEquip", rect((0.5, 0), pos=(0, 430), size=(600, 150)), GREEN, "EQUIP", "None", 56),
        offer_button("Continue", "newWeaponContinue", rect((0.5, 0), pos=(0, 260), size=(500, 120)), DARK, "CONTINUE", "None", 44)])]
    component = {"$type": "UnlockNewWeaponUI", "$id": "newWeapon", "m_Text": "newWeaponHeadline", "m_EquipButton": "newWeaponEquip",
                 "m_ContinueButton": "newWeaponContinue", "m_WeaponNameText": "newWeaponName", "m_WeaponLevelText": "newWeaponLevel",
                 "m_GunHolder": "newWeaponGun", "m_RotateDuration": 1.2, "m_WeaponInventory": "WeaponInventory",
                 "m_AnimateInDuration": 0.25, "m_AnimateOutDuration": 0.2}
    return panel("New Weapon", component, "newWeapon", 80, children)


# ---- the mission-failed screen ----

def mission_failed():
    breathing = {"$type": "BreathingEffect", "m_BrithAmount": 1.08, "m_BrithDuration": 0.6, "m_AutoStart": False}
    children = [
        obj("Backdrop", [stretch(), image(BACKDROP, raycast=True)]),
        obj("Banner", [rect((0.5, 1), pos=(0, -330), size=(960, 200)), image(RED)],
            [label("Text", "Mission 01 Failed", stretch(), 80, id="failedTitle")], id="failedBanner"),
        strip("failed", -560),
        offer_button("Revive", "failedRevive", rect((0.5, 0.5), pos=(0, -80), size=(640, 160)), GREEN, "REVIVE", "RewardAd", 60,
                     extra=[dict(breathing)]),
        offer_button("Skip", "failedSkip", rect((0.5, 0.5), pos=(0, -280), size=(640, 140)), BLUE, "SKIP MISSION", "RewardAd", 52,
                     extra=[dict(breathing)]),
        offer_button("Retry", "failedRetry", rect((0.5, 0), pos=(0, 300), size=(480, 120)), DARK, "RETRY", "InterstitialAd", 48),
    ]
    component = {"$type": "LevelFailedUI", "m_MissionNumberText": "failedTitle", "m_RetryButton": "failedRetry", "m_ReviveButton": "failedRevive",
                 "m_SkipButton": "failedSkip", "m_FailedBanner": "failedBanner", "m_LevelProgressionMap": "failedStrip",
                 "m_AnimateInDuration": 0.2, "m_AnimateOutDuration": 0.2}
    return panel("Mission Failed", component, "failed", 70, children)


def screens():
    return {
        "$comment": "written by scripts/generate-mission-end.py: the mission-complete, chest, new-weapon and mission-failed screens",
        "name": "Mission End Screens",
        "components": [rect()],
        "children": [mission_complete(), chest_screen("Chest Reward", "chest", "rv_chest_unlock", "REWARD CHEST"),
                     chest_screen("Bonus Chest Reward", "bonusChest", "rv_b_chest_unlock", "BONUS CHEST"), new_weapon(), mission_failed()],
    }


def preview_scene():
    """The screens on their own: a camera, the screens and the preview that opens one of them."""
    return {
        "$comment": "written by scripts/generate-mission-end.py: the mission-end screens without a mission; MissionEndPreview opens one",
        "objects": [
            {"name": "Main Camera", "components": [{"$type": "Camera", "m_FieldOfView": 60}]},
            {"template": "MissionEndScreens", "id": "screens"},
            {"name": "Preview", "components": [{"$type": "MissionEndPreview", "m_Screen": "MissionComplete", "m_Wallets": "CurrencyManager",
                                                "m_Rewards": "SimpleRewardManager", "m_NpcRuntimeSet": "NpcRuntimeSet",
                                                "m_MissionComplete": "", "m_Chest": "", "m_LevelNumber": 3, "m_Enemies": 6,
                                                "m_Hostages": 1}]},
        ],
    }


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    write_sprites(root)
    for path, data in ((("templates", "ui", "MissionEndScreens.json"), screens()), (("scenes", "MissionEnd.scene.json"), preview_scene()),
                       (("assets", "animators", "RewardChest.json"), chest_controller())):
        with open(os.path.join(root, "content", *path), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
