#!/usr/bin/env python3
"""Writes the two helicopter missions:
  content/scenes/missions/Mission_09.scene.json  the ride: the player boards a helicopter on the helipad, it takes
                                                 off and flies a route of three paths down a wide street; at the
                                                 end of each path it hovers beside a room and flies on along the
                                                 next path once the room is cleared
  content/scenes/missions/Mission_10.scene.json  the orbit: the player starts inside a helicopter that flies up to
                                                 a tower and circles it from floor to floor, one room per floor;
                                                 a stop zone in each room holds the helicopter at its firing spot

The mission controller, the impact effects, the lights and each room's bandits, cover places and props are those
of Mission 1's first room (read from content/scenes/missions/Mission_01.scene.json), placed and renamed per room.
The helicopters are drawn only (no colliders): they neither block the shots nor enter the navigation bake.
Run it after changing a layout, then bake the navigation meshes again:
    scripts/generate-helicopter-missions.py
    dorvane-tools bake-navmesh Mission_09 && dorvane-tools bake-navmesh Mission_10
"""
import copy
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
MISSIONS = os.path.join(ROOT, "scenes", "missions")


def load_base():
    with open(os.path.join(MISSIONS, "Mission_01.scene.json")) as f:
        base = json.load(f)
    named = {o.get("name"): o for o in base["objects"]}
    return named


def renamed(node, old, new):
    """A deep copy with every id and reference starting with `old` starting with `new` instead."""
    if isinstance(node, dict):
        return {k: renamed(v, old, new) for k, v in node.items()}
    if isinstance(node, list):
        return [renamed(v, old, new) for v in node]
    if isinstance(node, str) and node.startswith(old):
        return new + node[len(old):]
    return node


def box(name, pos, size, color, collider=False, tag=None, rid=None, **extra):
    components = []
    if collider:
        components.append({"$type": "BoxCollider", "m_Size": size})
    renderer = {"$type": "MeshRenderer", "m_Mesh": "Box", "m_Color": color, "m_Size": size}
    if rid:
        renderer["$id"] = rid
    components.append(renderer)
    o = {"name": name, "position": pos, "components": components}
    if tag:
        o["tag"] = tag
    o.update(extra)
    return o


def curve(*keys):
    return {"m_Keys": [{"m_Time": t, "m_Value": v, "m_InTangent": i, "m_OutTangent": o} for t, v, i, o in keys]}


def mission_objects(named, title, nav_file, camera_pos, camera_rot):
    controller = copy.deepcopy(named["Mission 01"])
    controller["name"] = title
    navigation = copy.deepcopy(named["Navigation"])
    navigation["components"][0]["m_BakedFile"] = nav_file
    navigation["$comment"] = "the walkable ground and floors, baked from the colliders on the default layer"
    camera = copy.deepcopy(named["Overview Camera"])
    camera["position"] = camera_pos
    camera["rotation"] = camera_rot
    camera["$comment"] = "looks at the helicopter until the player's own camera arrives"
    return [controller, copy.deepcopy(named["Impact Effects"]), copy.deepcopy(named["Sun"]),
            copy.deepcopy(named["Ambient Light"]), navigation], camera


def room_from_base(named, prefix, name, position, yaw, last, hover_local, look_local, trigger_size, clamp_angle,
                   drop=()):
    """Mission 1's first room with its ids renamed, placed at `position` turned by `yaw`. The player fights
    from the helicopter: the room asks for no assault spot, its entry is where the helicopter brings the
    player and its standing position is that spot (the orbit flies to it)."""
    room = renamed(renamed(named["Room 1"], "r1_", prefix + "_"), "room1_", prefix + "_")
    room["id"] = prefix
    room["name"] = name
    room["position"] = position
    room["rotation"] = [0, yaw, 0]
    for component in room["components"]:
        if component["$type"] == "Room":
            component["m_NoAssaultPosition"] = True
            # The third-person view of a run on foot would wait for a spot the passenger never walks to.
            component["m_DontShowTPSAfterCompletion"] = True
            if last:
                component["m_IsLevelCompletedOnLastEnemyKilled"] = True
                component["m_LevelCompleteCallDelay"] = 1.0
        if component["$type"] == "QuaternionClamp":
            component["m_Angle"] = clamp_angle
    children = []
    for child in room["children"]:
        if child.get("name") in drop:
            continue
        if child.get("name") == "Entry":
            child["position"] = [hover_local[0], hover_local[1] + 1.0, hover_local[2]]
            child["components"][0]["m_Size"] = trigger_size
            child["$comment"] = "around the spot the helicopter brings the player to"
        elif child.get("name") == "StandingPosition":
            child["position"] = hover_local
            child["components"] = [{"$type": "QuaternionClamp", "m_Angle": clamp_angle}]
            child["$comment"] = "the helicopter's firing spot, facing the room; its clamp limits the passenger's yaw"
        elif child.get("name") == "LookTarget":
            child["position"] = look_local
        children.append(child)
    room["children"] = children
    return room


def helicopter_body(prefix, with_ids):
    """The cabin (floor, roof, nose, tail, rotor), drawn only. The passenger stands at the local origin."""
    rid = (lambda n: prefix + "_mesh_" + n) if with_ids else (lambda n: None)
    return [
        box("Floor", [0, -0.15, 0], [2.6, 0.3, 4.2], "#2E3B2F", rid=rid("floor")),
        box("Roof", [0, 2.35, 0], [2.6, 0.2, 4.2], "#3C4D3D", rid=rid("roof")),
        box("Nose", [0, 1.0, 2.6], [2.4, 1.8, 1.0], "#3C4D3D", rid=rid("nose")),
        box("Tail Boom", [0, 1.6, -4.6], [0.5, 0.5, 5.0], "#2E3B2F", rid=rid("tail")),
        box("Rotor", [0, 2.6, 0], [9.0, 0.05, 0.35], "#1A1A1A", rid=rid("rotor")),
    ]


def write(name, objects):
    path = os.path.join(MISSIONS, name + ".scene.json")
    with open(path, "w") as f:
        f.write(json.dumps({"objects": objects}, indent=1, ensure_ascii=False) + "\n")
    print("wrote", os.path.relpath(path, os.path.join(ROOT, "..")))


def ride(named):
    """Mission 9. The street runs north (+z); the route keeps to its west side at x = -5, 9 m up, and the
    rooms stand on its east side, turned to face west, so the passenger fights out of the right-hand door."""
    objects, camera = mission_objects(named, "Mission 09", "navmesh/Mission_09.nav", [-14, 6, -8], [18, 40, 0])
    height = 9.0
    route_x = -5.0
    room_z = [34.0, 64.0, 94.0]
    objects.append({"name": "PlayerStart", "$comment": "beside the helicopter's boarding door", "position": [-8.5, 0, 0]})
    objects.append({"template": "Player", "id": "player", "position": [-8.5, 0, 0], "rotation": [0, 90, 0]})

    paths = []
    starts = [[route_x, height, 8.0]] + [[route_x, height, z] for z in room_z[:-1]]
    for i, (start, end_z) in enumerate(zip(starts, room_z)):
        mid = [route_x + (1.5 if i % 2 == 0 else -1.5), height + 1.0, (start[2] + end_z) / 2]
        paths.append({
            "id": "m09_path%d" % (i + 1), "name": "Route %d" % (i + 1), "active": i == 0,
            "$comment": "the route to room %d; the follower stops at its end, beside the room" % (i + 1),
            "components": [
                {"$type": "SplineContainer", "m_Type": "CatmullRom",
                 "m_Knots": [{"m_Position": start}, {"m_Position": mid}, {"m_Position": [route_x, height, end_z]}]},
                {"$type": "HelicopterMoveAlongPath", "$id": "m09_follow%d" % (i + 1), "$enabled": False,
                 "m_Helicopter": "m09_heli", "m_Spline": "m09_path%d" % (i + 1), "m_MatchRotation": True, "m_Speed": 7.0},
            ]})
    objects.extend(paths)

    objects.append({
        "id": "m09_heli", "name": "Helicopter", "position": [route_x, 0, 0],
        "$comment": "boards the player at the mission's start, takes off to the first route and follows the routes",
        "components": [
            {"$type": "CallPlayerToHelicopter", "m_StandingPoint": "m09_stand", "m_InitialLookAt": "m09_first_look",
             "m_Door1": "m09_door_left", "m_Door2": "m09_door_right"},
            {"$type": "HelicopterTakeOff", "m_Spline": "m09_follow1", "m_TakeOffDuration": 3.0,
             "m_AltitudeGainEase": curve((0, 0, 0, 2.0), (1, 1, 0, 0)),
             "m_TakeOffEase": curve((0, 0, 0, 0), (1, 1, 2.0, 0)),
             "m_RotationEase": curve((0, 0, 0, 0), (1, 1, 0, 0)),
             "m_HelicopterSFX": "HelicopterRotor"},
            {"$type": "HelicopterChangePath", "m_Speed": 8.0},
            {"$type": "Helicopter", "$enabled": False},
        ],
        "children": [
            {"id": "m09_stand", "name": "StandingPoint", "position": [0.4, 0, 0.2], "rotation": [0, 90, 0],
             "$comment": "the passenger's place, facing the right-hand door",
             "components": [{"$type": "QuaternionClamp", "m_Angle": 150}]},
            {"name": "Cabin", "$comment": "shakes once as the rotor starts",
             "components": [{"$type": "HelicopterCameraShake", "m_ShakeAmount": 0.08, "m_ShakeDuration": 0.6, "m_DampingSpeed": 1.0}],
             "children": helicopter_body("m09", False)},
            {"name": "Door Left", "position": [-1.3, 0, 0.6], "$comment": "the boarding door",
             "children": [box("Leaf", [0, 0, 0], [0.08, 2.2, 1.6], "#4B5E4C", id="m09_door_left_leaf",
                              **{"$comment": "slides back to open"})]},
            {"name": "Door Right", "position": [1.3, 0, 0.6], "$comment": "the firing door",
             "children": [box("Leaf", [0, 0, 0], [0.08, 2.2, 1.6], "#4B5E4C", id="m09_door_right_leaf")]},
        ]})
    # The leaves carry their door components (the closed leaf sits at local x = 0, z = 0).
    heli = objects[-1]
    for door, leaf_id in (("m09_door_left", "m09_door_left_leaf"), ("m09_door_right", "m09_door_right_leaf")):
        for child in heli["children"]:
            for leaf in child.get("children", []):
                if leaf.get("id") == leaf_id:
                    leaf["components"].append({"$type": "HelicopterDoor", "$id": door, "m_XDisplacement": -0.1 if "left" in door else 0.1,
                                               "m_ZDisplacement": -1.7, "m_XDuration": 0.2, "m_ZDuration": 0.6,
                                               "m_XEase": "OutQuad", "m_ZEase": "InOutSine", "m_ZDelay": 0.15})
    objects.append({"id": "m09_first_look", "name": "First Look", "position": [6, 2, 10],
                    "$comment": "where the passenger looks before the take-off"})

    for i, z in enumerate(room_z):
        prefix = "m09r%d" % (i + 1)
        # Turned by 90 the room's forward (+z) points east: its spot lies 7 m west of it, on the route.
        room = room_from_base(named, prefix, "Room %d" % (i + 1), [route_x + 7.0, 0, z], 90, i == len(room_z) - 1,
                              hover_local=[0, height, -7.0], look_local=[0, 1.2, 6.0], trigger_size=[6, 4, 4],
                              clamp_angle=140)
        objects.append(room)
    for i in range(len(room_z) - 1):
        objects.append({
            "name": "Route After Room %d" % (i + 1),
            "$comment": "once room %d is cleared the helicopter flies on along route %d" % (i + 1, i + 2),
            "components": [{"$type": "HelicopterPathAfterRoom", "m_Room": "m09r%d" % (i + 1), "m_ChangePath": "m09_heli",
                            "m_NextPath": "m09_follow%d" % (i + 2), "m_Delay": 1.0}]})

    length = room_z[-1] + 26.0
    objects.append(camera)
    objects.append(box("Street", [0, -0.1, length / 2 - 10], [26, 0.2, length], "#5E5A55", collider=True, tag="Concrete",
                       **{"$comment": "the street and the helipad"}))
    objects.append(box("Helipad", [route_x, 0.01, 0], [6, 0.02, 6], "#C8B030"))
    objects.append({"name": "Building Fronts", "$comment": "the street's two sides: they block sight, shots and the way",
                    "children": [
                        box("Front West", [-13.5, 4, length / 2 - 10], [1, 8, length], "#6E6259", collider=True, tag="Concrete"),
                        box("Front East", [13.5, 4, length / 2 - 10], [1, 8, length], "#7A6F63", collider=True, tag="Concrete")]})
    write("Mission_09", objects)


def orbit(named):
    """Mission 10. A tower of open floors stands at the origin; rooms on floors 8, 16 and 24 face south,
    west and north, the order in which the orbit's angle meets them."""
    objects, camera = mission_objects(named, "Mission 10", "navmesh/Mission_10.nav", [0, 12, -52], [10, 0, 0])
    radius = 18.0
    floors = [8.0, 16.0, 24.0]
    # (bearing of the spot from the axis, room yaw): the room's forward points from its spot into the tower.
    sides = [(180.0, 0), (270.0, 90), (360.0, 180)]
    objects.append({"name": "PlayerStart", "$comment": "inside the helicopter", "position": [0, 8, -44]})
    objects.append({"template": "Player", "id": "player", "position": [0, 8, -44]})
    objects.append({"id": "m10_center", "name": "Tower Axis", "position": [0, 0, 0],
                    "$comment": "a point on the tower's vertical axis; the orbit circles it"})

    mesh_ids = ["m10_mesh_" + n for n in ("floor", "roof", "nose", "tail", "rotor")]
    objects.append({
        "id": "m10_heli", "name": "Helicopter", "position": [0, 8, -44],
        "$comment": "carries the player from the start to the first floor, then circles the tower from room to room",
        "components": [
            {"$type": "StartLevelFromHelicopter", "m_FirstRoomStart": "m10r1_stand", "m_FirstRoomLookAt": "m10r1_look",
             "m_StandingPointInsideHelicopter": "m10_stand_clamp", "m_InitialLookAt": "m10_first_look",
             "m_DoorToOpen": "m10_door", "m_Duration": 4.0, "m_HellcopterMovement": "m10_orbit"},
            {"$type": "HellCopterMovement", "$id": "m10_orbit", "$enabled": False, "m_AngleSpeed": [2.0, 24.0],
             "m_HelicopterMeshList": mesh_ids, "m_Rooms": ["m10r1", "m10r2", "m10r3"], "m_LookAtSpeed": 4.0,
             "m_BuildingCenter": "m10_center", "m_DisplacementSpeed": [4.0, 8.0]},
            {"$type": "Helicopter", "$comment": "the passenger's view turns as the helicopter turns to the tower"},
        ],
        "children": [
            {"id": "m10_stand", "name": "StandingPoint", "position": [0, 0, 0.6],
             "$comment": "the passenger's place, facing the open front door",
             "components": [{"$type": "QuaternionClamp", "$id": "m10_stand_clamp", "m_Angle": 110}]},
            {"name": "Cabin", "children": helicopter_body("m10", True)},
            {"name": "Door Front", "position": [1.1, 0.2, 2.05],
             "children": [{"name": "Leaf", "position": [0, 0, 0],
                           "components": [{"$type": "MeshRenderer", "m_Mesh": "Box", "m_Color": "#4B5E4C", "m_Size": [1.4, 1.4, 0.08], "m_Center": [-0.7, 0.7, 0]},
                                          {"$type": "HelicopterDoor", "$id": "m10_door", "m_XDisplacement": 1.4, "m_ZDisplacement": -0.1,
                                           "m_XDuration": 0.6, "m_ZDuration": 0.2, "m_XEase": "InOutSine", "m_ZEase": "OutQuad"}]}]},
        ]})
    objects.append({"id": "m10_first_look", "name": "First Look", "position": [0, 9.5, -10],
                    "$comment": "the tower ahead, looked at on the way in"})

    for i, ((bearing, yaw), floor) in enumerate(zip(sides, floors)):
        prefix = "m10r%d" % (i + 1)
        b = math.radians(bearing)
        outward = (math.sin(b), math.cos(b))
        # The room's origin sits 3 m from the axis toward its spot, so its bandits stand inside the floor.
        origin = [round(outward[0] * 3.0, 3), floor, round(outward[1] * 3.0, 3)]
        room = room_from_base(named, prefix, "Room %d" % (i + 1), origin, yaw, i == len(floors) - 1,
                              hover_local=[0, 0, -(radius - 3.0)], look_local=[0, 1.4, 5.0], trigger_size=[7, 5, 7],
                              clamp_angle=110, drop=("Parked Car",))
        # A stop zone a few degrees on along the circle holds the helicopter at its firing spot, clear of the
        # opening's straight flight in. In the room's frame the axis lies 3 m ahead and the angle runs toward -x.
        ahead = math.radians(6.0)
        room["children"].append({
            "name": "Orbit Stop", "position": [round(-radius * math.sin(ahead), 3), 1.0, round(3.0 - radius * math.cos(ahead), 3)],
            "$comment": "live while the room runs: the helicopter entering it stops circling",
            "components": [{"$type": "BoxCollider", "m_IsTrigger": True, "m_Size": [1.0, 5, 6]},
                           {"$type": "TriggerEventLauncher"}, {"$type": "HellCopterMovementStopper"}]})
        objects.append(room)

    objects.append(camera)
    objects.append(box("Plaza", [0, -0.1, 0], [80, 0.2, 120], "#5E5A55", collider=True, tag="Concrete"))
    tower = {"name": "Tower", "$comment": "open floors on four corner pillars; the floors carry the rooms", "children": []}
    for k, floor in enumerate(floors):
        tower["children"].append(box("Floor %d" % (k + 1), [0, floor - 0.2, 0], [14, 0.4, 14], "#8C8478", collider=True, tag="Concrete"))
    for x in (-6.6, 6.6):
        for z in (-6.6, 6.6):
            tower["children"].append(box("Pillar", [x, 14, z], [0.8, 28, 0.8], "#6E6259", collider=True, tag="Concrete"))
    tower["children"].append(box("Roof", [0, 31.8, 0], [14, 0.4, 14], "#6E6259", collider=True, tag="Concrete"))
    objects.append(tower)
    write("Mission_10", objects)


def main():
    named = load_base()
    ride(named)
    orbit(named)


if __name__ == "__main__":
    main()
