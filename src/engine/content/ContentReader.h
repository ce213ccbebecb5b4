// Reads the objects, components and fields of one content file into a dormant scene, in two
// passes: first every object and component with its plain fields, then, once all exist, the
// object references and callback wiring (which may point forwards). Used by ContentLibrary for
// scenes, templates and assets; lives only while its file is read.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {

class ContentLibrary;
class Scene;

class ContentReader final : public DecodeContext {
public:
    ContentReader(std::string file, ContentLibrary& library, const TypeRegistry& types);

    // Reads a scene file's top level: {"objects": [...]}.
    void ReadScene(const nlohmann::json& document, Scene& scene);
    // Reads one object (and its children) under `parent`.
    GameObject& ReadObject(const nlohmann::json& value, Scene& scene, Transform* parent);
    // Reads a {"name": value} object of fields into an instance of `type`.
    void ReadFields(const TypeInfo& type, void* owner, const nlohmann::json& fields);
    // Second pass: resolves every reference and callback collected so far.
    void ResolveAll();

    [[noreturn]] void Fail(std::string_view expected, const nlohmann::json& got) override;
    [[noreturn]] void FailMessage(std::string_view message) override;
    void PushKey(std::string_view key) override { path_.emplace_back(key); }
    void PushIndex(std::size_t index) override { path_.push_back(std::to_string(index)); }
    void Pop() override { path_.pop_back(); }
    void ResolveLater(const nlohmann::json& reference, std::string expectedType,
                      std::function<bool(Object*)> assign) override;
    void ResolveCallbackLater(const nlohmann::json& entry, Callbacks& callbacks,
                              std::size_t index) override;

private:
    struct PendingReference {
        std::vector<std::string> path;
        nlohmann::json reference;
        std::string expectedType;
        std::function<bool(Object*)> assign;
    };
    struct PendingCallback {
        std::vector<std::string> path;
        nlohmann::json entry;
        Callbacks* callbacks;
        std::size_t index;
    };

    void ReadObjectBody(const nlohmann::json& value, GameObject& object);
    void ReadComponents(const nlohmann::json& list, GameObject& object);
    void ReadOverrides(const nlohmann::json& list, GameObject& object);
    void RegisterId(const nlohmann::json& value, Object& object);
    void CheckKeys(const nlohmann::json& value, std::initializer_list<std::string_view> allowed);
    const nlohmann::json& Member(const nlohmann::json& value, std::string_view key);
    Object* Resolve(const nlohmann::json& reference);
    void ResolveCallback(const PendingCallback& pending);
    std::string PathString() const;

    std::string file_;
    ContentLibrary& library_;
    const TypeRegistry& types_;
    std::vector<std::string> path_;
    std::unordered_map<std::int64_t, Object*> ids_;
    std::vector<PendingReference> references_;
    std::vector<PendingCallback> callbacks_;
    int depth_ = 0;
};

}  // namespace engine
