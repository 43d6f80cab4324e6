#!/usr/bin/env python3
"""Writes content/scenes/missions/Mission_11.scene.json: the car chase.

The player rides in the bed of a pickup that drives up the road at a constant speed, facing back at the
cars that chase it. The road is two tiles that leapfrog each other; each tile carries its street, the
buildings on both sides (with gaps, so a car whose riders die there explodes where it is) and the
navigation surface the enemy cars drive on. Two enemy cars start with the chase, two more wait as
reserves and come in when the player's car passes the reserve zone after cars were destroyed. The
mission is one room holding every rider: it completes when they are all dead.

Run it from the repository root after changing the layout; the scene is content, this is its source.
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENE = ROOT / "content/scenes/missions/Mission_11.scene.json"
MISSION_01 = ROOT / "content/scenes/missions/Mission_01.scene.json"

TILE = 260.1588       # one road tile along +z (the course's fixed step)
ROAD_HALF = 6.0       # the street is 12 units wide
OVERLAP = 12.0        # how far a tile's street reaches back under the tile before it
BULLET_LAYER = 15
BANDIT_LAYER = 17
ENEMY_CAR_LAYER = 12
PLAYER_CAR_LAYER = 13
PLAYER_SPEED = 12.0
CAR_SPEED = 19.0
START_Z = 30.0       # the chase starts on the first tile, with room behind for the first wave      # faster than the player's car; a building crash closes at speed - 10


def copied(name):
    """An object of Mission 01 (lights, impact effects, camera): the missions share them."""
    scene = json.loads(MISSION_01.read_text())
    for obj in scene["objects"]:
        if obj.get("name") == name:
            return obj
    raise SystemExit(f"Mission_01 has no object {name!r}")


def box(name, position, size, color, tag="Concrete", layer=None, collider=True, center=(0, 0, 0)):
    obj = {"name": name, "position": list(position), "tag": tag, "components": []}
    if layer is not None:
        obj["layer"] = layer
    if collider:
        obj["components"].append({"$type": "BoxCollider", "m_Size": list(size), "m_Center": list(center)})
    obj["components"].append({"$type": "MeshRenderer", "m_Mesh": "Box", "m_Color": color, "m_Size": list(size),
                              "m_Center": list(center)})
    return obj


def controller():
    mission = copied("Mission 01")
    mission = json.loads(json.dumps(mission))
    mission["name"] = "Mission 11"
    for component in mission["components"]:
        if component["$type"] == "ObjectiveManager":
            component["_currentObjectiveList"]["m_Objectives"] = [
                {"Type": "LevelComplete", "Target": 1},
                {"Type": "Headshot", "Target": 2},
                {"Type": "Accuracy", "Target": 40},
            ]
    return mission


def buildings(tile, side):
    """Blocks along one side of a tile, with gaps between them."""
    blocks = []
    z = 6.0
    index = 0
    colors = ["#6E6259", "#7A6F63", "#5E5A66", "#857563"]
    while z < TILE - 10.0:
        length = 22.0 + (index * 7 % 13)
        height = 7.0 + (index * 5 % 9)
        depth = 6.0
        x = side * (ROAD_HALF + 1.0 + depth / 2.0)
        blocks.append(box(f"Building {'East' if side > 0 else 'West'} {index + 1}", (x, height / 2.0, z + length / 2.0),
                          (depth, height, length), colors[index % len(colors)]))
        z += length + (9.0 if index % 3 == 2 else 3.0)
        index += 1
    return blocks


def crate_stack(tile, index, x, z):
    """A breakable crate stack beside the road: a bullet or a blast knocks it apart."""
    prefix = f"{tile}_crates{index}"
    pieces = []
    for i, (px, py) in enumerate([(-0.4, 0.4), (0.4, 0.4), (0.0, 1.2)]):
        pieces.append({
            "name": f"Crate {i + 1}",
            "position": [px, py, 0],
            "tag": "Wood",
            "components": [
                {"$type": "BoxCollider", "$id": f"{prefix}_c{i}", "m_Size": [0.75, 0.75, 0.75]},
                {"$type": "Rigidbody", "$id": f"{prefix}_rb{i}", "m_Mass": 8.0, "m_IsKinematic": True},
                {"$type": "MeshRenderer", "m_Mesh": "Box", "m_Color": "#8A6A3E", "m_Size": [0.75, 0.75, 0.75]},
            ],
        })
    return {
        "name": f"Crate Stack {index + 1}",
        "position": [x, 0, z],
        "components": [{
            "$type": "ObjectBrokenEffect",
            "m_ActualObject": f"{prefix}_intact",
            "m_Collider": f"{prefix}_collider",
            "m_BrokenObject": f"{prefix}_pieces",
            "m_BrokenObjectRbList": [f"{prefix}_rb{i}" for i in range(3)],
            "m_ColliderObjectList": [f"{prefix}_c{i}" for i in range(3)],
            "m_TurnOffColliderAfterBroken": True,
            "m_TurnOffColliderDelay": 3.0,
            "m_TurnOffPhysicAfterBroken": True,
            "m_TurnOffPhysicsDelay": 3.0,
            "m_ForceAmount": 6.0,
            "m_ForceRadius": 3.0,
            "m_IntractableLayer": 1 << BULLET_LAYER,
            "m_BreakSfx": "ImpactWood",
        }],
        "children": [
            {"id": f"{prefix}_intact", "name": "Intact", "layer": 16, "tag": "Wood", "components": [
                {"$type": "BoxCollider", "$id": f"{prefix}_collider", "m_Size": [1.6, 1.6, 0.8], "m_Center": [0, 0.8, 0]},
                {"$type": "MeshRenderer", "m_Mesh": "Box", "m_Color": "#8A6A3E", "m_Size": [1.6, 1.6, 0.8], "m_Center": [0, 0.8, 0]},
            ]},
            {"id": f"{prefix}_pieces", "name": "Pieces", "layer": 16, "children": pieces},
        ],
    }


def road_tile(name, tile_id):
    children = [
        # The street reaches back under the end of the tile before, so the cars driving beside the player
        # are on this tile's surface when the one behind is switched off.
        box("Street", (0, -0.1, (TILE - OVERLAP) / 2.0), (ROAD_HALF * 2.0, 0.2, TILE + OVERLAP), "#3B3D40"),
        box("Centre Line", (0, 0.01, TILE / 2.0), (0.15, 0.01, TILE), "#D8C76A", collider=False),
    ]
    children += buildings(tile_id, 1) + buildings(tile_id, -1)
    for i, (x, z) in enumerate([(-5.0, 60.0), (5.2, 150.0), (-5.1, 225.0)]):
        children.append(crate_stack(tile_id, i, x, z))
    return {
        "id": tile_id,
        "name": name,
        "$comment": "one tile of the road: street, buildings, crates and the surface the enemy cars drive on",
        "components": [{
            "$type": "NavMeshSurface",
            "m_CollectObjects": "Children",
            "m_LayerMask": 1,
            "m_AgentRadius": 1.0,
            "m_AgentHeight": 1.5,
            "m_CellSize": 0.3,
            "m_CellHeight": 0.1,
            "m_TileSize": 64,
        }],
        "children": children,
    }


def rider(car_id, index, position, stats):
    rid = f"{car_id}_r{index}"
    return {
        "id": rid,
        "name": f"Rider {index + 1}",
        "layer": BANDIT_LAYER,
        "position": list(position),
        "rotation": [0, 180, 0],
        "components": [
            {"$type": "Health", "MaxHealth": 40},
            {"$type": "AICharacter", "m_MovementSpeed": 0.0},
            {"$type": "Bandit"},
            {"$type": "EnemyConfig", "m_Stats": stats},
            {"$type": "AlertController", "m_AlertedMovementSpeed": 0.0},
            {"$type": "GunAttackBehaviour", "$enabled": False,
             "m_InitialFireDelay": {"m_Delay": 1.5, "m_RandomOffset": 0.5}, "m_CanTakeCover": False},
            {"$type": "EnemyRuntimeSetAssigner", "m_NpcRuntimeSet": "NpcRuntimeSet", "m_EnemyType": "Bandit"},
            {"$type": "EnemyIndicatorActivator", "m_EnemyList": "EnemyIndicatorList", "m_ActivateAt": "RoomReached"},
            {"$type": "SilhouetteEffectRemastered", "m_SilhouetteColor": "#FF4A2E"},
            {"$type": "SilhouetteActivator", "m_ActivateAt": "Alerted", "m_ActivationDelay": 0.2,
             "m_ActivationDuration": 0.3, "m_DeactivationDuration": 0.3},
        ],
        "children": [{
            "name": "AlertTriggers",
            "position": [0, 1.6, 0.3],
            "$comment": "the car's chase alerts its riders; a hit or a comrade's death also does",
            "components": [
                {"$type": "SelfHitTrigger"},
                {"$type": "GunShotListenTrigger"},
                {"$type": "BanditKilledTrigger", "m_GetFromRoomOnAwake": True, "m_ResponseTime": [0.2, 0.6]},
            ],
        }],
    }


def wheel(car_id, name, position, side):
    return {
        "name": name,
        "layer": ENEMY_CAR_LAYER,
        "position": list(position),
        "$comment": "a shot at the wheel blows it off and throws the car to this side",
        "components": [
            {"$type": "BoxCollider", "m_IsTrigger": True, "m_Size": [0.45, 0.8, 0.8]},
            {"$type": "MeshRenderer", "m_Mesh": "Box", "m_Color": "#1E1E20", "m_Size": [0.3, 0.8, 0.8]},
            {"$type": "CarWheelBlastController", "m_EnemyCarController": f"{car_id}_ctrl",
             "m_IntractableLayers": 1 << BULLET_LAYER, "m_BlastWheel": "LooseWheel", "m_BlastWheelForce": 8.0,
             "m_BlastWheelForceDirection": [side, 0.4, 0.2]},
        ],
    }


def enemy_car(car_id, name, position, first_wave, color, stats):
    riders = [rider(car_id, 0, (-0.45, 0.75, -1.3), stats), rider(car_id, 1, (0.45, 0.75, -1.9), stats)]
    wheels = [
        wheel(car_id, "Wheel Front Left", (-0.95, 0.4, 1.35), -1),
        wheel(car_id, "Wheel Front Right", (0.95, 0.4, 1.35), 1),
        wheel(car_id, "Wheel Rear Left", (-0.95, 0.4, -1.35), -1),
        wheel(car_id, "Wheel Rear Right", (0.95, 0.4, -1.35), 1),
    ]
    return {
        "id": car_id,
        "name": name,
        "layer": ENEMY_CAR_LAYER,
        "position": list(position),
        "tag": "Metal",
        "$comment": "a pickup with two armed riders in its bed; chases in a lane beside the player's car",
        "components": [
            {"$type": "Health", "MaxHealth": 220},
            {"$type": "BoxCollider", "m_Size": [1.9, 1.2, 4.4], "m_Center": [0, 0.75, 0]},
            {"$type": "Rigidbody", "m_Mass": 1200.0, "m_IsKinematic": True, "m_UseGravity": False},
            {"$type": "NavMeshAgent", "m_Speed": CAR_SPEED, "m_Acceleration": 30.0, "m_AngularSpeed": 240.0,
             "m_StoppingDistance": 2.0, "m_Radius": 1.0, "m_Height": 1.5, "m_AutoBraking": True},
            {"$type": "DamageReceiver", "m_ApplyForce": False},
            {"$type": "DamageNumberPosition", "m_Position": f"{car_id}_numbers"},
            {"$type": "ExplosionBehaviour", "$id": f"{car_id}_blast_fx", "m_HitLayer": 1 << BANDIT_LAYER,
             "m_ObstacleLayerMask": 1, "m_DamageAmount": 400, "Radius": 4.0, "m_ExplosionForce": 12.0,
             "m_ExplosionSFX": "Explosion"},
            {"$type": "EnemyCarController", "$id": f"{car_id}_ctrl",
             "m_Target": "player_car",
             "m_RoomStartTrigger": "chase_start",
             "StartAtRoomStartTrigger": first_wave,
             "m_Rigidbody": None,
             "m_BlastParticle": f"{car_id}_blast",
             "m_ExplosionBehaviour": f"{car_id}_blast_fx",
             "m_IgnoreLayers": 0xFFFFFFFE,
             "m_ActualCar": [f"{car_id}_body", f"{car_id}_cab"],
             "m_BrokenCar": [f"{car_id}_wreck"],
             "m_WheelSkidMarksTrailRenderer": [f"{car_id}_skid_l", f"{car_id}_skid_r"],
             "NpcArray": [f"{car_id}_r0", f"{car_id}_r1"],
             "m_BulletTrailForwardOffset": 0.6,
             "m_TriggeredDistance": 25.0},
        ],
        "children": [
            {"id": f"{car_id}_numbers", "name": "Damage Numbers", "position": [0, 2.2, 0]},
            {"id": f"{car_id}_body", "name": "Body", "components": [
                {"$type": "MeshRenderer", "m_Mesh": "Box", "m_Color": color, "m_Center": [0, 0.55, 0], "m_Size": [1.9, 0.7, 4.4]}]},
            {"id": f"{car_id}_cab", "name": "Cab", "components": [
                {"$type": "MeshRenderer", "m_Mesh": "Box", "m_Color": color, "m_Center": [0, 1.3, 0.9], "m_Size": [1.8, 0.8, 1.8]}]},
            {"id": f"{car_id}_wreck", "name": "Wreck", "active": False, "components": [
                {"$type": "MeshRenderer", "m_Mesh": "Box", "m_Color": "#2B2724", "m_Center": [0, 0.45, 0], "m_Size": [1.9, 0.6, 4.2]}]},
            {"name": "Blast", "components": [
                {"$type": "ParticleSystem", "$id": f"{car_id}_blast", "m_PlayOnAwake": False, "m_Looping": False,
                 "m_Duration": 0.4, "m_StartLifetime": 0.8, "m_StartSpeed": 7.0, "m_StartSize": 0.8,
                 "m_StartColor": "#FF8A2E", "m_EmissionRate": 0, "m_BurstCount": 60}]},
            {"name": "Obstacle", "components": [
                {"$type": "NavMeshObstacle", "m_Carve": True, "m_Size": [2.0, 1.5, 4.5], "m_Center": [0, 0.75, 0]}]},
            {"name": "Skid Left", "position": [-0.95, 0.02, -1.35], "components": [
                {"$type": "TrailRenderer", "$id": f"{car_id}_skid_l", "m_Emitting": False, "m_Time": 3.0,
                 "m_StartWidth": 0.25, "m_EndWidth": 0.25, "m_StartColor": "#151515", "m_EndColor": "#15151500"}]},
            {"name": "Skid Right", "position": [0.95, 0.02, -1.35], "components": [
                {"$type": "TrailRenderer", "$id": f"{car_id}_skid_r", "m_Emitting": False, "m_Time": 3.0,
                 "m_StartWidth": 0.25, "m_EndWidth": 0.25, "m_StartColor": "#151515", "m_EndColor": "#15151500"}]},
        ] + riders + wheels,
    }


def player_car():
    return {
        "id": "player_car",
        "name": "Player Car",
        "layer": PLAYER_CAR_LAYER,
        "position": [0, 0, START_Z],
        "tag": "Metal",
        "$comment": "the player's pickup: drives straight up the road; the player rides in its bed, facing back",
        "components": [
            {"$type": "PlayerCarController", "m_Speed": PLAYER_SPEED},
            {"$type": "BoxCollider", "m_Size": [1.9, 0.8, 4.6], "m_Center": [0, 0.4, 0]},
        ],
        "children": [
            box("Body", (0, 0, 0), (1.9, 0.8, 4.6), "#C9C3B5", tag="Metal", collider=False, center=(0, 0.4, 0)),
            box("Cab", (0, 0, 1.3), (1.85, 0.9, 1.8), "#C9C3B5", tag="Metal", layer=PLAYER_CAR_LAYER,
                center=(0, 1.25, 0)),
            box("Tailgate", (0, 0, -2.25), (1.9, 0.5, 0.1), "#A9A395", tag="Metal", layer=PLAYER_CAR_LAYER,
                center=(0, 1.05, 0)),
            {
                "template": "Player",
                "id": "player",
                "position": [0, 0.8, -0.9],
                "rotation": [0, 180, 0],
            },
        ],
    }


def main():
    tile_a = road_tile("Road Tile A", "tile_a")
    tile_b = road_tile("Road Tile B", "tile_b")
    first_wave = [
        enemy_car("car1", "Enemy Car 1", (-2.0, 0.0, START_Z - 14.0), True, "#7A2E2A", "Stats_BanditPistol"),
        enemy_car("car2", "Enemy Car 2", (2.0, 0.0, START_Z - 22.0), True, "#2E4A7A", "Stats_BanditPistol"),
    ]
    reserves = [
        enemy_car("car3", "Reserve Car 1", (-2.0, 0.0, 4.0), False, "#4A6B2E", "Stats_BanditPistol"),
        enemy_car("car4", "Reserve Car 2", (2.0, 0.0, 4.0), False, "#6B4A2E", "Stats_BanditPistol"),
    ]
    cars = first_wave + reserves
    riders = [f"{car['id']}_r{i}" for car in cars for i in range(2)]
    objects = [
        controller(),
        copied("Impact Effects"),
        copied("Sun"),
        copied("Ambient Light"),
        {"name": "PlayerStart", "position": [0, 0, START_Z]},
        player_car(),
        {
            "name": "Road",
            "$comment": "the endless road: the tile left behind jumps ahead each time the player passes a tile's end",
            "components": [{
                "$type": "CarLevelScrollingObjectController",
                "m_ScrollingEnvironment1": "tile_a",
                "m_ScrollingEnvironment2": "tile_b",
                "m_EnvironmentInstantiateTrigger": "tile_end_zone",
                "m_EnemyCarAfterRoomStartTrigger": "reserve_zone",
                "m_SetEnvironmentDistance": TILE,
                "m_SetTriggerDistance": TILE,
            }],
            "children": [tile_a, tile_b],
        },
        {
            "id": "tile_end",
            "name": "Tile End",
            "position": [0, 1, TILE],
            "components": [
                {"$type": "BoxCollider", "m_IsTrigger": True, "m_Size": [ROAD_HALF * 2.0, 4, 1]},
                {"$type": "TriggerEventLauncher", "$id": "tile_end_zone"},
            ],
        },
        {
            "id": "reserve_zone",
            "name": "Reserve Zone",
            "position": [0, 1, START_Z + 100.0],
            "$comment": "moves on with the road; the player passing it brings reserve cars in for destroyed ones",
            "components": [
                {"$type": "BoxCollider", "m_IsTrigger": True, "m_Size": [ROAD_HALF * 2.0, 4, 1]},
                {"$type": "EnemyCarStartTriggerAfterRoomStart",
                 "m_EnemyCarsRoomStartVariant": [f"{car['id']}_ctrl" for car in first_wave],
                 "m_EnemyCarsAfterRoomStartVariant": [f"{car['id']}_ctrl" for car in reserves],
                 "m_SpawnPositionsHolder": ["reserve_spawns"]},
            ],
            "children": [{
                "name": "Spawn Positions",
                "position": [0, -1, 1.0],
                "components": [{"$type": "CarSpawnPositionHolder", "$id": "reserve_spawns",
                                "SpawnPositions": ["reserve_spawn_l", "reserve_spawn_r"]}],
                "children": [
                    {"id": "reserve_spawn_l", "name": "Left", "position": [-2.0, 0, 0]},
                    {"id": "reserve_spawn_r", "name": "Right", "position": [2.0, 0, 0]},
                ],
            }],
        },
        {
            "id": "chase_room",
            "name": "Chase",
            "$comment": "the whole chase is one room: it is cleared when every rider is dead",
            "components": [{
                "$type": "Room",
                "m_TriggerEventLauncher": "chase_start",
                "m_IsLevelCompletedOnLastEnemyKilled": True,
                "m_NoAssaultPosition": True,
                "m_LevelCompleteCallDelay": 1.0,
                "m_NpcArray": riders,
            }],
            "children": [{
                "name": "Chase Start",
                "position": [0, 1, START_Z + 9.0],
                "components": [
                    {"$type": "BoxCollider", "m_IsTrigger": True, "m_Size": [ROAD_HALF * 2.0, 4, 1]},
                    {"$type": "TriggerEventLauncher", "$id": "chase_start"},
                ],
            }] + cars,
        },
        {
            "name": "Car Checks",
            "$comment": "every 5 s: cars left far behind or ahead are destroyed; once all are, the riders left die",
            "components": [{
                "$type": "CheckCarsUnconditionalBehavior",
                "m_EnemyCars": [f"{car['id']}_ctrl" for car in cars],
                "m_Enemy": riders,
                "m_PlayerCarController": "player_car",
                "m_EnemySelfDestroyDis": 60.0,
            }],
        },
        copied("Overview Camera"),
    ]
    # The enemy cars' bodies: their own rigid body.
    for car in cars:
        for component in car["components"]:
            if component["$type"] == "Rigidbody":
                component["$id"] = f"{car['id']}_rb"
            if component["$type"] == "EnemyCarController":
                component["m_Rigidbody"] = f"{car['id']}_rb"
    SCENE.write_text(json.dumps({"objects": objects}, indent=1) + "\n")


if __name__ == "__main__":
    main()
