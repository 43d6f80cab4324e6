"""The menu screens' palette and widget builders (panels, images, texts, buttons), shared by the armory's and
the characters screen's generators so both screens keep one look."""
from ui_content import obj, rect, stretch  # noqa: E402,F401

DARK = "#1B2230F0"
PANEL = "#263041FF"
ACCENT = "#F2B233FF"
BLUE = "#3A7BD5FF"
GREY = "#6B7486FF"
GREEN = "#4F8A5BFF"
RED = "#C04848FF"
WHITE = "#FFFFFFFF"
INK = "#1B2230FF"

# <sprite=0> is the cash icon, <sprite=1> the star icon in the screens' texts.
SPRITE_SHEET = ["menu/cash", "menu/star"]



def image(color, raycast=True, sprite=None, fill=None):
    c = {"$type": "Image", "m_Color": color}
    if not raycast:
        c["m_RaycastTarget"] = False
    if sprite:
        c["m_Sprite"] = sprite
    if fill is not None:
        c["m_FillMethod"] = "Horizontal"
        c["m_FillAmount"] = fill
    return c


def text(value, size=40, align="Center", color=WHITE):
    return {"$type": "Text", "m_Text": value, "m_FontSize": size, "m_Alignment": align, "m_Color": color, "m_RaycastTarget": False,
            "m_SpriteSheet": SPRITE_SHEET}


def label(name, value, r, size=40, align="Center", color=WHITE, id=None, active=True):
    return obj(name, [r, text(value, size, align, color)], id=id, active=active)


def button(name, id, r, color, caption, caption_id=None, size=44, children=None, extra=None, active=True, caption_color=WHITE):
    return obj(name, [r, image(color), {"$type": "Button"}] + (extra or []),
               [label("Label", caption, stretch(), size, color=caption_color, id=caption_id)] + (children or []), id=id, active=active)


def stat_row(s, caption, y, anchor):
    """A weapon's or character's stat: caption, bar (with its increase and decrease shown ahead) and change;
    `s` prefixes the row's ids."""
    return obj(caption, [rect(anchor, pos=(0, y), size=(900, 60)),
                         {"$type": "StatUI", "m_Label": s + "label", "m_UpdateValue": s + "change", "m_FillImage": s + "fill",
                          "m_FillImageIncrement": s + "inc", "m_FillImageDecrement": s + "dec", "m_DelayBeforeSlide": 0.15,
                          "m_SliderDuration": 0.25, "m_SliderEase": "OutQuad"}],
               [label("Label", caption, rect((0, 0.5), pos=(170, 0), size=(340, 56)), 34, "Left", id=s + "label"),
                obj("Bar", [rect((0, 0.5), pos=(610, 0), size=(420, 26)), image("#3C4A60FF", raycast=False)],
                    [obj("Increment", [stretch(), image(GREEN, raycast=False, fill=0)], id=s + "inc", active=False),
                     obj("Decrement", [stretch(), image(RED, raycast=False, fill=0)], id=s + "dec", active=False),
                     obj("Fill", [stretch(), image(ACCENT, raycast=False, fill=0)], id=s + "fill")]),
                label("Change", "", rect((1, 0.5), pos=(-40, 0), size=(90, 56)), 30, "Right", id=s + "change")], id=s[:-1])
