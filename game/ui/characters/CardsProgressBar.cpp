/*
 * Turns a card count and its total into a fill fraction, a text and an icon, and shows or hides
 * the whole bar. Each widget is optional, and a missing one is skipped.
 */
#include "game/ui/characters/CardsProgressBar.h"

#include "engine/core/RefCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Dorvane::UI {

void CardsProgressBar::Reflect(engine::TypeBuilder<CardsProgressBar>& t) {
    t.Field("m_FillImage", &CardsProgressBar::m_FillImage)
        .Field("m_CardIcon", &CardsProgressBar::m_CardIcon)
        .Field("m_CardAmount", &CardsProgressBar::m_CardAmount);
}

std::string CardsProgressBar::CountText(int currentCard, int maxCard) {
    std::string count = std::to_string(currentCard);
    // Pads one digit at most: 3 of 12 gives "03/12", 3 of 8 stays "3/8". A negative count is left
    // alone, as a zero before its sign would garble it.
    if (maxCard >= 10 && currentCard <= 9 && currentCard >= 0) count = "0" + count;
    return count + "/" + std::to_string(maxCard);
}

void CardsProgressBar::ShowProgress(int currentCard, int maxCard, const std::string& icon) {
    GetObject().SetActive(true);
    // A character that needs no cards reads as full rather than dividing by zero.
    if (m_FillImage) m_FillImage->SetFillAmount(maxCard > 0 ? static_cast<float>(currentCard) / static_cast<float>(maxCard) : 1.0f);
    if (m_CardAmount) m_CardAmount->SetText(CountText(currentCard, maxCard));
    if (m_CardIcon) m_CardIcon->SetSprite(icon);
}

void CardsProgressBar::Hide() { GetObject().SetActive(false); }

}  // namespace Dorvane::UI
