// Draws every enabled camera's view of the live scene each frame, in the Render stage of the
// SceneManager: the shadow map of the first light, opaque meshes in instanced batches (one draw
// call per mesh and material kind, whatever the colours), far figures as cards, the sky gradient
// where nothing was drawn, transparent meshes back to front, then particles as soft round
// billboards. Primitives small on screen are drawn as coarser makes of themselves, meshes under a
// pixel not at all, and figures with an Impostor that are small on screen as one card each, from
// pictures the renderer takes of them when first needed (ImpostorAtlas). Each batch is one plain
// draw call whose vertex ids pick the instance; instance data goes to the GL once per camera.
// Cameras with a target texture draw first, then screen cameras from the lowest depth up. The
// Application owns the renderer in windowed and screenshot runs; it needs the GL context current
// for its whole life.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/Impostor.h"
#include "engine/render/Material.h"
#include "engine/render/gl/ImpostorAtlas.h"
#include "engine/render/particles/ParticleVertex.h"
#include "engine/scene/Event.h"

namespace engine {

class Camera;
class Light;
class RenderSettings;
class SceneManager;

namespace gl {
class CardBatch;
class MeshCache;
class Program;
class RenderTarget;
struct GpuMesh;
}  // namespace gl

// What the last frame cost.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int instances = 0;  // mesh instances drawn, over all cameras (shadow pass not counted)
    int shadowCasters = 0;
    int cards = 0;         // figures drawn as cards, over all cameras
    int shadowCards = 0;   // their cutouts in the shadow map
    int cardPictures = 0;  // pictures of figures taken this frame
    int particles = 0;
    std::int64_t triangles = 0;        // submitted for the cameras' views, culled faces included
    std::int64_t shadowTriangles = 0;  // submitted for the shadow map
    double gatherMilliseconds = 0.0;   // CPU time describing figures, collecting, culling and
                                       // packing instances and cards
};

class Renderer {
public:
    // Compiles the programs; throws std::runtime_error when the driver cannot.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws each frame in the scene manager's Render stage until the renderer dies.
    void Attach(SceneManager& scenes);
    // Where screen cameras draw: the framebuffer (0 is the window's) and its size in pixels.
    void SetOutput(int width, int height, std::uint32_t framebuffer = 0);

    // Draws all cameras now.
    void RenderFrame();
    // Camera-facing soft round quads in one call, in the view of the camera being drawn (or the
    // last one drawn); alpha-blended ones are sorted back to front first. An empty span draws
    // nothing.
    void DrawBillboards(std::span<const ParticleVertex> particles, bool additive);

    const RenderStats& lastFrameStats() const { return stats_; }

private:
    // As the shaders read it: five RGBA32F texels.
    struct Instance {
        std::array<Vector4, 3> modelRows;  // the model matrix without its last row (0, 0, 0, 1)
        Vector4 color;
        Vector4 emission;  // alpha: 1 when the renderer receives shadows
    };
    static_assert(sizeof(Instance) == 5 * sizeof(Vector4));
    struct Batch {
        gl::GpuMesh* mesh = nullptr;
        MaterialKind kind = MaterialKind::Opaque;
        std::vector<Instance> instances;
        std::size_t first = 0;  // where its instances start in the uploaded ones
    };
    // Instance data of one camera; cameras take turns over a few of them, so that writing one
    // never waits for the GL to finish drawing from the one before.
    struct InstanceStore {
        std::uint32_t buffer = 0;
        std::uint32_t texture = 0;
        std::size_t capacity = 0;  // instances the buffer holds
    };
    struct TransparentItem {
        float distance;
        gl::GpuMesh* mesh;
        MaterialKind kind;
        Instance instance;
    };
    struct View {
        Matrix4x4 view{1.0f};
        Matrix4x4 projection{1.0f};
        Vector3 position{0.0f};
        Vector3 forward{0.0f, 0.0f, 1.0f};
    };
    // What decides, for one camera pass, what is drawn and how finely.
    struct Culling {
        std::array<Vector4, 6> planes;
        std::array<Vector4, 6> lightPlanes;  // the box the shadow map covers
        bool shadows = false;                // casters are wanted
        Vector3 lightDirection{0.0f, -1.0f, 0.0f};
        float shadowReach = 0.0f;
        float shadowTexel = 0.0f;  // world units one texel of the shadow map covers
        bool orthographic = false;
        float pixelsPerUnitAtOne = 1.0f;
        float nearClip = 1e-4f;
        // Pixels one world unit covers on screen at `depth` in front of the camera.
        float PixelsPerUnit(float depth) const {
            return orthographic ? pixelsPerUnitAtOne
                                : pixelsPerUnitAtOne / std::max(depth, nearClip);
        }
    };
    // A figure with an Impostor as it is this frame.
    struct Figure {
        Impostor* impostor = nullptr;
        Impostor::Look look;
        std::optional<Impostor::Pose> pose;  // none: only its meshes can show it now
    };

    void RenderCamera(Camera& camera, const RenderSettings& settings);
    // Casters only with a light matrix, and only those inside its box.
    void Gather(const Camera& camera, const RenderSettings& settings,
                const Matrix4x4* lightViewProjection, Vector3 lightDirection);
    void SurveyFigures();
    // Cards for the figures small on screen; the others are left to their meshes.
    void GatherFigures(const Camera& camera, const Culling& culling);
    // False when a picture the cards need cannot be had this frame.
    bool AddCards(Figure& figure, const Culling& culling, Vector3 centre, bool visible, bool casts);
    const gl::ImpostorAtlas::Cell* PictureOf(Figure& figure, const CardView& view,
                                             bool& partsReady);
    void PoseForPicture(Figure& figure);
    void SetLighting(gl::Program& program, const RenderSettings& settings, const Light* light,
                     const Matrix4x4& lightViewProjection);
    void DrawShadowMap(const Matrix4x4& lightViewProjection);
    void DrawCards();
    void DrawSky(const RenderSettings& settings);
    void UploadInstances();
    void DrawInstances(gl::GpuMesh& mesh, std::size_t first, std::size_t count,
                       gl::Program& program, std::int64_t& triangles);
    void DrawOpaque();
    void DrawTransparent();
    void DrawParticles(int cullingMask);
    Batch& BatchFor(std::vector<Batch>& batches,
                    std::unordered_map<const void*, std::size_t>& index, gl::GpuMesh* mesh,
                    MaterialKind kind);
    const RenderSettings& CurrentSettings();

    std::unique_ptr<gl::MeshCache> meshes_;
    std::unique_ptr<gl::ImpostorAtlas> atlas_;
    std::unique_ptr<gl::CardBatch> cards_;
    // Per shadow filter (none, one sample, soft), built apart: software GL pays for both sides of
    // a branch.
    std::array<std::unique_ptr<gl::Program>, 3> meshPrograms_;
    std::array<std::unique_ptr<gl::Program>, 3> cardPrograms_;
    gl::Program* meshProgram_ = nullptr;  // the current camera's
    std::unique_ptr<gl::Program> shadowProgram_;
    std::unique_ptr<gl::Program> cardShadowProgram_;
    std::unique_ptr<gl::Program> skyProgram_;
    std::unique_ptr<gl::Program> billboardProgram_;
    std::unique_ptr<RenderSettings> defaultSettings_;
    std::uint64_t settingsLibrary_ = 0;
    const RenderSettings* settings_ = nullptr;

    std::uint32_t emptyVertexArray_ = 0;
    std::array<InstanceStore, 3> instanceStores_;
    std::size_t instanceStore_ = 0;  // the one the current camera uses
    std::uint32_t billboardBuffer_ = 0;
    std::uint32_t billboardTexture_ = 0;
    std::uint32_t shadowFramebuffer_ = 0;
    std::uint32_t shadowTexture_ = 0;

    std::vector<Batch> opaque_;
    std::unordered_map<const void*, std::size_t> opaqueIndex_;
    std::vector<Batch> casters_;
    std::unordered_map<const void*, std::size_t> casterIndex_;
    std::vector<TransparentItem> transparent_;
    std::vector<Instance> upload_;
    std::size_t transparentFirst_ = 0;  // where the sorted transparent instances start in upload_
    // Kept from frame to frame, so that a frame allocates nothing once they are grown.
    std::vector<Camera*> cameraOrder_;
    std::vector<const ParticleVertex*> billboardOrder_;
    std::vector<float> billboardData_;
    std::vector<ParticleVertex> blendedParticles_;
    std::vector<ParticleVertex> addedParticles_;
    std::vector<Figure> figures_;
    std::vector<gl::ImpostorAtlas::Part> pictureParts_;

    // Offscreen images, by the handle of the render texture or camera they belong to.
    std::unordered_map<std::uint64_t, std::unique_ptr<gl::RenderTarget>> targets_;

    int outputWidth_ = 1;
    int outputHeight_ = 1;
    std::uint32_t outputFramebuffer_ = 0;
    View view_;
    std::int64_t frame_ = 0;
    std::uint32_t pass_ = 0;  // counts camera passes; figures remember the one that hid them
    RenderStats stats_;
    Subscription renderStage_;
};

}  // namespace engine
