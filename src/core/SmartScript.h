// The framework's component base: typed lookups of components on this object, its children, its
// parents or the whole scene, with one rule for a miss. With canBeNull (the default) a miss gives
// null; without it a single lookup throws GameError "Single NOT found <type> for <object>!".
// List lookups return what they find, an empty list included.
#pragma once

#include <string>
#include <vector>

#include "core/GameError.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/SceneApi.h"

namespace Velk::Core {

class SmartScript : public engine::Component {
    DELVE_TYPE(SmartScript)
public:
    template <class T>
    T* Get(bool canBeNull = true) const {
        return Single<T>(GetComponent<T>(), canBeNull);
    }
    template <class T>
    std::vector<T*> Gets(bool = true) const {
        return GetComponents<T>();
    }
    template <class T>
    T* ChildrenGet(bool canBeNull = true) const {
        return Single<T>(GetComponentInChildren<T>(), canBeNull);
    }
    template <class T>
    std::vector<T*> ChildrenGets(bool = true) const {
        return GetComponentsInChildren<T>();
    }
    template <class T>
    T* ParentGet(bool canBeNull = true) const {
        return Single<T>(GetComponentInParent<T>(), canBeNull);
    }
    template <class T>
    std::vector<T*> ParentGets(bool = true) const {
        return GetComponentsInParent<T>();
    }
    template <class T>
    T* Find(bool canBeNull = true) const {
        return Single<T>(engine::FindObjectOfType<T>(), canBeNull);
    }
    template <class T>
    std::vector<T*> Finds(bool = true) const {
        return engine::FindObjectsOfType<T>();
    }

    // Diagnostics for development builds; a release build prints nothing.
    void Log(const std::string& text) const;
    void Log(int value) const;
    void Log(float value) const;
    void Log(const std::string& text, int value) const;
    void Log(const std::string& text, float value) const;

protected:
    template <class T>
    T* Single(T* found, bool canBeNull) const {
        if (found == nullptr && !canBeNull) {
            throw GameError("Single NOT found " + engine::ReferenceTypeName(typeid(T)) + " for " +
                            name() + "!");
        }
        return found;
    }
};

}  // namespace Velk::Core
