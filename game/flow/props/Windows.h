#pragma once
// Facade windows: a random style per window (a pair of its style children), and windows that turn
// see-through once as the player comes near.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

namespace engine {
class MeshRenderer;
}

namespace Dorvane {

class RandomizeWindowStyles : public engine::Component {
    DORVANE_OBJECT(RandomizeWindowStyles, engine::Component)

public:
    std::vector<engine::Ref<engine::SceneObject>> m_AllWindows;
    std::string m_WindowName = "window";  // matched against lower-cased object names

    static void Reflect(engine::TypeBuilder<RandomizeWindowStyles>& t);

    // Authoring: every object of the hierarchy (this one included) whose lower-cased name contains
    // m_WindowName.
    void GetWindows();
    // Each window shows its style children 0 and 1 or 2 and 3. A window with fewer than four style
    // children is left as it is (and reported).
    void Randomize();
};

class RevealWindow : public engine::Component {
    DORVANE_OBJECT(RevealWindow, engine::Component)

public:
    static constexpr const char* kTransparency = "_Transparency";

    engine::Vec2 m_MinMaxAlpha{0.0f, 1.0f};  // x: the see-through value reached, y: the starting value
    float m_MinDistanceToReveal = 5.0f;
    float m_RevealDuration = 0.5f;

    static void Reflect(engine::TypeBuilder<RevealWindow>& t);

    void Awake() override;
    void Start() override;
    void Update() override;

    bool Revealing() const { return revealed; }
    float Transparency() const;

private:
    void Write(float value);

    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Ref<engine::SceneObject> _playerTransform;
    bool revealed = false;
};

}  // namespace Dorvane
