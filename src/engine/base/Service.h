// Binds one live instance of an engine service so that game code can reach it as T::Instance().
// The engine (or a test) owns the instance; constructing it binds it, destroying it restores the
// instance that was bound before, so nested test fixtures behave like a stack.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

template <class T>
class Service {
public:
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    static T& Instance() {
        if (current_ == nullptr) {
            throw std::logic_error(std::string("engine service used before it was created: ") +
                                   T::kServiceName);
        }
        return static_cast<T&>(*current_);
    }
    static bool HasInstance() { return current_ != nullptr; }

protected:
    // Stored as the base: the derived object is not built yet while this constructor runs.
    Service() : previous_(current_) { current_ = this; }
    ~Service() { current_ = previous_; }

private:
    static inline Service* current_ = nullptr;
    Service* previous_;
};

}  // namespace engine
