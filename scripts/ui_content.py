"""Builders shared by the content scripts that write UI objects (the HUD, the main menu and its screens, the
mission-end screens)."""
import os
import struct
import zlib


def write_png(path, size, pixel):
    """A small RGBA PNG; pixel(x, y) gives (r, g, b, a) with y from the top."""
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(size)) for y in range(size))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"$type": "RectTransform", "m_AnchorMin": list(anchor_min), "m_AnchorMax": list(anchor_max or anchor_min),
            "m_Pivot": list(pivot), "m_AnchoredPosition": list(pos), "m_SizeDelta": list(size)}


def stretch(inset=(0, 0, 0, 0)):
    """Fills the parent less (left, bottom, right, top)."""
    l, b, r, t = inset
    return {"$type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_Pivot": [0.5, 0.5],
            "m_AnchoredPosition": [(l - r) / 2, (b - t) / 2], "m_SizeDelta": [-(l + r), -(b + t)]}


def obj(name, components, children=None, id=None, active=True):
    o = {"name": name, "components": components}
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o
