// The game's one-shot sound effects, one small function each, and the list the tool writes.
#pragma once

#include <string>
#include <vector>

#include "Synth.h"

namespace sfx {

struct SoundRecipe {
    std::string name;  // file name without ".wav"
    Samples (*make)();
};

Samples Pop();        // a bubble bursting: a fast falling sine blip with a click
Samples Coin();       // a bright two-note pick-up chime
Samples Hit();        // a pickaxe on rock: a thump with a gritty burst
Samples Explosion();  // a rumbling blast of darkening noise
Samples Merge();      // a rising swoop ending on a sparkle
Samples Click();      // a short tick for buttons
Samples Win();        // a rising major arpeggio
Samples Lose();       // a falling minor line

const std::vector<SoundRecipe>& AllSounds();

}  // namespace sfx
