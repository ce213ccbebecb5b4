/*
 * Picks a phrase once, in Start, and writes it to the text on the same object, throwing a
 * GameError if there is none.
 */
#include "ui/RandomPhraseLabel.h"

#include "core/GameError.h"
#include "engine/ui/Text.h"
#include "utilities/EnumerableSugar.h"

namespace Velk::UI {

void RandomPhraseLabel::Start() {
    engine::Text* text = GetComponent<engine::Text>();
    if (text == nullptr) {
        throw GameError(kNoTextMessage);
    }
    text->SetText(Utilities::EnumerableSugar::GetRandomElement(_phrases));
}

}  // namespace Velk::UI
