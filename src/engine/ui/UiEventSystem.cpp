/*
 * Turns raw pointer events into calls on the handler components of the object under the pointer or
 * of its parents. Route finds the hit, brings the hover path up to date, and then sends the press,
 * drag or release. State is kept per pointer id, so several pointers can press and drag at once.
 * The receivers chosen at Down and BeginDrag are remembered, and later events of that gesture go
 * to them wherever the pointer has moved.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldPointerRaycaster.h"

namespace engine {

namespace {

// Only active and enabled components count, so a disabled handler lets the search go on to the
// parents.
template <class Handler>
bool Handles(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (component->isActiveAndEnabled() && dynamic_cast<Handler*>(component.get())) {
            return true;
        }
    }
    return false;
}

// The object itself or its nearest parent with a live handler of the kind.
template <class Handler>
GameObject* FindReceiver(GameObject* from) {
    for (GameObject* object = from; object != nullptr;) {
        if (!object->IsDestroying() && Handles<Handler>(*object)) {
            return object;
        }
        Transform* parent = object->transform().parent();
        object = parent != nullptr ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

// Calls the method on each component of the object that implements the handler, with the event's
// kind replaced by the one being delivered. A null or dying object is ignored, so callers can pass
// a receiver that was not found.
template <class Handler>
void Send(GameObject* object, void (Handler::*method)(const PointerEvent&),
          const PointerEvent& event, PointerEventKind kind) {
    if (object == nullptr || object->IsDestroying()) {
        return;
    }
    PointerEvent sent = event;
    sent.kind = kind;
    // A handler may add components; the ones present now are the receivers.
    std::vector<Component*> receivers;
    for (const auto& component : object->components()) {
        if (dynamic_cast<Handler*>(component.get()) != nullptr) {
            receivers.push_back(component.get());
        }
    }
    for (Component* receiver : receivers) {
        // Tested again before each call, because an earlier handler may have switched this one
        // off.
        if (!receiver->isActiveAndEnabled()) {
            continue;
        }
        // Caught per component, so one failing handler does not keep the event from the rest.
        try {
            (dynamic_cast<Handler*>(receiver)->*method)(sent);
        } catch (const std::exception& error) {
            Log::Error("{} on {} failed handling a pointer event: {}", receiver->type().name(),
                       receiver->name(), error.what());
        }
    }
}

}  // namespace

GameObject* UiEventSystem::HitAt(Vector2 screenPoint) {
    // UI comes first: the world is asked only when no graphic is hit, so a graphic hides the world
    // objects behind it.
    if (Graphic* graphic = ui_.RaycastUi(screenPoint)) {
        return &graphic->gameObject();
    }
    return world_ != nullptr ? world_->Raycast(screenPoint) : nullptr;
}

bool UiEventSystem::IsPointerOverUI(int pointerId) const {
    const auto found = pointers_.find(pointerId);
    // Casts afresh at the position of the pointer's last event, against the UI alone; world
    // objects do not count, and a pointer that has sent nothing gives false.
    return found != pointers_.end() && ui_.RaycastUi(found->second.position) != nullptr;
}

GameObject* UiEventSystem::HoveredObject(int pointerId) const {
    const auto found = pointers_.find(pointerId);
    if (found == pointers_.end() || found->second.hovered.empty()) {
        return nullptr;
    }
    // The hover path starts at the object that was hit, so the front is the deepest one.
    return found->second.hovered.front().Get();
}

GameObject* UiEventSystem::DraggedObject(int pointerId) const {
    const auto found = pointers_.find(pointerId);
    return found != pointers_.end() ? found->second.dragReceiver.Get() : nullptr;
}

// Compares the chain from the hit object up to its root with the previous chain and notifies only
// the differences. Moving from one button to another in the same panel sends an exit to the first
// and an enter to the second, while the panel hears nothing. A null hit makes an empty chain, so
// all that was hovered is left.
void UiEventSystem::UpdateHover(PointerState& state, GameObject* hit, const PointerEvent& event) {
    std::vector<Ref<GameObject>> path;
    for (GameObject* object = hit; object != nullptr;) {
        path.emplace_back(object);
        Transform* parent = object->transform().parent();
        object = parent != nullptr ? &parent->gameObject() : nullptr;
    }
    const auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    };
    std::vector<Ref<GameObject>> previous = std::move(state.hovered);
    // Stored before any handler runs, so one that asks for the hovered object gets the new one.
    // The loops below walk the local lists.
    state.hovered = path;
    // Left from the deepest up, entered from the top down.
    for (const Ref<GameObject>& object : previous) {
        if (object.IsValid() && !contains(path, object)) {
            Send(object.Get(), &IPointerExitHandler::OnPointerExit, event, PointerEventKind::Exit);
        }
    }
    for (auto object = path.rbegin(); object != path.rend(); ++object) {
        // Validity is tested at each step because an earlier handler may have destroyed the
        // object.
        if (object->IsValid() && !contains(previous, *object)) {
            Send(object->Get(), &IPointerEnterHandler::OnPointerEnter, event,
                 PointerEventKind::Enter);
        }
    }
}

void UiEventSystem::Route(const PointerEvent& event) {
    PointerState& state = pointers_[event.pointerId];
    state.position = event.position;
    GameObject* hit = HitAt(event.position);
    switch (event.kind) {
        case PointerEventKind::Move:
            UpdateHover(state, hit, event);
            break;
        case PointerEventKind::Down: {
            UpdateHover(state, hit, event);
            // The click receiver is settled before the down handler runs and may differ from the
            // press receiver: each search climbs from the hit object until it finds its own kind
            // of handler.
            state.pressHit = hit;
            state.clickReceiver = FindReceiver<IPointerClickHandler>(hit);
            GameObject* receiver = FindReceiver<IPointerDownHandler>(hit);
            state.pressReceiver = receiver;
            Send(receiver, &IPointerDownHandler::OnPointerDown, event, PointerEventKind::Down);
            break;
        }
        case PointerEventKind::BeginDrag: {
            UpdateHover(state, hit, event);
            // Searched from the object that was pressed, not the one now under the pointer, which
            // may have moved off it before the drag began. IDragHandler decides the receiver for
            // the whole drag; its begin and end handlers are called if it has them.
            GameObject* receiver = FindReceiver<IDragHandler>(state.pressHit.Get());
            state.dragReceiver = receiver;
            Send(receiver, &IBeginDragHandler::OnBeginDrag, event, PointerEventKind::BeginDrag);
            break;
        }
        case PointerEventKind::Drag:
            UpdateHover(state, hit, event);
            Send(state.dragReceiver.Get(), &IDragHandler::OnDrag, event, PointerEventKind::Drag);
            break;
        case PointerEventKind::EndDrag:
            UpdateHover(state, hit, event);
            Send(state.dragReceiver.Get(), &IEndDragHandler::OnEndDrag, event,
                 PointerEventKind::EndDrag);
            // Forgotten after the end handler has run, so DraggedObject still names the object
            // during that call.
            state.dragReceiver.Reset();
            break;
        case PointerEventKind::Up: {
            UpdateHover(state, hit, event);
            // Judged by what was under the pointer at the release, before the up handler runs.
            GameObject* clicked = state.clickReceiver.Get();
            // Receivers are compared rather than hit objects, so pressing a button's label and
            // releasing over its icon is still a click. Releasing where the search finds another
            // receiver, or none, is not.
            const bool sameReceiver =
                clicked != nullptr && FindReceiver<IPointerClickHandler>(hit) == clicked;
            Send(state.pressReceiver.Get(), &IPointerUpHandler::OnPointerUp, event,
                 PointerEventKind::Up);
            // A cancelled pointer still delivers the up, so a pressed object can let go, but no
            // click follows.
            if (!event.canceled && sameReceiver) {
                Send(clicked, &IPointerClickHandler::OnPointerClick, event,
                     PointerEventKind::Click);
            }
            state.pressHit.Reset();
            state.pressReceiver.Reset();
            state.clickReceiver.Reset();
            // A pointer other than the mouse hovers nothing once lifted, so its whole path gets
            // exits; the mouse stays where it is and keeps its hover.
            if (event.pointerId != kMousePointerId) {
                UpdateHover(state, nullptr, event);
            }
            break;
        }
        case PointerEventKind::Enter:
        case PointerEventKind::Exit:
        case PointerEventKind::Click:
            break;  // derived here, never sent by the input
    }
}

}  // namespace engine
