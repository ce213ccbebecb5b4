// The component and asset types the content tests load: a rig with one field of every kind the
// loader reads, a gauge to point component references at, a receiver whose operations record what
// designer-wired callbacks pass them, and a tuning asset.
#pragma once

#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/scene/Reflection.h"

namespace engine::testing {

// The values are written out because content and reflection refer to them; renumbering could
// change what a stored mood means.
enum class Mood { Calm = 0, Eager = 1, Grumpy = 2 };

// A nested record, as a level list in a settings asset would hold.
struct Waypoint {
    std::string label;
    Vector3 offset{0.0f};
    Ref<GameObject> marker;

    // Waypoint is not registered as a type of its own. It is described here so that it can be a
    // field, or the element of a list, inside the types that are.
    static void Reflect(TypeBuilder<Waypoint>& type) {
        type.Field("label", &Waypoint::label)
            .Field("offset", &Waypoint::offset)
            .Field("marker", &Waypoint::marker);
    }
};

// The levels list puts records with object references inside an asset, and fallback lets one asset
// refer to another of its own type.
class ContentTuning : public Asset {
    DELVE_TYPE(ContentTuning)
public:
    int lives = 3;
    float gravity = -9.81f;
    std::vector<Waypoint> levels;
    Ref<GameObject> spawn;
    Ref<ContentTuning> fallback;

    // The third argument repeats the member's initializer. Keep the two equal, or an object made
    // in code and one loaded with the field omitted would differ.
    static void Reflect(TypeBuilder<ContentTuning>& type) {
        type.Field("lives", &ContentTuning::lives, 3)
            .Field("gravity", &ContentTuning::gravity, -9.81f)
            .Field("levels", &ContentTuning::levels)
            .Field("spawn", &ContentTuning::spawn)
            .Field("fallback", &ContentTuning::fallback);
    }
};

// Kept to a single field, since it serves mainly as something for Ref<Gauge> to point at.
class Gauge : public Component {
    DELVE_TYPE(Gauge)
public:
    int level = 0;

    static void Reflect(TypeBuilder<Gauge>& type) { type.Field("level", &Gauge::level, 0); }
};

class Rig : public Component {
    DELVE_TYPE(Rig)
public:
    int count = 1;
    float speed = 1.5f;
    bool armed = false;
    std::string title = "rig";
    Mood mood = Mood::Calm;
    Vector3 offset{0.0f};
    Color tint;
    Quaternion turn = kIdentityRotation;
    std::vector<int> steps;
    std::vector<std::string> tags;
    Waypoint home;
    std::vector<Waypoint> route;
    // The references differ in what they must resolve to: an object, a component on an object, a
    // list of components, a template or an asset. Ref<GameObject> is used for both buddy and
    // prefab, so the type alone does not tell a scene object from a template.
    Ref<GameObject> buddy;
    Ref<Transform> anchor;
    Ref<Gauge> gauge;
    std::vector<Ref<Gauge>> gauges;
    Ref<GameObject> prefab;
    Ref<ContentTuning> tuning;
    Callbacks onFire;

    // Left out of Reflect on purpose: it is state of the running scene and not something content
    // can set.
    int updates = 0;  // frames seen, so tests can tell a running scene from a stopped one

    // The strings are the keys used in the content files, so renaming a member is harmless but
    // renaming its string breaks the files that use it. Fields without a third argument have no
    // default stated here.
    static void Reflect(TypeBuilder<Rig>& type) {
        type.Field("count", &Rig::count, 1)
            .Field("speed", &Rig::speed, 1.5f)
            .Field("armed", &Rig::armed, false)
            .Field("title", &Rig::title, std::string("rig"))
            .Field("mood", &Rig::mood, Mood::Calm)
            .Field("offset", &Rig::offset)
            .Field("tint", &Rig::tint)
            .Field("turn", &Rig::turn)
            .Field("steps", &Rig::steps)
            .Field("tags", &Rig::tags)
            .Field("home", &Rig::home)
            .Field("route", &Rig::route)
            .Field("buddy", &Rig::buddy)
            .Field("anchor", &Rig::anchor)
            .Field("gauge", &Rig::gauge)
            .Field("gauges", &Rig::gauges)
            .Field("prefab", &Rig::prefab)
            .Field("tuning", &Rig::tuning)
            .Field("onFire", &Rig::onFire);
    }

protected:
    void Update() override { ++updates; }
};

// Reflects operations but no fields, so all its state comes from calls. Each operation first notes
// its name and then applies its argument, which lets a test check the order and the values
// separately.
class Receiver : public Component {
    DELVE_TYPE(Receiver)
public:
    std::vector<std::string> calls;  // operation names in the order they were called
    int total = 0;
    // Starts at 1 because Scale multiplies into it; from 0 the calls would leave no trace.
    float factor = 1.0f;
    bool flag = false;
    std::string said;
    Ref<GameObject> pointed;
    Ref<Gauge> linked;

    void Ping() { calls.emplace_back("Ping"); }
    // Adds up instead of overwriting, so that two entries for the same operation can both be seen
    // in the total. The same goes for Scale.
    void Add(int amount) {
        calls.emplace_back("Add");
        total += amount;
    }
    void Scale(float by) {
        calls.emplace_back("Scale");
        factor *= by;
    }
    void Toggle(bool on) {
        calls.emplace_back("Toggle");
        flag = on;
    }
    void Say(const std::string& text) {
        calls.emplace_back("Say");
        said = text;
    }
    void Point(Ref<GameObject> at) {
        calls.emplace_back("Point");
        pointed = at;
    }
    void Link(Ref<Gauge> to) {
        calls.emplace_back("Link");
        linked = to;
    }

    // The names are what wiring uses, both in content and in Callbacks::Add. Between them the
    // signatures cover no argument, int, float, bool, string, an object reference and a component
    // reference.
    static void Reflect(TypeBuilder<Receiver>& type) {
        type.Operation("Ping", &Receiver::Ping)
            .Operation("Add", &Receiver::Add)
            .Operation("Scale", &Receiver::Scale)
            .Operation("Toggle", &Receiver::Toggle)
            .Operation("Say", &Receiver::Say)
            .Operation("Point", &Receiver::Point)
            .Operation("Link", &Receiver::Link);
    }
};

// Handed to TestEngine as its registration function; a test that needs more types calls it from
// its own lambda and registers the rest there. A new component or asset type in this header must
// be added here before content can name it.
inline void RegisterContentTypes(TypeRegistry& types) {
    types.Register<Rig>();
    types.Register<Gauge>();
    types.Register<Receiver>();
    types.Register<ContentTuning>();
}

}  // namespace engine::testing
