// Shows one of its phrases, drawn at random, on the text of its object before the first frame.
// An object without a text fails then.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Velk::UI {

class RandomPhraseLabel : public engine::Component {
    DELVE_TYPE(RandomPhraseLabel)
public:
    static constexpr const char* kNoTextMessage = "text wanted to have default font";

    std::vector<std::string> _phrases;

    static void Reflect(engine::TypeBuilder<RandomPhraseLabel>& type) {
        type.Field("_phrases", &RandomPhraseLabel::_phrases);
    }

protected:
    void Start() override;
};

}  // namespace Velk::UI
