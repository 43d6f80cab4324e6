#!/usr/bin/env python3
"""Writes content/templates/weapons/Weapon_<UniqueName>.json for every weapon data asset: a model built
from primitives whose child objects are the weapon's parts (body, barrel, magazines, iron sight, every
scope, muzzle, laser and grip the weapon accepts), wired to the Weapon and WeaponAttachmentManager
components. Run it after changing a weapon's accepted attachments; the output is checked in."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content"

# Per class: body length, height, width, barrel length, body colour, magazines, weapon values.
CLASS = {
    "Pistol": dict(length=0.22, height=0.13, width=0.04, barrel=0.05, color="#3A3D42", magazines=1,
                   values=dict(reloadTime=1.2, canReloadWhenFull=True, automaticReloadOnEmpty=True, spriteBody="weapons/pistol")),
    "Rifle": dict(length=0.62, height=0.14, width=0.06, barrel=0.22, color="#4A4F45", magazines=2,
                  values=dict(reloadTime=1.8, automaticReloadOnEmpty=True, spriteBody="weapons/rifle")),
    "Sniper": dict(length=0.9, height=0.12, width=0.06, barrel=0.38, color="#2F3A30", magazines=1,
                   values=dict(reloadTime=2.4, boltAction=True, DisableTapToFire=False, automaticReloadOnEmpty=True,
                               spriteBody="weapons/sniper", audioClipBoltAction="bolt_action")),
    "Special": dict(length=0.75, height=0.15, width=0.07, barrel=0.3, color="#5A3B2A", magazines=1,
                    values=dict(reloadTime=2.6, cycledReload=True, automaticReloadOnEmpty=True, spriteBody="weapons/special",
                                audioClipReloadOpen="reload_open", audioClipReloadInsert="reload_insert",
                                audioClipReloadClose="reload_close")),
}

PART_COLORS = {
    "Scope_RedDot": "#1E1E22", "Scope_Holo": "#24303A", "Scope_Longshot": "#15181C",
    "Muzzle_Suppressor": "#202020", "Muzzle_Compensator": "#6B6F75",
    "Laser_Red": "#7A1414", "Laser_Green": "#1D6B22",
    "Grip_Vertical": "#2B2B2B", "Grip_Angled": "#3B352C",
}
LENS = {"Scope_RedDot": "#FF3030", "Scope_Holo": "#40C0FF", "Scope_Longshot": "#A0D8FF"}
SCOPE_VALUES = {
    "Scope_RedDot": dict(m_FieldOfViewMultiplierAim=0.85, m_FieldOfViewMultiplierAimWeapon=0.7, m_MultiplierSpread=0.1),
    "Scope_Holo": dict(m_FieldOfViewMultiplierAim=0.75, m_FieldOfViewMultiplierAimWeapon=0.65, m_MultiplierSpread=0.08),
    "Scope_Longshot": dict(m_FieldOfViewMultiplierAim=0.35, m_FieldOfViewMultiplierAimWeapon=0.5, m_MultiplierSpread=0.02,
                           m_MultiplierMouseSensitivity=0.4, m_SwayMultiplier=0.5),
}


def box(name, pos, size, color, extra=None, oid=None, rid=None, shape="Box", rotation=None, active=True):
    renderer = {"$type": "MeshRenderer", "m_Mesh": shape, "m_Color": color, "m_Size": size}
    if rid:
        renderer["$id"] = rid
    obj = {"name": name, "position": pos, "components": [renderer] + (extra or [])}
    if oid:
        obj["id"] = oid
    if rotation:
        obj["rotation"] = rotation
    if not active:
        obj["active"] = False
    return obj


def build(asset_id, data):
    c = CLASS[data["Class"]]
    L, H, W, B = c["length"], c["height"], c["width"], c["barrel"]
    top = H / 2
    front = L / 2
    accepted = [a["AttachmentData"] for a in data["m_AttachmentCompatibilities"]]
    children = []
    children.append(box("Body", [0, 0, 0], [W, H, L], c["color"], rid="bodyRenderer"))
    children.append(box("Barrel", [0, H * 0.15, front + B / 2], [W * 0.45, B, W * 0.45], "#25272A", rid="barrelRenderer",
                        shape="Cylinder", rotation=[90, 0, 0]))
    children.append(box("Stock" if data["Class"] != "Pistol" else "Grip_Handle", [0, -H * 0.6, -L * 0.3],
                        [W * 0.9, H * 0.9, L * 0.25], c["color"], rid="stockRenderer"))

    magazines = []
    for i in range(c["magazines"]):
        mid = f"magazine{i}"
        children.append(box(f"Magazine_{'AB'[i]}", [0, -H * 0.75, L * 0.05], [W * 0.8, H * (0.9 + 0.3 * i), W * 1.4],
                            "#1C1C1C" if i == 0 else "#3C3325",
                            extra=[{"$type": "Magazine", "$id": mid + "Part", "m_AmmunitionTotal": 10,
                                    "m_Sprite": f"magazines/{data['Class'].lower()}"}], oid=mid))
        magazines.append(mid + "Part")

    children.append({"name": "Sight_Iron", "position": [0, top + 0.012, front * 0.8],
                     "components": [{"$type": "Scope", "$id": "scopeDefault", "m_FieldOfViewMultiplierAim": 0.9,
                                     "m_FieldOfViewMultiplierAimWeapon": 0.8, "m_MaterialHidden": "#202020"}],
                     "children": [box("Lens", [0, 0, 0], [0.01, 0.02, 0.01], "#D0D0D0")]})

    scopes, muzzles, lasers, grips = [], [], [], []
    for att in accepted:
        if att.startswith("Scope_"):
            sid = "scope" + att.split("_")[1]
            scope = {"$type": "Scope", "$id": sid, "m_AttachmentData": att, "m_Sprite": f"attachments/{att.lower()}",
                     "m_OffsetAimingLocation": [0, -0.04, 0], "m_MaterialHidden": "#101418"}
            scope.update(SCOPE_VALUES[att])
            length = 0.14 if att != "Scope_Longshot" else 0.3
            children.append({"name": att, "position": [0, top + 0.035, 0], "active": False, "components": [scope],
                             "children": [box("Tube", [0, 0, 0], [0.035, length, 0.035], PART_COLORS[att], shape="Cylinder",
                                              rotation=[90, 0, 0]),
                                          box("Lens", [0, 0, -length / 2 - 0.002], [0.03, 0.03, 0.004], LENS[att])]})
            scopes.append(sid)
    muzzle_front = front + B
    children.append({"name": "Muzzle_Standard", "position": [0, H * 0.15, muzzle_front],
                     "components": [{"$type": "Muzzle", "$id": "muzzleStandard", "m_Socket": "socketStandard",
                                     "m_AudioClipFire": f"fire_{data['Class'].lower()}", "m_PrefabFlashParticles": "MuzzleFlash",
                                     "m_Sprite": "attachments/muzzle_standard"}],
                     "children": [{"id": "socketStandard", "name": "Socket", "position": [0, 0, 0.01]}]})
    muzzles.append("muzzleStandard")
    for att in accepted:
        if att.startswith("Muzzle_"):
            mid = "muzzle" + att.split("_")[1]
            length = 0.16 if att == "Muzzle_Suppressor" else 0.06
            sock = "socket" + att.split("_")[1]
            children.append({"name": att, "position": [0, H * 0.15, muzzle_front + length / 2], "active": False,
                             "components": [{"$type": "Muzzle", "$id": mid, "m_AttachmentData": att, "m_Socket": sock,
                                             "m_AudioClipFire": "fire_suppressed" if att == "Muzzle_Suppressor" else f"fire_{data['Class'].lower()}",
                                             "m_PrefabFlashParticles": "" if att == "Muzzle_Suppressor" else "MuzzleFlash",
                                             "m_Sprite": f"attachments/{att.lower()}"}],
                             "children": [box("Can", [0, 0, 0], [W * 0.6, length, W * 0.6], PART_COLORS[att], shape="Cylinder",
                                              rotation=[90, 0, 0]),
                                          {"id": sock, "name": "Socket", "position": [0, 0, length / 2 + 0.01]}]})
            muzzles.append(mid)
    for att in accepted:
        if att.startswith("Laser_"):
            lid = "laser" + att.split("_")[1]
            key = att.split("_")[1]
            beam_color = "#FF2020" if key == "Red" else "#30FF40"
            children.append({"name": att, "position": [W * 0.6, 0, front * 0.6], "active": False,
                             "components": [{"$type": "Laser", "$id": lid, "m_AttachmentData": att, "m_LaserType": "Lasersight",
                                             "m_LaserTransform": "beam" + key, "m_FirePoint": "firePoint" + key,
                                             "m_LaserPointParticle": "dot" + key, "m_LayerMask": 4294967291,
                                             "m_Sprite": f"attachments/{att.lower()}"}],
                             "children": [box("Housing", [0, 0, 0], [0.025, 0.025, 0.07], PART_COLORS[att]),
                                          {"id": "firePoint" + key, "name": "FirePoint", "position": [0, 0, 0.04]},
                                          {"name": "BeamPivot", "position": [0, 0, 0.04],
                                           "children": [box("Beam", [0, 0, 0.1], [0.002, 0.002, 0.2], beam_color, oid="beam" + key)]},
                                          box("Dot", [0, 0, 0], [0.02, 0.02, 0.02], beam_color, oid="dot" + key, shape="Sphere",
                                              active=False)]})
            lasers.append(lid)
    for att in accepted:
        if att.startswith("Grip_"):
            gid = "grip" + att.split("_")[1]
            rotation = [0, 0, 0] if att == "Grip_Vertical" else [-35, 0, 0]
            children.append(box(att, [0, -H * 0.9, front * 0.55], [W * 0.6, H * 0.9, W * 0.7], PART_COLORS[att], rotation=rotation,
                                active=False,
                                extra=[{"$type": "Grip", "$id": gid, "m_AttachmentData": att,
                                        "m_Sprite": f"attachments/{att.lower()}"}]))
            grips.append(gid)
    children.append({"id": "bulletSpawn", "name": "BulletSpawn", "position": [0, H * 0.15, muzzle_front + 0.05]})
    children.append({"id": "ejection", "name": "CasingEjection", "position": [W * 0.6, top * 0.5, 0]})

    weapon = {"$type": "Weapon", "m_WeaponData": asset_id, "m_BulletSpawnPosition": "bulletSpawn", "socketEjection": "ejection",
              "m_BulletMask": 4294967291, "controller": f"KitArms_{data['Class']}", "prefabProjectile": "Bullet", "prefabKillCamProjectile": "KillCamBullet", "prefabCasing": "Casing",
              "audioClipReload": f"reload_{data['Class'].lower()}", "audioClipReloadEmpty": f"reload_empty_{data['Class'].lower()}",
              "audioClipHolster": "holster", "audioClipUnholster": "unholster", "audioClipFireEmpty": "fire_empty"}
    weapon.update(c["values"])
    manager = {"$type": "WeaponAttachmentManager", "m_ScopeDefaultShow": True, "m_ScopeDefaultBehaviour": "scopeDefault",
               "m_ScopeArray": scopes, "m_MuzzleArray": muzzles, "m_LaserArray": lasers, "m_GripArray": grips,
               "m_GunRenderers": [{"m_Renderer": "bodyRenderer", "m_MaterialIndex": [0]},
                                  {"m_Renderer": "stockRenderer", "m_MaterialIndex": [0]}],
               "m_MagazineIndexRandom": c["magazines"] > 1, "m_MagazineIndex": 0, "m_MagazineArray": magazines,
               "m_SkinPalette": "WeaponSkinPalette"}
    cls = data["Class"]
    # The view-motion data of scripts/generate-motion-data.py for the weapon's class.
    motion = {"$type": "ItemAnimationData", "itemOffsets": f"ItemOffsets_{cls}", "lowerData": "LowerData_Default",
              "leaningData": "LeaningData_Default", "cameraRecoilData": f"RecoilData_Camera_{cls}",
              "weaponRecoilData": f"RecoilData_Weapon_{cls}"}
    return {"$comment": f"generated by scripts/generate-weapon-templates.py from assets/weapons/{asset_id}.json",
            "name": f"Weapon_{data['UniqueName']}",
            "components": [{"$type": "Animator", "m_Controller": "WeaponBody"}, weapon, manager, motion,
                           {"$type": "WeaponAnimationEventHandler"}],
            "children": children}


def main():
    catalog_path = ROOT / "catalog.json"
    catalog = json.loads(catalog_path.read_text())
    keys = []
    for path in sorted((ROOT / "assets" / "weapons").glob("*.json")):
        data = json.loads(path.read_text())
        if data.get("$type") != "WeaponData":
            continue
        key = f"Weapon_{data['UniqueName']}"
        out = ROOT / "templates" / "weapons" / f"{key}.json"
        out.write_text(json.dumps(build(path.stem, data), indent=2) + "\n")
        catalog["entries"][key] = {"file": f"templates/weapons/{key}.json", "kind": "template"}
        keys.append(key)
        text = path.read_text()
        data["WeaponRef"] = key
        data["WeaponRefLabel"] = "weapon_models"
        # Keep the asset's key order: WeaponRef first as it was, the label beside it.
        ordered = {}
        for k, v in data.items():
            ordered[k] = v
            if k == "WeaponRef":
                ordered["WeaponRefLabel"] = "weapon_models"
        path.write_text(json.dumps(ordered, indent=2) + "\n")
    catalog["entries"]["MuzzleFlash"] = {"file": "templates/weapons/MuzzleFlash.json", "kind": "template"}
    catalog["entries"]["Bullet"] = {"file": "templates/weapons/Bullet.json", "kind": "template"}
    catalog["entries"]["KillCamBullet"] = {"file": "templates/weapons/KillCamBullet.json", "kind": "template"}
    catalog["entries"]["Casing"] = {"file": "templates/weapons/Casing.json", "kind": "template"}
    catalog["labels"]["weapon_models"] = keys
    catalog_path.write_text(json.dumps(catalog, indent=2) + "\n")


if __name__ == "__main__":
    main()
