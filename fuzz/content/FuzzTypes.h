// The types the content fuzzer's scenes may use: two components and an asset that between them
// hold every field kind the loader reads, and operations taking every argument kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/scene/Reflection.h"

namespace engine::fuzzing {

// The values are spelled out because content may hold them as numbers; the one-byte base gives the
// fuzzer an enum narrower than int.
enum class Phase : std::uint8_t { Idle = 0, Run = 1, Win = 2 };

// A plain struct with no DELVE_TYPE, held by value inside Probe and Tuning. It brings a list and
// an object reference one level down, so nested reading is covered too.
struct Entry {
    int count = 0;
    std::string label;
    std::vector<float> values;
    Ref<GameObject> object;

    static void Reflect(TypeBuilder<Entry>& type) {
        type.Field("count", &Entry::count)
            .Field("label", &Entry::label)
            .Field("values", &Entry::values)
            .Field("object", &Entry::object);
    }
};

// The asset side of the test types. Its next field can name another Tuning or, as in
// FuzzContentRoot's Tuning.json, itself, so following next need not come to an end.
class Tuning : public Asset {
    DELVE_TYPE(Tuning)
public:
    int level = 1;
    std::vector<Entry> entries;
    Ref<Tuning> next;
    Ref<GameObject> spawn;

    static void Reflect(TypeBuilder<Tuning>& type) {
        // The third argument repeats the member's initializer; keep the two equal when changing
        // either.
        type.Field("level", &Tuning::level, 1)
            .Field("entries", &Tuning::entries)
            .Field("next", &Tuning::next)
            .Field("spawn", &Tuning::spawn);
    }
};

// Probe and Emitter hold Refs to each other, so one of them has to be declared ahead.
class Emitter;

// The component with the widest spread of fields. The operations write to the same public members
// that the fields load, so a callback can overwrite what the content set.
class Probe : public Component {
    DELVE_TYPE(Probe)
public:
    int whole = 0;
    std::uint8_t small = 0;
    std::int64_t large = 0;
    float single = 0.0f;
    double precise = 0.0;
    bool flag = false;
    std::string text;
    Phase phase = Phase::Idle;
    Vector2 flat{0.0f};
    Vector3 point{0.0f};
    Vector4 quad{0.0f};
    Color tint;
    // Starts as the identity because an all-zero quaternion is not a rotation.
    Quaternion turn = kIdentityRotation;
    std::vector<int> wholes;
    // A list of lists, so the reader has to recurse into an element that is itself a list.
    std::vector<std::vector<std::string>> grid;
    Entry entry;
    std::vector<Entry> entries;
    Ref<GameObject> object;
    Ref<Transform> anchor;
    Ref<Emitter> emitter;
    std::vector<Ref<Probe>> probes;
    Ref<Tuning> tuning;
    Callbacks callbacks;
    // Changed by Ping alone and not registered below, so content cannot set it.
    int calls = 0;

    void Ping() { ++calls; }
    void SetWhole(int value) { whole = value; }
    void SetSingle(float value) { single = value; }
    void SetFlag(bool value) { flag = value; }
    void SetText(const std::string& value) { text = value; }
    void SetObject(Ref<GameObject> value) { object = value; }
    void SetTuning(Ref<Tuning> value) { tuning = value; }

    static void Reflect(TypeBuilder<Probe>& type) {
        // These strings are the keys that the JSON in FuzzContentRoot.cpp uses, such as "whole",
        // "anchor" and "SetObject"; a name changed here must change there as well.
        type.Field("whole", &Probe::whole)
            .Field("small", &Probe::small)
            .Field("large", &Probe::large)
            .Field("single", &Probe::single)
            .Field("precise", &Probe::precise)
            .Field("flag", &Probe::flag)
            .Field("text", &Probe::text)
            .Field("phase", &Probe::phase)
            .Field("flat", &Probe::flat)
            .Field("point", &Probe::point)
            .Field("quad", &Probe::quad)
            .Field("tint", &Probe::tint)
            .Field("turn", &Probe::turn)
            .Field("wholes", &Probe::wholes)
            .Field("grid", &Probe::grid)
            .Field("entry", &Probe::entry)
            .Field("entries", &Probe::entries)
            .Field("object", &Probe::object)
            .Field("anchor", &Probe::anchor)
            .Field("emitter", &Probe::emitter)
            .Field("probes", &Probe::probes)
            .Field("tuning", &Probe::tuning)
            .Field("callbacks", &Probe::callbacks)
            .Operation("Ping", &Probe::Ping)
            .Operation("SetWhole", &Probe::SetWhole)
            .Operation("SetSingle", &Probe::SetSingle)
            .Operation("SetFlag", &Probe::SetFlag)
            .Operation("SetText", &Probe::SetText)
            .Operation("SetObject", &Probe::SetObject)
            .Operation("SetTuning", &Probe::SetTuning);
    }
};

// Adds callbacks in two shapes, a single set and a list of sets. Count gives Probe's callbacks an
// operation to call on another component, and onFire can call back into Probe.
class Emitter : public Component {
    DELVE_TYPE(Emitter)
public:
    Callbacks onFire;
    std::vector<Callbacks> stages;
    Ref<Probe> probe;
    int counted = 0;

    void Count() { ++counted; }

    static void Reflect(TypeBuilder<Emitter>& type) {
        type.Field("onFire", &Emitter::onFire)
            .Field("stages", &Emitter::stages)
            .Field("probe", &Emitter::probe)
            .Operation("Count", &Emitter::Count);
    }
};

}  // namespace engine::fuzzing
