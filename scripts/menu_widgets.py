"""The menu screens' palette and widget builders (panels, images, texts, buttons), shared by the armory's and
the characters screen's generators so both screens keep one look."""
from ui_content import obj, stretch  # noqa: E402,F401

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
