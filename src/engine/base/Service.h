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
        return *current_;
    }
    static bool HasInstance() { return current_ != nullptr; }

protected:
    Service() : previous_(current_) { current_ = static_cast<T*>(this); }
    ~Service() { current_ = previous_; }

private:
    static inline T* current_ = nullptr;
    T* previous_;
};

}  // namespace engine
