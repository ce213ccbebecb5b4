/*
 * Converts input scripts from JSON and back. For reading, each entry of the "events" array gets an
 * EventReader; AddEvent looks its type up in kEventTypes, and the function found there reads the
 * fields and calls the matching InputScript builder. The reader notes each field asked for, so
 * Finish, called last, can refuse the leftovers. Bad content ends in a std::runtime_error naming
 * the event, and no partial script is returned. Writing knows only single events, so a tap comes
 * back as a mouseDown and a mouseUp.
 */
#include "engine/input/InputScriptJson.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {
namespace {

using nlohmann::json;

// Reads the fields of one event, remembering which it read so that leftovers can be reported.
class EventReader {
public:
    // Keeps a reference to the entry, so the document must outlive the reader.
    EventReader(const json& entry, std::size_t index) : entry_(entry), index_(index) {
        if (!entry_.is_object()) {
            throw std::runtime_error(
                fmt::format("input script event {}: expected an object", index_));
        }
        // Reading the type through Field also marks it as read; otherwise Finish would report it
        // as unexpected.
        const json* type = Field("type");
        if (type == nullptr || !type->is_string()) {
            Fail("expected \"type\" to be a string");
        }
        type_ = type->get<std::string>();
    }

    const std::string& type() const { return type_; }

    [[noreturn]] void Fail(std::string_view what) const {
        // While the constructor has not yet read the type, the index alone names the event.
        const std::string where = type_.empty() ? fmt::format("event {}", index_)
                                                : fmt::format("event {} ({})", index_, type_);
        throw std::runtime_error(fmt::format("input script {}: {}", where, what));
    }

    // `max` is not negative.
    std::int64_t Integer(const char* name, std::int64_t min, std::int64_t max) {
        const json* value = Field(name);
        std::optional<std::int64_t> number;
        // The JSON parser stores whole numbers without a minus sign as unsigned, so this is the
        // usual branch. The signed branch takes negative numbers and signed values put in by code.
        // A number such as 3.0 is stored as floating point, matches neither and is refused.
        if (value != nullptr && value->is_number_unsigned()) {
            // Checked unsigned first: a value beyond the signed range would wrap when read signed.
            if (const auto raw = value->get<std::uint64_t>();
                raw <= static_cast<std::uint64_t>(max)) {
                number = static_cast<std::int64_t>(raw);
            }
        } else if (value != nullptr && value->is_number_integer()) {
            number = value->get<std::int64_t>();
        }
        // An empty number stands for a missing field, a wrong type or an unsigned value above max;
        // all get the same message.
        if (!number || *number < min || *number > max) {
            Fail(fmt::format("expected \"{}\" to be a whole number from {} to {}", name, min, max));
        }
        return *number;
    }

    int OptionalInteger(const char* name, int min, int max, int fallback) {
        // The fallback is for an absent field only; a present but bad value still fails in
        // Integer.
        return Field(name) == nullptr ? fallback : static_cast<int>(Integer(name, min, max));
    }

    float Number(const char* name) {
        const json* value = Field(name);
        // JSON numbers are read as double, and converting one beyond the float range, such as
        // 1e39, would be undefined, so the range is checked before the cast.
        constexpr double kLargest = std::numeric_limits<float>::max();
        if (value == nullptr || !value->is_number() || !std::isfinite(value->get<double>()) ||
            std::abs(value->get<double>()) > kLargest) {
            Fail(fmt::format("expected \"{}\" to be a number", name));
        }
        return static_cast<float>(value->get<double>());
    }

    Vector2 Position(const char* xName, const char* yName) {
        const float x = Number(xName);
        return {x, Number(yName)};
    }

    std::int64_t Frame() { return Integer("frame", 1, InputScript::kMaxFrame); }
    int Finger() { return static_cast<int>(Integer("finger", 0, std::numeric_limits<int>::max())); }
    int DragFrames() { return static_cast<int>(Integer("frames", 1, InputScript::kMaxDragFrames)); }

    KeyCode Key() {
        const json* value = Field("key");
        if (value == nullptr || !value->is_string()) {
            Fail("expected \"key\" to be a key name such as \"Space\"");
        }
        const auto name = value->get<std::string>();
        const std::optional<KeyCode> key = ParseKeyCode(name);
        if (!key) {
            Fail(fmt::format("unknown key \"{}\"", name));
        }
        return *key;
    }

    // Every field must have been read by now.
    void Finish() const {
        // Without this a misspelt optional field, such as "buton", would go unnoticed and the
        // event would use button 0.
        for (const auto& field : entry_.items()) {
            if (std::ranges::find(read_, field.key()) == read_.end()) {
                Fail(fmt::format("unexpected field \"{}\"", field.key()));
            }
        }
    }

private:
    // The name is noted even when the field is absent, which does no harm since Finish looks only
    // at fields that exist. The pointer leads into the document and is null for a missing field.
    const json* Field(const char* name) {
        read_.emplace_back(name);
        const auto found = entry_.find(name);
        return found == entry_.end() ? nullptr : &*found;
    }

    const json& entry_;
    std::size_t index_;
    std::string type_;
    std::vector<std::string> read_;
};

// One event being read: where it goes, its fields and its frame.
struct Entry {
    // Bundles what the table's functions need, so that all of them can share one signature.
    InputScript& script;
    EventReader& reader;
    std::int64_t frame;

    Vector2 At() { return reader.Position("x", "y"); }
    Vector2 To() { return reader.Position("toX", "toY"); }
};

void AddMouseButton(Entry& entry, ButtonAction action) {
    const Vector2 position = entry.At();
    const int button = entry.reader.OptionalInteger("button", 0, Input::kMouseButtonCount - 1, 0);
    entry.script.Add(entry.frame, MouseButtonEvent{button, action, position});
}

void AddTouch(Entry& entry, TouchAction action) {
    const int finger = entry.reader.Finger();
    entry.script.Add(entry.frame, TouchEvent{finger, action, entry.At()});
}

// The lambdas in the table capture nothing, so they convert to plain function pointers and the
// table can be constexpr.
struct EventType {
    std::string_view name;
    void (*add)(Entry&);
};

// Fields are read in the order they are listed at the top of InputScriptJson.h, so the first
// missing one is the one reported.
constexpr EventType kEventTypes[] = {
    {"mouseDown", [](Entry& entry) { AddMouseButton(entry, ButtonAction::Down); }},
    {"mouseUp", [](Entry& entry) { AddMouseButton(entry, ButtonAction::Up); }},
    {"mouseMove", [](Entry& entry) { entry.script.MoveMouse(entry.frame, entry.At()); }},
    {"tap", [](Entry& entry) { entry.script.Tap(entry.frame, entry.At()); }},
    {"drag",
     [](Entry& entry) {
         // Each position gets its own variable because the order in which call arguments are
         // evaluated is not fixed; read inside the call, "toX" could be reported missing before
         // "x".
         const Vector2 from = entry.At();
         const Vector2 to = entry.To();
         entry.script.Drag(entry.frame, from, to, entry.reader.DragFrames());
     }},
    {"touchDown", [](Entry& entry) { AddTouch(entry, TouchAction::Down); }},
    {"touchMove", [](Entry& entry) { AddTouch(entry, TouchAction::Move); }},
    {"touchUp", [](Entry& entry) { AddTouch(entry, TouchAction::Up); }},
    {"touchCancel", [](Entry& entry) { AddTouch(entry, TouchAction::Cancel); }},
    {"touchTap",
     [](Entry& entry) {
         const int finger = entry.reader.Finger();
         entry.script.TouchTap(entry.frame, finger, entry.At());
     }},
    {"touchDrag",
     [](Entry& entry) {
         const int finger = entry.reader.Finger();
         const Vector2 from = entry.At();
         const Vector2 to = entry.To();
         entry.script.TouchDrag(entry.frame, finger, from, to, entry.reader.DragFrames());
     }},
    {"keyDown", [](Entry& entry) { entry.script.PressKey(entry.frame, entry.reader.Key()); }},
    {"keyUp", [](Entry& entry) { entry.script.ReleaseKey(entry.frame, entry.reader.Key()); }},
    {"key", [](Entry& entry) { entry.script.Key(entry.frame, entry.reader.Key()); }},
};

void AddEvent(InputScript& script, EventReader& reader) {
    // Names are matched exactly, including case.
    const auto type = std::ranges::find(kEventTypes, reader.type(), &EventType::name);
    if (type == std::end(kEventTypes)) {
        std::vector<std::string_view> names;
        for (const EventType& known : kEventTypes) {
            names.push_back(known.name);
        }
        reader.Fail(fmt::format("unknown type; expected one of {}", fmt::join(names, ", ")));
    }
    // Braced initializers run left to right and the frame is read here, so a bad frame is reported
    // before any field of the event's own.
    Entry entry{script, reader, reader.Frame()};
    type->add(entry);
}

json ToJson(std::int64_t frame, const RawInputEvent& event) {
    // The doubled braces make an object with one pair; single braces would give an array of two
    // elements.
    json entry = {{"frame", frame}};
    if (const auto* mouse = std::get_if<MouseButtonEvent>(&event)) {
        entry["type"] = mouse->action == ButtonAction::Down ? "mouseDown" : "mouseUp";
        entry["x"] = mouse->position.x;
        entry["y"] = mouse->position.y;
        // Button 0 is left out because the reader falls back to it.
        if (mouse->button != 0) {
            entry["button"] = mouse->button;
        }
    } else if (const auto* move = std::get_if<MouseMoveEvent>(&event)) {
        entry["type"] = "mouseMove";
        entry["x"] = move->position.x;
        entry["y"] = move->position.y;
    } else if (const auto* touch = std::get_if<TouchEvent>(&event)) {
        // The action's value is the index, so these names must stay in the order of TouchAction's
        // enumerators.
        constexpr const char* kTouchTypes[] = {"touchDown", "touchMove", "touchUp", "touchCancel"};
        entry["type"] = kTouchTypes[static_cast<int>(touch->action)];
        entry["finger"] = touch->fingerId;
        entry["x"] = touch->position.x;
        entry["y"] = touch->position.y;
    } else if (const auto* key = std::get_if<KeyEvent>(&event)) {
        entry["type"] = key->action == ButtonAction::Down ? "keyDown" : "keyUp";
        entry["key"] = std::string(KeyCodeName(key->key));
    }
    return entry;
}

}  // namespace

InputScript InputScriptFromJson(const json& document) {
    // find() on anything but an object finds nothing.
    const auto events = document.find("events");
    if (events == document.end() || !events->is_array()) {
        throw std::runtime_error("input script: expected an object with an \"events\" array");
    }
    InputScript script;
    for (std::size_t index = 0; index < events->size(); ++index) {
        EventReader reader((*events)[index], index);
        try {
            // The reader's own errors are std::runtime_error and pass this catch untouched; only
            // the builders' std::invalid_argument is turned into that type, with the event's index
            // and type added.
            AddEvent(script, reader);
        } catch (const std::invalid_argument& error) {
            // Values that are fine one by one but not together, such as a tap on the last frame.
            reader.Fail(error.what());
        }
        // This has to follow AddEvent, which does the reading. The event is already in the script
        // by then, but a throw discards the whole local script.
        reader.Finish();
    }
    return script;
}

InputScript ParseInputScript(std::string_view text) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& error) {
        throw std::runtime_error(fmt::format("input script is not valid JSON: {}", error.what()));
    }
    // Kept outside the try block, since its errors concern the content and not the JSON syntax.
    return InputScriptFromJson(document);
}

json InputScriptToJson(const InputScript& script) {
    // Starting from an array matters for an empty script: a default json value is null, which
    // InputScriptFromJson would refuse.
    json events = json::array();
    for (const ScriptedEvent& scripted : script.events()) {
        events.push_back(ToJson(scripted.frame, scripted.event));
    }
    return {{"events", std::move(events)}};
}

}  // namespace engine
