// Scene::Instantiate: copies a hierarchy object by object and field by field, the way content
// would have built it, then lets the copy come alive in one step.
#include <unordered_map>

#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

class HierarchyMap final : public CloneContext {
public:
    void Add(const Object& original, Object& copy) { map_[&original] = &copy; }
    Object* Remap(Object* original) const override {
        const auto it = map_.find(original);
        return it == map_.end() ? original : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

struct CopiedComponent {
    const Component* original;
    Component* copy;
};

}  // namespace

GameObject& Scene::CloneDormant(const GameObject& original, Transform* parent) {
    HierarchyMap map;
    std::vector<CopiedComponent> components;

    const auto copyTree = [&](const auto& self, const GameObject& source,
                              Transform* copyParent) -> GameObject& {
        // The root stays inactive until every field is in place, which keeps the whole copy
        // dormant while it is built.
        GameObject& copy =
            NewObject(source.name(), copyParent, copyParent != nullptr && source.activeSelf_);
        copy.layer_ = source.layer_;
        const Transform& from = source.transform();
        copy.transform().SetLocalPosition(from.localPosition());
        copy.transform().SetLocalRotation(from.localRotation());
        copy.transform().SetLocalScale(from.localScale());
        map.Add(source, copy);
        map.Add(source.transform(), copy.transform());
        for (const auto& component : source.components_) {
            const TypeInfo& type = component->type();
            std::unique_ptr<Object> created = type.Create();
            auto* fresh = static_cast<Component*>(created.release());
            fresh->enabled_ = component->enabled_;
            Component& attached = copy.Attach(std::unique_ptr<Component>(fresh), type);
            map.Add(*component, attached);
            components.push_back({component.get(), &attached});
        }
        for (const Transform* child : from.children()) {
            self(self, child->gameObject(), &copy.transform());
        }
        return copy;
    };
    GameObject& root = copyTree(copyTree, original, nullptr);
    root.SetName(original.name() + "(Clone)");

    for (const CopiedComponent& pair : components) {
        const TypeInfo& type = pair.original->type();
        CopyRecordFields(type, type.Cast(const_cast<Component&>(*pair.original)),
                         type.Cast(*pair.copy), map);
    }
    if (parent != nullptr) {
        root.transform().SetParent(parent, false);
    }
    return root;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
    GameObject& copy = CloneDormant(original, parent);
    copy.SetActive(original.activeSelf());
    return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    // Placed before it wakes, so Awake and OnEnable already see the final pose.
    GameObject& copy = CloneDormant(original, parent);
    copy.transform().SetPositionAndRotation(position, rotation);
    copy.SetActive(original.activeSelf());
    return copy;
}

}  // namespace engine
