// The UI service: it knows the enabled canvases, lays them out top-down (once per frame for
// pointer queries, and again when the frame's draw list is built), hit-tests graphics for the
// event system, and turns every canvas into one batched draw list for the renderer. It owns the
// UI font, the glyph atlas, the sprite name table and the event system, which it plugs into
// Input as the pointer router while attached. The application (or a test) owns the one UiSystem;
// canvases register with whichever is bound when they become enabled.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/base/Service.h"
#include "engine/scene/Ref.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiTextureTable.h"

namespace engine {

class Canvas;
class Font;
class GameObject;
class Graphic;
class Input;
class Screen;
class Time;
class Transform;
class UiBehaviour;

struct UiSystemDesc {
    std::filesystem::path fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    int atlasSize = GlyphAtlas::kDefaultSize;
};

class UiSystem : public Service<UiSystem> {
public:
    static constexpr const char* kServiceName = "UiSystem";

    // Screen and time must outlive the UiSystem.
    UiSystem(const Screen& screen, const Time& time, UiSystemDesc desc = {});
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Becomes the input's pointer router until DetachInput or destruction; the input must
    // outlive that.
    void AttachInput(Input& input);
    void DetachInput();
    UiEventSystem& events() { return *events_; }

    // Lays out every canvas now.
    void Layout();
    // Lays out unless that already happened in this frame.
    void LayoutIfStale();
    // Lays out and rebuilds the draw list of this frame.
    const UiDrawList& BuildDrawList();
    const UiDrawList& drawList() const { return drawList_; }

    // The topmost graphic that catches the pointer at a screen point, or null.
    Graphic* RaycastUi(Vector2 screenPoint);

    GlyphAtlas& atlas() { return atlas_; }
    // Null when the font could not be loaded (texts then show nothing).
    const Font* font() const { return font_.get(); }
    UiTextureTable& textures() { return textures_; }
    const Screen& screen() const { return screen_; }

    // Called by canvases as they are enabled and disabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    struct DrawItem {
        Graphic* graphic = nullptr;
        ObjectHandle handle;
        float alpha = 1.0f;
        float pixelsPerUnit = 1.0f;
        bool raycastable = true;
        bool clipped = false;
        UiRect clip;
    };
    struct VisitState {
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        bool clipped = false;
        UiRect clip;
        float pixelsPerUnit = 1.0f;
    };

    void Visit(GameObject& object, VisitState state, const Transform* parentTransform,
               const UiRect& parentRect, const Canvas* rootCanvas);
    void Emit(const DrawItem& item);

    const Screen& screen_;
    const Time& time_;
    std::unique_ptr<Font> font_;
    GlyphAtlas atlas_;
    UiTextureTable textures_;
    std::unique_ptr<UiEventSystem> events_;
    Input* input_ = nullptr;

    std::vector<Ref<Canvas>> canvases_;  // in the order they were enabled
    std::vector<DrawItem> items_;        // every canvas's graphics in drawing order
    std::vector<UiBehaviour*> parts_;    // scratch of the layout walk
    UiGeometry geometry_;                // scratch of one graphic
    UiDrawList drawList_;
    std::int64_t laidOutFrame_ = -1;
};

}  // namespace engine
