// A keyframed animation as content (content/settings/<Name>.json, type AnimationClip): curves of
// local position, rotation and scale per bone, named by its path below the animated object
// ("Torso/UpperArm.L"; "" is the object itself), and events that call an operation on the
// animated object's components when playback passes their time. Owned by the ContentLibrary.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/KeyTrack.h"
#include "engine/anim/LocalPose.h"
#include "engine/content/Asset.h"
#include "engine/scene/Reflection.h"

namespace engine {

struct BoneCurves {
    std::string path;
    VectorTrack position;
    RotationTrack rotation;  // Euler degrees in content
    VectorTrack scale;

    static void Reflect(TypeBuilder<BoneCurves>& type);
};

// Calls `function` (an operation the components register) with the argument of the kind the
// operation takes: `intParameter`, `floatParameter`, `stringParameter` or `boolParameter`.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
    bool boolParameter = false;

    static void Reflect(TypeBuilder<AnimationEvent>& type);
};

class AnimationClip : public Asset {
    DELVE_TYPE(AnimationClip)
public:
    // Seconds; 0 means "up to the last key or event".
    float lengthSeconds = 0.0f;
    bool loop = false;
    // Only for tools that step the clip frame by frame; sampling is continuous.
    float frameRate = 30.0f;
    std::vector<BoneCurves> bones;
    std::vector<AnimationEvent> events;

    static void Reflect(TypeBuilder<AnimationClip>& type);

    float length() const;
    // The clip time that `playedSeconds` of playback shows: wrapped into [0, length) when
    // looping, held within [0, length] otherwise.
    float ClipTime(float playedSeconds, bool looping) const;
    // Bone `index`'s pose at clip `time`; properties the clip does not key keep `rest`.
    LocalPose SampleBone(std::size_t index, float time, const LocalPose& rest) const;
};

}  // namespace engine
