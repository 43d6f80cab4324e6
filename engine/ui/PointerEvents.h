#pragma once
// What the UI sends to widgets: the pointer event record, ray-cast hits and the handler interfaces a
// component implements to receive pointer events. An event goes to the object under the pointer, or to
// its nearest parent that has a handler for it; every enabled handler component on that object gets it.
#include "engine/base/Math.h"

#include <cstdint>

namespace engine {

class SceneObject;
class Graphic;
class Canvas;

struct UIRaycastHit {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;      // the canvas that sorts it (root canvas or an overriding nested one)
    int sortOrder = 0;             // that canvas's sort order
    int depth = 0;                 // draw index: higher draws later, on top
    Vec2 screenPosition{0.0f};
    Vec2 localPosition{0.0f};      // in the graphic's rect space (origin at its pivot)
    Vec3 worldPosition{0.0f};
    float distance = 0.0f;         // along the ray (screen-space canvases: 0)
    bool interactable = true;      // every canvas group above allows interaction
    explicit operator bool() const { return object != nullptr; }
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    Vec2 position{0.0f};       // screen pixels, origin bottom-left
    Vec2 delta{0.0f};          // since the previous frame
    Vec2 pressPosition{0.0f};
    Vec2 scrollDelta{0.0f};
    double pressTime = 0.0;    // unscaled
    double clickTime = 0.0;
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    bool used = false;         // a handler may mark the event used; nothing else reads it
    SceneObject* pointerEnter = nullptr;    // deepest object under the pointer
    SceneObject* pointerPress = nullptr;    // the object that took the down event
    SceneObject* rawPointerPress = nullptr; // the object hit at the press, handler or not
    SceneObject* pointerDrag = nullptr;     // the object receiving drag events
    UIRaycastHit pointerCurrentRaycast;
    UIRaycastHit pointerPressRaycast;

    void Use() { used = true; }
};

// ---- handler interfaces: a component derives from the ones it needs ----
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Sent at the press to the object that will get the drag, before the drag threshold is crossed.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace engine
