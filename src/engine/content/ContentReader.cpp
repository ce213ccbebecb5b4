/*
 * Turns parsed JSON into live scene objects, checking keys and value kinds as it goes and throwing
 * a ContentError at the first mismatch. Reading runs depth first: an object is created or copied
 * from a template, then given its id, name and transform, then its components or overrides, and
 * last its children. Ids collect in one table, while references and callbacks are queued with the
 * path where they stood. ResolveAll then works through both queues, so it has to run after the
 * whole file has been read. The shared path is what gives every error its place in the file.
 */
#include "engine/content/ContentReader.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonText.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Deeper hierarchies than this are a mistake (or hostile input), not a level.
constexpr int kMaxHierarchyDepth = 200;

// Joins the steps into one pointer: the steps "objects", "0", "a/b" become "/objects/0/a~1b". An
// empty path gives "/", so an error at the top level still shows a location.
std::string JoinPointer(const std::vector<std::string>& path) {
    std::string pointer;
    for (const std::string& step : path) {
        pointer += '/';
        for (char c : step) {
            // JSON Pointer escapes, so a path can be pasted into tools.
            if (c == '~') {
                pointer += "~0";
            } else if (c == '/') {
                pointer += "~1";
            } else {
                pointer += c;
            }
        }
    }
    return pointer.empty() ? "/" : pointer;
}

}  // namespace

// The library and the type registry are kept by reference, so both must outlive the reader.
ContentReader::ContentReader(std::string file, ContentLibrary& library, const TypeRegistry& types)
    : file_(std::move(file)), library_(library), types_(types) {}

std::string ContentReader::PathString() const {
    return JoinPointer(path_);
}

// Reports the value found at the current path. Callers whose path still points at the parent push
// the key first, so that the error names the exact member.
void ContentReader::Fail(std::string_view expected, const nlohmann::json& got) {
    throw ContentError(file_, PathString(),
                       fmt::format("expected {}, got {}", expected, DescribeJson(got)));
}

void ContentReader::FailMessage(std::string_view message) {
    throw ContentError(file_, PathString(), std::string(message));
}

// Refuses a key outside the list, so a misspelt optional key such as "postion" stops the load
// instead of being silently ignored.
void ContentReader::CheckKeys(const nlohmann::json& value,
                              std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, unused] : value.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            // Pushed only for the error, so the message points at the unknown key itself and not
            // at the object that holds it.
            DecodePath path(*this, key);
            FailMessage(
                fmt::format("unknown key '{}' (allowed: {})", key, fmt::join(allowed, ", ")));
        }
    }
}

// Looks up a required key. Fail and FailMessage never return, so the iterator is valid when it is
// dereferenced. The result refers into the document and lives only as long as that does.
const nlohmann::json& ContentReader::Member(const nlohmann::json& value, std::string_view key) {
    const auto it = value.find(key);
    if (it == value.end()) {
        FailMessage(fmt::format("missing key '{}'", key));
    }
    return *it;
}

void ContentReader::ReadScene(const nlohmann::json& document, Scene& scene) {
    if (!document.is_object()) {
        Fail("a scene object {\"objects\": [...]}", document);
    }
    CheckKeys(document, {"objects"});
    const nlohmann::json& objects = Member(document, "objects");
    DecodePath path(*this, "objects");
    if (!objects.is_array()) {
        Fail("an array of objects", objects);
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The index becomes a path step of its own, so the third object is reported under
        // /objects/2.
        DecodePath item(*this, i);
        ReadObject(objects[i], scene, nullptr);
    }
}

// Creates the object before its children, because each child needs its parent's transform. The
// returned reference is to an object owned by the scene.
GameObject& ContentReader::ReadObject(const nlohmann::json& value, Scene& scene,
                                      Transform* parent) {
    if (!value.is_object()) {
        Fail("an object", value);
    }
    // Counts the objects open on the current branch, not the total: siblings each start from the
    // same depth because the count drops again at the end. The 200th level is accepted and the
    // 201st fails, which bounds this method's recursion.
    if (++depth_ > kMaxHierarchyDepth) {
        FailMessage(fmt::format("objects nested deeper than {} levels", kMaxHierarchyDepth));
    }
    GameObject* object = nullptr;
    // The "template" key alone picks the form of the entry. A template entry may not have
    // "components", only "overrides" for those the template already has; a plain entry may not
    // have "overrides" and must have a "name".
    if (value.contains("template")) {
        CheckKeys(value, {"template", "id", "name", "active", "layer", "position", "rotation",
                          "scale", "overrides", "children"});
        const nlohmann::json& name = value["template"];
        if (!name.is_string()) {
            DecodePath path(*this, "template");
            Fail("a template name", name);
        }
        // The inner block ends the "template" path step before the body is read; otherwise later
        // errors would be reported beneath that key.
        GameObject* original = nullptr;
        {
            DecodePath path(*this, "template");
            original = &library_.LoadTemplate(name.get<std::string>(), file_ + PathString());
        }
        object = &scene.Instantiate(*original, parent);
        // Gives the copy the template's own name first, so that a "name" in the entry, read next
        // by ReadObjectBody, can still replace it.
        object->SetName(original->name());
        ReadObjectBody(value, *object);
        if (const auto overrides = value.find("overrides"); overrides != value.end()) {
            DecodePath path(*this, "overrides");
            ReadOverrides(*overrides, *object);
        }
    } else {
        CheckKeys(value, {"id", "name", "active", "layer", "position", "rotation", "scale",
                          "components", "children"});
        const nlohmann::json& name = Member(value, "name");
        if (!name.is_string()) {
            DecodePath path(*this, "name");
            Fail("a string", name);
        }
        object = &scene.CreateGameObject(name.get<std::string>(), parent);
        ReadObjectBody(value, *object);
        if (const auto components = value.find("components"); components != value.end()) {
            DecodePath path(*this, "components");
            ReadComponents(*components, *object);
        }
    }
    // Both forms may have children. For a template entry they are added to those the template
    // brought along and do not replace them.
    if (const auto children = value.find("children"); children != value.end()) {
        DecodePath path(*this, "children");
        if (!children->is_array()) {
            Fail("an array of objects", *children);
        }
        for (std::size_t i = 0; i < children->size(); ++i) {
            DecodePath item(*this, i);
            ReadObject((*children)[i], scene, &object->transform());
        }
    }
    // Not reached when an error is thrown; a reader that has failed is therefore not fit for
    // reading further objects.
    --depth_;
    return *object;
}

// Applies the settings common to both forms. An absent key leaves the object as it is, so a
// template copy keeps what it already has; the initial values below are only starting points for
// Decode and are never applied on their own.
void ContentReader::ReadObjectBody(const nlohmann::json& value, GameObject& object) {
    RegisterId(value, object);
    if (const auto name = value.find("name"); name != value.end()) {
        DecodePath path(*this, "name");
        std::string text;
        FieldTraits<std::string>::Decode(*name, text, *this);
        object.SetName(std::move(text));
    }
    if (const auto active = value.find("active"); active != value.end()) {
        DecodePath path(*this, "active");
        bool flag = true;
        FieldTraits<bool>::Decode(*active, flag, *this);
        object.SetActive(flag);
    }
    if (const auto layer = value.find("layer"); layer != value.end()) {
        DecodePath path(*this, "layer");
        // Stays -1 unless the value is a known name or a whole number in range, so an unknown
        // name, 2.0 and -3 all end in the same error below. The range is tested in 64 bits before
        // narrowing to int: 4294967296 is refused and cannot wrap round to layer 0.
        int index = -1;
        if (layer->is_string()) {
            index = library_.LayerFromName(layer->get<std::string>());
        } else if (layer->is_number_integer() && layer->get<std::int64_t>() >= 0 &&
                   layer->get<std::int64_t>() < kLayerCount) {
            index = layer->get<int>();
        }
        if (index < 0 || index >= kLayerCount) {
            Fail(fmt::format("a layer name from content/layers.json or a number 0..{}",
                             kLayerCount - 1),
                 *layer);
        }
        object.SetLayer(index);
    }
    Transform& transform = object.transform();
    if (const auto position = value.find("position"); position != value.end()) {
        DecodePath path(*this, "position");
        Vector3 local{0.0f};
        FieldTraits<Vector3>::Decode(*position, local, *this);
        transform.SetLocalPosition(local);
    }
    if (const auto rotation = value.find("rotation"); rotation != value.end()) {
        DecodePath path(*this, "rotation");
        Quaternion local = kIdentityRotation;
        FieldTraits<Quaternion>::Decode(*rotation, local, *this);
        transform.SetLocalRotation(local);
    }
    if (const auto scale = value.find("scale"); scale != value.end()) {
        DecodePath path(*this, "scale");
        Vector3 local{1.0f};
        FieldTraits<Vector3>::Decode(*scale, local, *this);
        transform.SetLocalScale(local);
    }
}

// Adds one component per entry in list order, so a type listed twice gives two components.
// References among the fields wait for ResolveAll, which lets a component refer to one further
// down the list.
void ContentReader::ReadComponents(const nlohmann::json& list, GameObject& object) {
    if (!list.is_array()) {
        Fail("an array of components", list);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        DecodePath item(*this, i);
        const nlohmann::json& entry = list[i];
        if (!entry.is_object()) {
            Fail("a component object {\"type\": ...}", entry);
        }
        CheckKeys(entry, {"type", "id", "enabled", "fields"});
        const nlohmann::json& typeName = Member(entry, "type");
        const TypeInfo* type =
            typeName.is_string() ? types_.Find(typeName.get<std::string>()) : nullptr;
        // An unknown name, a type that is not a component and a type that cannot be created are
        // refused alike, before AddComponent is called.
        if (type == nullptr || !type->isComponent() || !type->CanCreate()) {
            DecodePath path(*this, "type");
            Fail("the name of a registered component type", typeName);
        }
        Component& component = object.AddComponent(*type);
        RegisterId(entry, component);
        if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
            DecodePath path(*this, "enabled");
            bool flag = true;
            FieldTraits<bool>::Decode(*enabled, flag, *this);
            component.SetEnabled(flag);
        }
        if (const auto fields = entry.find("fields"); fields != entry.end()) {
            DecodePath path(*this, "fields");
            // ReadFields takes an untyped pointer, so the pointer has to come from the Cast of the
            // same TypeInfo that describes the fields.
            ReadFields(*type, type->Cast(component), *fields);
        }
    }
}

// Changes fields on components that the template's root already has. It adds no components and
// does not reach those on the root's children.
void ContentReader::ReadOverrides(const nlohmann::json& list, GameObject& object) {
    if (!list.is_array()) {
        Fail("an array of overrides {\"component\": type, \"fields\": {...}}", list);
    }
    // A field read twice would drop the element slots its first reading left for the second pass.
    std::vector<const Component*> overridden;
    for (std::size_t i = 0; i < list.size(); ++i) {
        DecodePath item(*this, i);
        const nlohmann::json& entry = list[i];
        if (!entry.is_object()) {
            Fail("an override object", entry);
        }
        CheckKeys(entry, {"component", "fields"});
        const nlohmann::json& typeName = Member(entry, "component");
        const TypeInfo* type =
            typeName.is_string() ? types_.Find(typeName.get<std::string>()) : nullptr;
        Component* target = nullptr;
        if (type != nullptr) {
            // Takes the first component that is an instance of the named type. With two of the
            // same type on the root, only the first can be overridden.
            for (const auto& component : object.components()) {
                if (type->IsInstance(*component)) {
                    target = component.get();
                    break;
                }
            }
        }
        if (target == nullptr) {
            DecodePath path(*this, "component");
            Fail(fmt::format("the type of a component on the template's root '{}'", object.name()),
                 typeName);
        }
        // Compares the components found and not the type names, since two different names, such as
        // a base type and a derived one, can lead to the same component.
        if (std::find(overridden.begin(), overridden.end(), target) != overridden.end()) {
            DecodePath path(*this, "component");
            FailMessage(fmt::format("the {} of '{}' is overridden twice; merge the two overrides",
                                    target->type().name(), object.name()));
        }
        overridden.push_back(target);
        DecodePath path(*this, "fields");
        // Unlike in a component entry, "fields" is required here, as an override without it would
        // change nothing.
        ReadFields(*type, type->Cast(*target), Member(entry, "fields"));
    }
}

void ContentReader::ReadFields(const TypeInfo& type, void* owner, const nlohmann::json& fields) {
    DecodeRecord(type, owner, fields, *this);
}

// Objects and components share one set of ids, so an object and a component in the same file
// cannot both be 7. An id on a template entry stands for the root of the copy; the parts copied
// with it get no ids here and cannot be the target of a "ref".
void ContentReader::RegisterId(const nlohmann::json& value, Object& object) {
    const auto id = value.find("id");
    if (id == value.end()) {
        return;
    }
    DecodePath path(*this, "id");
    if (!id->is_number_integer()) {
        Fail("a whole-number id", *id);
    }
    // emplace leaves an existing entry alone and returns false in its second member, which is how
    // a duplicate is noticed.
    if (!ids_.emplace(id->get<std::int64_t>(), &object).second) {
        FailMessage(fmt::format("id {} is used twice in this file", id->get<std::int64_t>()));
    }
}

// Copies the path and the JSON, because the path keeps changing as reading goes on. Whatever
// `assign` writes to must still exist when ResolveAll runs.
void ContentReader::ResolveLater(const nlohmann::json& reference, std::string expectedType,
                                 std::function<bool(Object*)> assign) {
    references_.push_back({path_, reference, std::move(expectedType), std::move(assign)});
}

// Keeps the address of `callbacks`, which must therefore not move or die before ResolveAll. The
// slot at `index` must exist by then too, since ResolveCallback assigns to it and does not append.
void ContentReader::ResolveCallbackLater(const nlohmann::json& entry, Callbacks& callbacks,
                                         std::size_t index) {
    callbacks_.push_back({path_, entry, &callbacks, index});
}

// Turns a reference into the object it names. The result is not checked against the expected type;
// the callers do that. Null is not an object and fails here, so a caller that allows null has to
// handle it first.
Object* ContentReader::Resolve(const nlohmann::json& reference) {
    constexpr std::string_view kExpected =
        "a reference {\"ref\": id}, {\"template\": name}, {\"asset\": name} or null";
    if (!reference.is_object() || reference.size() != 1) {
        Fail(kExpected, reference);
    }
    // The object's iterator, not items(): a binding to *items().begin() outlives its proxy.
    const auto only = reference.begin();
    const std::string& kind = only.key();
    const nlohmann::json& value = only.value();
    if (kind == "ref") {
        if (!value.is_number_integer()) {
            Fail("a whole-number id after \"ref\"", value);
        }
        const auto it = ids_.find(value.get<std::int64_t>());
        if (it == ids_.end()) {
            FailMessage(fmt::format("no object or component has id {} in this file",
                                    value.get<std::int64_t>()));
        }
        return it->second;
    }
    if (kind == "template" || kind == "asset") {
        if (!value.is_string()) {
            Fail("a name", value);
        }
        if (kind == "template") {
            // Gives the template itself, whereas a "template" entry in ReadObject makes a copy.
            // The file and path are passed on to name the place that asked for it.
            return &library_.TemplateForReference(value.get<std::string>(), file_ + PathString());
        }
        return &library_.LoadAsset(value.get<std::string>());
    }
    // Fail does not return, so this path needs no return value.
    Fail(kExpected, reference);
}

// Call it once reading is finished and no DecodePath is open: the path is overwritten and finally
// emptied, so a step still open would have nothing left to pop.
void ContentReader::ResolveAll() {
    // Resolving may load templates and assets, which never add to this reader's lists.
    for (PendingReference& pending : references_) {
        // Brings back the place where the reference was read, so that an error points there and
        // not at the end of the file.
        path_ = pending.path;
        Object* object = Resolve(pending.reference);
        // `assign` reports false when the object is of the wrong type for its field; that is the
        // only type check a queued reference gets here.
        if (!pending.assign(object)) {
            FailMessage(fmt::format("{} cannot stand for {}", DescribeJson(pending.reference),
                                    pending.expectedType));
        }
    }
    for (const PendingCallback& pending : callbacks_) {
        path_ = pending.path;
        ResolveCallback(pending);
    }
    path_.clear();
    // Emptied so that another call does not assign the same references and callbacks again. The
    // ids are kept.
    references_.clear();
    callbacks_.clear();
}

// Works in steps that build on each other: the type, then the target component of that type, then
// the type's operation, then an argument that fits the operation. The slot is written only at the
// end, so a failed check leaves it untouched.
void ContentReader::ResolveCallback(const PendingCallback& pending) {
    const nlohmann::json& entry = pending.entry;
    CheckKeys(entry,
              {"target", "component", "operation", "int", "float", "bool", "string", "object"});
    const nlohmann::json& targetId = Member(entry, "target");
    const nlohmann::json& typeName = Member(entry, "component");
    const nlohmann::json& operationName = Member(entry, "operation");

    const TypeInfo* type =
        typeName.is_string() ? types_.Find(typeName.get<std::string>()) : nullptr;
    // CanCreate is not asked for, as it is in ReadComponents: the component exists already, so a
    // type that only serves as a base will do.
    if (type == nullptr || !type->isComponent()) {
        DecodePath path(*this, "component");
        Fail("the name of a registered component type", typeName);
    }
    Object* target = nullptr;
    {
        DecodePath path(*this, "target");
        // Wraps the bare id as a reference, so a target of 7 becomes {"ref": 7} and gets Resolve's
        // checks for a whole number and a known id. A target can therefore only lie in the same
        // file.
        target = Resolve(nlohmann::json{{"ref", targetId}});
    }
    Component* component = nullptr;
    // The id may belong to an object or directly to a component. For an object the first component
    // of the type is taken, so choosing a later one of the same type takes that component's own
    // id.
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        for (const auto& candidate : object->components()) {
            if (type->IsInstance(*candidate)) {
                component = candidate.get();
                break;
            }
        }
        if (component == nullptr) {
            DecodePath path(*this, "target");
            FailMessage(
                fmt::format("object '{}' has no {} component", object->name(), type->name()));
        }
    } else if (auto* candidate = dynamic_cast<Component*>(target);
               candidate != nullptr && type->IsInstance(*candidate)) {
        component = candidate;
    } else {
        DecodePath path(*this, "target");
        FailMessage(fmt::format("id {} is not a {} component", targetId.dump(), type->name()));
    }

    const OperationInfo* operation =
        operationName.is_string() ? type->FindOperation(operationName.get<std::string>()) : nullptr;
    if (operation == nullptr) {
        DecodePath path(*this, "operation");
        FailMessage(fmt::format("{} on object '{}' has no operation {}", type->name(),
                                component->gameObject().name(), operationName.dump()));
    }

    CallbackArgument argument;
    // The key has to match the operation's kind exactly. An operation that takes a float refuses
    // "int": 3 and does not convert it.
    const std::string_view argumentKey = ToString(operation->argument);
    const auto isArgumentKey = [](const std::string& key) {
        return key == "int" || key == "float" || key == "bool" || key == "string" ||
               key == "object";
    };
    // Two argument keys are refused before the kind is looked at, so that neither is quietly
    // dropped.
    const auto argumentCount =
        std::count_if(entry.items().begin(), entry.items().end(),
                      [&](const auto& item) { return isArgumentKey(item.key()); });
    if (argumentCount > 1) {
        FailMessage("a callback takes one argument at most");
    }
    const auto given = std::find_if(entry.items().begin(), entry.items().end(),
                                    [&](const auto& item) { return isArgumentKey(item.key()); });
    if (operation->argument == CallbackArgumentKind::None) {
        if (given != entry.items().end()) {
            DecodePath path(*this, given.key());
            FailMessage(fmt::format("{}.{} takes no argument", type->name(), operation->name));
        }
    } else {
        if (given == entry.items().end() || given.key() != argumentKey) {
            FailMessage(fmt::format("{}.{} takes one \"{}\" argument", type->name(),
                                    operation->name, argumentKey));
        }
        DecodePath path(*this, argumentKey);
        const nlohmann::json& value = given.value();
        switch (operation->argument) {
            case CallbackArgumentKind::Int: {
                int number = 0;
                FieldTraits<int>::Decode(value, number, *this);
                argument = number;
                break;
            }
            case CallbackArgumentKind::Float: {
                float number = 0.0f;
                FieldTraits<float>::Decode(value, number, *this);
                argument = number;
                break;
            }
            case CallbackArgumentKind::Bool: {
                bool flag = false;
                FieldTraits<bool>::Decode(value, flag, *this);
                argument = flag;
                break;
            }
            case CallbackArgumentKind::String: {
                std::string text;
                FieldTraits<std::string>::Decode(value, text, *this);
                argument = std::move(text);
                break;
            }
            case CallbackArgumentKind::Object: {
                // Null is allowed here and means no object; it skips both Resolve, which would
                // refuse it, and the type check.
                Object* object = value.is_null() ? nullptr : Resolve(value);
                if (object != nullptr && !operation->acceptsObject(object)) {
                    FailMessage(fmt::format("{} cannot stand for {}", DescribeJson(value),
                                            operation->objectArgumentType));
                }
                argument = Ref<Object>(object);
                break;
            }
            // Already handled by the branch above; listed so that the switch names this kind too.
            case CallbackArgumentKind::None:
                break;
        }
    }
    pending.callbacks->entries()[pending.index] = {Ref<Component>(component), operation,
                                                   std::move(argument)};
}

}  // namespace engine
