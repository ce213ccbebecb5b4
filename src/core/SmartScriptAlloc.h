// A component base whose lookups remember their results per requested type, so that asking every
// frame costs no search. A miss throws GameError "Component was not found!" unless allowed, by the
// canBeNull argument (default false here) or by CanBeNull() for the next lookup; NoAlloc() skips
// the cache for the next lookup. Caching is on while CoreSettings' allocationEnabled is.
#pragma once

#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/CoreSettings.h"
#include "core/SmartScript.h"

namespace Velk::Core {

// Each public lookup hands its own cache and a search lambda to One or Many, which answer from the
// cache when they can and otherwise run the search and keep handles to what it found. NoAlloc()
// and CanBeNull() set members and return the object, so they chain in front of a lookup, as in
// NoAlloc().Get<T>(). The lookup that follows resets both on its way out, so a modifier belongs
// directly before the call it is meant for.
class SmartScriptAlloc : public SmartScript {
    DELVE_TYPE(SmartScriptAlloc)
public:
    SmartScriptAlloc& NoAlloc() {
        _isAlloc = false;
        return *this;
    }
    SmartScriptAlloc& CanBeNull() {
        _canBeNull = true;
        return *this;
    }
    // Both conditions must hold: the project-wide switch and the absence of a pending NoAlloc().
    // Without a CoreSettings instance the switch counts as on, so only NoAlloc() can then turn
    // caching off.
    bool IsAllocationEnabled() const {
        const CoreSettings* settings = CoreSettings::Instance();
        return (settings == nullptr || settings->allocationEnabled) && _isAlloc;
    }

    template <class T>
    T* Get(bool canBeNull = false) {
        return One<T>(_getCache, canBeNull, [this] { return GetComponent<T>(); });
    }
    template <class T>
    std::vector<T*> Gets(bool canBeNull = false) {
        return Many<T>(_getsCache, canBeNull, [this] { return GetComponents<T>(); });
    }
    template <class T>
    T* ParentGet(bool canBeNull = false) {
        return One<T>(_parentGetCache, canBeNull, [this] { return GetComponentInParent<T>(); });
    }
    template <class T>
    std::vector<T*> ParentGets(bool canBeNull = false) {
        return Many<T>(_parentGetsCache, canBeNull, [this] { return GetComponentsInParent<T>(); });
    }
    template <class T>
    T* ChildrenGet(bool canBeNull = false) {
        return One<T>(_childrenGetCache, canBeNull, [this] { return GetComponentInChildren<T>(); });
    }
    template <class T>
    std::vector<T*> ChildrenGets(bool canBeNull = false) {
        return Many<T>(_childrenGetsCache, canBeNull,
                       [this] { return GetComponentsInChildren<T>(); });
    }
    template <class T>
    T* Find(bool canBeNull = false) {
        return One<T>(_findCache, canBeNull, [] { return engine::FindObjectOfType<T>(); });
    }
    template <class T>
    std::vector<T*> Finds(bool canBeNull = false) {
        return Many<T>(_findsCache, canBeNull, [] { return engine::FindObjectsOfType<T>(); });
    }

private:
    // Remembered results are handles: a component destroyed since reads as null, never dangling.
    using OneCache = std::unordered_map<std::type_index, engine::Ref<engine::Object>>;
    using ManyCache = std::unordered_map<std::type_index, std::vector<engine::Ref<engine::Object>>>;

    // The caller picks the cache that matches its search, because the type alone is the key:
    // mixing two searches in one map would return a parent's component for a lookup on the object
    // itself.
    template <class T, class Search>
    T* One(OneCache& cache, bool canBeNull, Search&& search) {
        // Read once, before ClearModifiers resets _isAlloc, so that one answer governs both the
        // cache lookup and the store. A NoAlloc() lookup therefore leaves an existing entry as it
        // was.
        const bool alloc = IsAllocationEnabled();
        if (alloc) {
            if (const auto it = cache.find(typeid(T)); it != cache.end()) {
                ClearModifiers();
                // The handle is typed as engine::Object, so the cast brings back T. A hit returns
                // before the null test below, so a component destroyed since comes back as null
                // without a new search.
                return dynamic_cast<T*>(it->second.Get());
            }
        }
        T* found = search();
        if (found == nullptr && !canBeNull && !_canBeNull) {
            throw GameError("Component was not found!");
        }
        if (alloc) {
            cache[typeid(T)] = engine::Ref<engine::Object>(engine::OwnerObjectOf(found));
        }
        ClearModifiers();
        return found;
    }

    // An empty list is an ordinary answer here and is remembered like any other. While the entry
    // is in use, components added later do not show up in it; NoAlloc() gives a fresh search.
    template <class T, class Search>
    std::vector<T*> Many(ManyCache& cache, bool, Search&& search) {
        const bool alloc = IsAllocationEnabled();
        if (alloc) {
            if (const auto it = cache.find(typeid(T)); it != cache.end()) {
                ClearModifiers();
                std::vector<T*> remembered;
                // The list is rebuilt from the handles on each hit, in the order of the search.
                // Destroyed components are left out: of three remembered with one destroyed, two
                // are returned.
                for (const auto& ref : it->second) {
                    if (auto* component = dynamic_cast<T*>(ref.Get())) {
                        remembered.push_back(component);
                    }
                }
                return remembered;
            }
        }
        std::vector<T*> found = search();
        if (alloc) {
            auto& entry = cache[typeid(T)];
            entry.clear();
            for (T* component : found) {
                entry.emplace_back(engine::OwnerObjectOf(component));
            }
        }
        ClearModifiers();
        return found;
    }

    void ClearModifiers() {
        _canBeNull = false;
        _isAlloc = true;
    }

    // One map for each kind of lookup, since the same type can have different answers on the
    // object, its parents, its children and the whole scene.
    OneCache _getCache;
    ManyCache _getsCache;
    OneCache _parentGetCache;
    ManyCache _parentGetsCache;
    OneCache _childrenGetCache;
    ManyCache _childrenGetsCache;
    OneCache _findCache;
    ManyCache _findsCache;
    bool _canBeNull = false;
    bool _isAlloc = true;
};

}  // namespace Velk::Core
