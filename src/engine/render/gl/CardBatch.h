// The cards of one camera pass (see Impostor): the view's, lit from the figures' pictures, and the
// shadow map's cutouts, four corners each, built on the CPU and drawn with one call each. Owned by
// the Renderer; needs its GL context.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine::gl {

class CardBatch {
public:
    // Corners go (u0, v0), (u1, v0), (u0, v1), (u1, v1) over the picture's texture rectangle.
    using Corners = std::array<Vector3, 4>;
    // What lights a card's fragments, the same at its four corners.
    struct Look {
        Vector3 toLight{0.0f, 1.0f, 0.0f};  // in the card's axes (right, up, towards the viewer)
        Vector3 up{0.0f, 1.0f, 0.0f};       // the world's up, in the same axes
        bool receivesShadows = false;
        std::array<std::uint32_t, 4> colors{};  // per colour slot, RGB bytes from the lowest
        std::array<std::uint32_t, 4> emissions{};
    };

    CardBatch();
    ~CardBatch();
    CardBatch(const CardBatch&) = delete;
    CardBatch& operator=(const CardBatch&) = delete;

    void Clear();
    // `shadowPlaces` are where its corners look up the shadow map.
    void AddViewCard(const Corners& corners, const Corners& shadowPlaces, Vector4 texels,
                     const Look& look);
    void AddShadowCard(const Corners& corners, Vector4 texels);
    std::size_t viewCards() const { return view_.size() / 4; }
    std::size_t shadowCards() const { return shadow_.size() / 4; }

    // Sends both lists to the GL (once per camera pass, before drawing either).
    void Upload();
    // One call each, with the program in use; culling off, depth as set.
    void DrawView() const;
    void DrawShadow() const;

    // A colour as the card shaders unpack it (components clamped to 0..1).
    static std::uint32_t Pack(const Color& color);

private:
    struct ViewVertex {
        Vector3 position;
        Vector2 texel;
        Vector3 toLight;
        Vector3 up;
        Vector4 shadowPlace;  // w: 1 when it receives shadows
        std::array<std::uint32_t, 4> colors;
        std::array<std::uint32_t, 4> emissions;
    };
    struct ShadowVertex {
        Vector3 position;
        Vector2 texel;
    };

    void GrowIndices(std::size_t cards);

    std::vector<ViewVertex> view_;
    std::vector<ShadowVertex> shadow_;
    std::uint32_t viewArray_ = 0;
    std::uint32_t viewBuffer_ = 0;
    std::uint32_t shadowArray_ = 0;
    std::uint32_t shadowBuffer_ = 0;
    std::uint32_t indexBuffer_ = 0;
    std::size_t indexCards_ = 0;  // cards the index buffer covers
};

}  // namespace engine::gl
