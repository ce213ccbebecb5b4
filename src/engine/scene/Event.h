// Event<Args...>: a multicast callback list with delegate semantics. Subscribers are called in the
// order they subscribed (twice if they subscribed twice). An invocation calls the subscribers
// present when it began; one removed during the invocation, before its turn, is skipped, so a
// listener that was destroyed is never called. Subscribing and unsubscribing from inside a call
// is safe.
//
// A component keeps its Event privately and hands out subscriptions; listeners hold the RAII
// Subscription, or subscribe with an owner and later call UnsubscribeAll(owner).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void Unsubscribe(std::uint64_t id) = 0;
};

}  // namespace detail

// Unsubscribes when destroyed; harmless if the event died first.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCore> event, std::uint64_t id)
        : event_(std::move(event)), id_(id) {}
    Subscription(Subscription&& other) noexcept
        : event_(std::move(other.event_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            event_ = std::move(other.event_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (id_ != 0) {
            if (auto event = event_.lock()) {
                event->Unsubscribe(id_);
            }
            id_ = 0;
        }
    }
    bool IsActive() const { return id_ != 0 && !event_.expired(); }

private:
    std::weak_ptr<detail::EventCore> event_;
    std::uint64_t id_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : core_(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription Subscribe(Handler handler) {
        return Subscription(core_, core_->Add(std::move(handler), nullptr));
    }
    // Subscribes on behalf of `owner`; UnsubscribeAll(owner) removes every such handler.
    void Subscribe(const void* owner, Handler handler) { core_->Add(std::move(handler), owner); }
    void UnsubscribeAll(const void* owner) { core_->RemoveOwner(owner); }
    void Clear() { core_->RemoveOwner(nullptr, true); }

    void Invoke(Args... args) const {
        // Keep the list alive even if the event's owner dies inside a handler.
        const std::shared_ptr<Core> core = core_;
        core->Invoke(args...);
    }
    std::size_t SubscriberCount() const { return core_->Count(); }

private:
    class Core final : public detail::EventCore {
    public:
        std::uint64_t Add(Handler handler, const void* owner) {
            const std::uint64_t id = nextId_++;
            slots_.push_back(std::make_unique<Slot>(Slot{id, owner, std::move(handler), true}));
            return id;
        }
        void Unsubscribe(std::uint64_t id) override {
            for (auto& slot : slots_) {
                if (slot->id == id && slot->alive) {
                    Kill(*slot);
                    break;
                }
            }
            Compact();
        }
        void RemoveOwner(const void* owner, bool everyone = false) {
            for (auto& slot : slots_) {
                if (slot->alive && (everyone || (owner != nullptr && slot->owner == owner))) {
                    Kill(*slot);
                }
            }
            Compact();
        }
        void Invoke(Args... args) {
            ++depth_;
            // Slots are heap cells: the vector may grow under a running handler without moving it.
            const std::size_t count = slots_.size();
            for (std::size_t i = 0; i < count; ++i) {
                Slot& slot = *slots_[i];
                if (slot.alive) {
                    try {
                        slot.handler(args...);
                    } catch (...) {
                        Finish();
                        throw;
                    }
                }
            }
            Finish();
        }
        std::size_t Count() const {
            std::size_t live = 0;
            for (const auto& slot : slots_) {
                live += slot->alive ? 1 : 0;
            }
            return live;
        }

    private:
        struct Slot {
            std::uint64_t id;
            const void* owner;
            Handler handler;
            bool alive;
        };
        // The handler being killed may be the one running: it is only freed once no invocation
        // is in progress.
        void Kill(Slot& slot) {
            slot.alive = false;
            dirty_ = true;
        }
        void Finish() {
            --depth_;
            Compact();
        }
        void Compact() {
            if (depth_ == 0 && dirty_) {
                std::erase_if(slots_, [](const auto& slot) { return !slot->alive; });
                dirty_ = false;
            }
        }

        std::vector<std::unique_ptr<Slot>> slots_;
        std::uint64_t nextId_ = 1;
        int depth_ = 0;
        bool dirty_ = false;
    };

    std::shared_ptr<Core> core_;
};

}  // namespace engine
