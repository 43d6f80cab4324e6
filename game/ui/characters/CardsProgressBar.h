#pragma once
// A locked character's card progress under the carousel: a horizontal fill, the card's icon and the
// count as "07/10" (a leading zero while the total has two digits).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Dorvane::UI {

class CardsProgressBar : public engine::Component {
    DORVANE_OBJECT(CardsProgressBar, engine::Component)

public:
    engine::Ref<engine::Image> m_FillImage;
    engine::Ref<engine::Image> m_CardIcon;
    engine::Ref<engine::Text> m_CardAmount;

    void ShowProgress(int currentCard, int maxCard, const std::string& icon);
    void Hide();

    static std::string CountText(int currentCard, int maxCard);

    static void Reflect(engine::TypeBuilder<CardsProgressBar>& t);
};

}  // namespace Dorvane::UI
