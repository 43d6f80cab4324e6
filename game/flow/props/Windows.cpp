/*
 * Holds two independent window components. RandomizeWindowStyles works on a list gathered by
 * GetWindows and shows one of two pairs of children in each window. RevealWindow waits in Update
 * for the player to come close, then fades the transparency value from m_MinMaxAlpha.y to x a
 * single time and disables itself.
 */
#include "game/flow/props/Windows.h"

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "framework/RandomNumber.h"
#include "game/player/Player.h"

#include <algorithm>
#include <cctype>

namespace Dorvane {

namespace {
std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Expects name in lower case already. The search covers the object itself and its whole subtree,
// and goes on below a match, so nested matches are listed too.
void CollectWindows(engine::SceneObject& object, const std::string& name, std::vector<engine::Ref<engine::SceneObject>>& out) {
    if (Lower(object.Name()).find(name) != std::string::npos) out.emplace_back(&object);
    for (engine::SceneObject* child : object.Children()) CollectWindows(*child, name, out);
}
}  // namespace

void RandomizeWindowStyles::Reflect(engine::TypeBuilder<RandomizeWindowStyles>& t) {
    t.Field("m_AllWindows", &RandomizeWindowStyles::m_AllWindows);
    t.Field("m_WindowName", &RandomizeWindowStyles::m_WindowName);
}

void RandomizeWindowStyles::GetWindows() {
    m_AllWindows.clear();
    CollectWindows(GetObject(), Lower(m_WindowName), m_AllWindows);
}

void RandomizeWindowStyles::Randomize() {
    for (auto& entry : m_AllWindows) {
        engine::SceneObject* window = entry.Get();
        if (!window) continue;
        const int styles = static_cast<int>(window->ChildCount());
        if (styles < 4) {
            engine::log::Warning("RandomizeWindowStyles: window \"{}\" has {} style children; it needs four", window->Path(), styles);
            continue;
        }
        for (engine::SceneObject* child : window->Children()) child->SetActive(false);
        // The upper bound is exclusive. An even draw shows children 0 and 1, an odd one 2 and 3:
        // with four children both pairs are equally likely, with five the first takes three draws
        // out of five. Children from index 4 on stay hidden.
        const int draw = KorvaKit::Utilities::RandomNumber::GetNextRandomNumber(0, styles);
        const std::size_t first = draw % 2 == 0 ? 0 : 2;
        window->Child(first)->SetActive(true);
        window->Child(first + 1)->SetActive(true);
    }
}

void RevealWindow::Reflect(engine::TypeBuilder<RevealWindow>& t) {
    t.Field("m_MinMaxAlpha", &RevealWindow::m_MinMaxAlpha);
    t.Field("m_MinDistanceToReveal", &RevealWindow::m_MinDistanceToReveal);
    t.Field("m_RevealDuration", &RevealWindow::m_RevealDuration);
}

void RevealWindow::Awake() { _renderer.Reset(GetObject().GetComponent<engine::MeshRenderer>()); }

void RevealWindow::Start() {
    if (Characters::Player* player = Characters::Player::Instance()) _playerTransform.Reset(&player->GetObject());
    if (engine::MeshRenderer* renderer = _renderer.Get()) {
        const engine::MeshMaterial* material = renderer->SharedMaterial();
        const float* start = material ? material->Values().FindFloat(engine::PropertyId::Of(kTransparency)) : nullptr;
        // The material's own value replaces the configured one, so that the fade starts from what
        // the material shows; without it the configured y stays.
        if (start) m_MinMaxAlpha.y = *start;
    }
}

float RevealWindow::Transparency() const {
    const engine::MeshRenderer* renderer = _renderer.Get();
    const float* value = renderer ? renderer->Instance().FindFloat(engine::PropertyId::Of(kTransparency)) : nullptr;
    return value ? *value : m_MinMaxAlpha.y;
}

void RevealWindow::Write(float value) {
    if (engine::MeshRenderer* renderer = _renderer.Get()) renderer->SetFloat(kTransparency, value);
}

void RevealWindow::Update() {
    if (revealed) return;
    if (!_playerTransform) {
        // The player may not exist yet at Start, so the lookup repeats until it succeeds.
        if (Characters::Player* player = Characters::Player::Instance()) _playerTransform.Reset(&player->GetObject());
        if (!_playerTransform) return;
    }
    const float distance = glm::distance(_playerTransform->GetTransform().Position(), GetTransform().Position());
    if (distance > m_MinDistanceToReveal) return;
    revealed = true;
    float current = m_MinMaxAlpha.y;
    engine::Tweens::To<float>([current] { return current; }, [this](float v) { Write(v); }, m_MinMaxAlpha.x, m_RevealDuration)
        .SetLink(Life());
    // Ends the distance checks; the tween does the fade, not Update.
    SetEnabled(false);
}

}  // namespace Dorvane
