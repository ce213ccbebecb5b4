/*
 * Draws the scene for each camera in turn. RenderFrame surveys the figures, orders the cameras and
 * calls RenderCamera, which fills view_, gathers meshes and cards, uploads their instances in one
 * go, draws the shadow map and then the picture: opaque things, sky, transparent meshes,
 * particles. The batches, cards, view_ and upload list are scratch state that the next camera
 * overwrites. Gathering can itself draw, since a far figure may need a new atlas picture, so a
 * camera's framebuffer and viewport are set only after gathering and the shadow pass.
 */
#include "engine/render/gl/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/anim/PoseDriver.h"
#include "engine/base/Log.h"
#include "engine/content/ContentLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/CardView.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/CardBatch.h"
#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/Program.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Shaders.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Side of the shadow map in texels. The shader's texel step and the lift of card shadow lookups
// are derived from it, so they follow a change here.
constexpr int kShadowMapSize = 2048;
// Far meshes are drawn coarser while their outline moves by at most this many pixels; shadows,
// softened by their filter, may move by more.
constexpr float kDetailPixelError = 1.0f;
constexpr float kShadowDetailPixelError = 2.0f;
// Up close the flat facets themselves are part of the look: a mesh whose bounding sphere is
// larger than this on screen keeps its full detail whatever the outline.
constexpr float kFullDetailPixelRadius = 12.0f;
// A mesh whose bounding sphere is smaller than this on screen would light hardly any pixel.
constexpr float kSmallestPixelRadius = 0.5f;
// A particle as the billboard shader reads it: three RGBA32F texels (centre and size, colour,
// rotation).
constexpr int kFloatsPerBillboard = 12;
// RenderFrame looks for idle meshes on every 60th frame, so one goes between 121 and 180 frames
// after its last use.
constexpr std::int64_t kMeshIdleFrames = 120;
// Texture units: the shadow map, the drawn mesh's vertices, the camera's instances, the cards'
// pictures.
constexpr int kShadowMapUnit = 0;
constexpr int kVertexUnit = 1;
// The billboard program reads its particles from this unit as well.
constexpr int kInstanceUnit = 2;
constexpr int kCardColorUnit = 3;
constexpr int kCardNormalUnit = 4;
// Card fragments look their shadow up this many shadow-map texels in front of their own cutout.
constexpr float kCardShadowTexels = 2.0f;

Vector4 ToVector(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

Vector3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// The six planes of a view-projection matrix, each as (normal, distance) with the inside positive.
std::array<Vector4, 6> FrustumPlanes(const Matrix4x4& m) {
    // glm indexes columns, so the transpose gives rows. A point is inside when -w <= x <= w, and
    // likewise for y and z, which makes each plane the last row plus or minus another. For the
    // identity, t[3] + t[0] is (1, 0, 0, 1), meaning x >= -1.
    const Matrix4x4 t = glm::transpose(m);
    std::array<Vector4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                     t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (Vector4& plane : planes) {
        // With a normal of length 1 the plane equation yields a distance in world units, which
        // SphereInside compares with a radius.
        plane /= glm::length(Vector3(plane));
    }
    return planes;
}

// A sphere of radius 2 is dropped when its centre lies 3 behind a plane and kept at 1.5. One near
// a corner of the frustum may pass though it is outside, which costs a draw but loses nothing
// visible.
bool SphereInside(const std::array<Vector4, 6>& planes, Vector3 centre, float radius) {
    for (const Vector4& plane : planes) {
        if (glm::dot(Vector3(plane), centre) + plane.w < -radius) {
            return false;
        }
    }
    return true;
}

// For a rotation with scale (1, 2, 3) this gives 3, so a bounding radius multiplied by it still
// encloses the mesh however it is turned. Squares are compared so that one root is enough.
float LargestAxisScale(const Matrix4x4& m) {
    return std::sqrt(
        std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                  glm::dot(Vector3(m[2]), Vector3(m[2]))}));
}

bool UsesVertexColors(MaterialKind kind) {
    return (static_cast<unsigned>(kind) & 1u) != 0;
}

// The shifted hash makes the order of the values count: mixing in frame 3 and then view 5 differs
// from frame 5 and then view 3.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    return hash ^ (value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2));
}

// The picture of a figure's shape in a pose seen from a direction.
std::uint64_t PictureKey(const Impostor::Look& look, const Impostor::Pose& pose, int view) {
    // The slot colours are not mixed in here; AddCards sends them along with each card instead.
    return Mix(Mix(Mix(look.shape, pose.clip), static_cast<std::uint64_t>(pose.frame)),
               static_cast<std::uint64_t>(view));
}

// The card's axes in the space of `frame`, for directions given in that space.
Vector3 InCardAxes(const CardFrame& frame, Vector3 direction) {
    // The atlas stores normals in the card's axes, so the light and up directions have to be
    // turned into the same axes before the two can be compared.
    return {glm::dot(direction, frame.right), glm::dot(direction, frame.up),
            glm::dot(direction, frame.toViewer)};
}

// The four corners of the part of `cell` the figure covers, facing along `facing` (world axes),
// about the point of the figure the cell's centre pictures.
gl::CardBatch::Corners CardCorners(const Matrix4x4& root, float scale,
                                   const gl::ImpostorAtlas::Cell& cell, const CardFrame& pictured,
                                   const CardFrame& facing) {
    // The cell's centre is in root units along the pictured axes, so the root's matrix places it
    // in the world. The edges then run along the facing axes, which are in world space already,
    // and need the scale applied by hand.
    const Vector3 anchor =
        Vector3(root * Vector4(pictured.right * cell.center.x + pictured.up * cell.center.y, 1.0f));
    const Vector3 across = facing.right * (cell.halfSize * scale);
    const Vector3 up = facing.up * (cell.halfSize * scale);
    const Vector4& used = cell.used;
    // Left bottom, right bottom, left top, right top. With a half size of 1.2, a scale of 2 and
    // used.x at -0.5, the left edge lies 1.2 units to the left of the anchor.
    return {anchor + across * used.x + up * used.y, anchor + across * used.z + up * used.y,
            anchor + across * used.x + up * used.w, anchor + across * used.z + up * used.w};
}

}  // namespace

Renderer::Renderer()
    : meshes_(std::make_unique<gl::MeshCache>()),
      atlas_(std::make_unique<gl::ImpostorAtlas>()),
      cards_(std::make_unique<gl::CardBatch>()),
      shadowProgram_(
          std::make_unique<gl::Program>("shadow", gl::kShadowVertex.c_str(), gl::kShadowFragment)),
      cardShadowProgram_(std::make_unique<gl::Program>("card shadow", gl::kCardShadowVertex,
                                                       gl::kCardShadowFragment)),
      skyProgram_(std::make_unique<gl::Program>("sky", gl::kSkyVertex, gl::kSkyFragment)),
      billboardProgram_(
          std::make_unique<gl::Program>("billboard", gl::kBillboardVertex, gl::kBillboardFragment)),
      defaultSettings_(std::make_unique<RenderSettings>()) {
    // The sky and the billboards have no vertex attributes, but a core profile still wants a
    // vertex array bound to draw.
    glGenVertexArrays(1, &emptyVertexArray_);
    for (InstanceStore& store : instanceStores_) {
        glGenBuffers(1, &store.buffer);
        glGenTextures(1, &store.texture);
    }
    // Index 0 draws without shadows, 1 with hard ones and 2 with soft ones, as RenderCamera
    // chooses. They are compiled here, so that switching a light's shadows compiles nothing in
    // mid-frame.
    for (int shadows = 0; shadows < 3; ++shadows) {
        const auto at = static_cast<std::size_t>(shadows);
        meshPrograms_[at] = std::make_unique<gl::Program>(
            "mesh", gl::kMeshVertex.c_str(), gl::WithShadows(gl::kMeshFragment, shadows).c_str());
        cardPrograms_[at] = std::make_unique<gl::Program>(
            "card", gl::kCardVertex, gl::WithShadows(gl::kCardFragment, shadows).c_str());
    }
    // Points into meshPrograms_ without owning; RenderCamera sets it anew for each camera.
    meshProgram_ = meshPrograms_[0].get();
    // Sampler units are kept by the program, so setting them once is enough, but each program has
    // to be in use while it is set.
    for (const auto& program : meshPrograms_) {
        program->Use();
        program->Set("uVertices", kVertexUnit);
        program->Set("uInstances", kInstanceUnit);
    }
    shadowProgram_->Use();
    shadowProgram_->Set("uVertices", kVertexUnit);
    shadowProgram_->Set("uInstances", kInstanceUnit);
    for (const auto& program : cardPrograms_) {
        program->Use();
        program->Set("uCardColors", kCardColorUnit);
        program->Set("uCardNormals", kCardNormalUnit);
    }
    cardShadowProgram_->Use();
    cardShadowProgram_->Set("uCardColors", kCardColorUnit);
    billboardProgram_->Use();
    billboardProgram_->Set("uParticles", kInstanceUnit);
    glUseProgram(0);
    glGenBuffers(1, &billboardBuffer_);
    glGenTextures(1, &billboardTexture_);

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Sixteen bits hold the light's depth finer than the bias, at half the memory to fill and read.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup then returns how far the depth test passes, which linear filtering can blend
    // between neighbouring texels, rather than the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is no colour attachment, so drawing and reading colour are turned off. Both settings
    // belong to the framebuffer bound here and need no repeating.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Renderer::~Renderer() {
    // Figures left as cards would keep their bones behind with nobody to catch them up.
    for (Impostor* impostor : Impostor::allImpostors()) {
        // The same three calls a frame makes for a figure that is drawn as meshes.
        impostor->BeginFrame();
        impostor->DrawAsMeshes();
        impostor->EndFrame();
    }
    // The programs, mesh cache, atlas and targets free their GL objects after this body, as
    // members, so the context has to stay current until destruction is complete.
    glDeleteVertexArrays(1, &emptyVertexArray_);
    for (InstanceStore& store : instanceStores_) {
        glDeleteBuffers(1, &store.buffer);
        glDeleteTextures(1, &store.texture);
    }
    glDeleteBuffers(1, &billboardBuffer_);
    glDeleteTextures(1, &billboardTexture_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowTexture_);
}

void Renderer::Attach(SceneManager& scenes) {
    // The callback keeps `this`, so the renderer must stay at its address while subscribed.
    renderStage_ = scenes.Stage(FrameStage::Render).Subscribe([this] { RenderFrame(); });
}

void Renderer::SetOutput(int width, int height, std::uint32_t framebuffer) {
    // A minimised window can report a size of 0; at least 1 keeps the output from becoming empty.
    outputWidth_ = std::max(width, 1);
    outputHeight_ = std::max(height, 1);
    outputFramebuffer_ = framebuffer;
}

// The settings are looked up again only when the content library's serial changes. Without a
// library the defaults are returned and the remembered settings are left alone.
const RenderSettings& Renderer::CurrentSettings() {
    if (!ContentLibrary::HasInstance()) {
        return *defaultSettings_;
    }
    ContentLibrary& content = ContentLibrary::Instance();
    if (settings_ == nullptr || settingsLibrary_ != content.serial()) {
        settingsLibrary_ = content.serial();
        // Set before loading, so that a missing file or a failed load leaves the defaults in
        // place. As the pointer is then no longer null, a broken file is logged once per library
        // and not every frame.
        settings_ = defaultSettings_.get();
        if (std::filesystem::exists(content.root() / "settings" / "RenderSettings.json")) {
            try {
                settings_ = &content.LoadSettings<RenderSettings>();
            } catch (const std::exception& error) {
                Log::Error("render settings: {}; drawing with the defaults", error.what());
            }
        }
    }
    return *settings_;
}

void Renderer::RenderFrame() {
    // Advanced before anything else, as the atlas and the mesh cache stamp what they use with this
    // number.
    ++frame_;
    stats_ = {};
    atlas_->BeginFrame(frame_);
    const auto surveyStart = std::chrono::steady_clock::now();
    // Done once for all cameras. It calls BeginFrame on each figure, and the matching EndFrame
    // comes after the last camera, so that a figure hears what every camera made of it in between.
    SurveyFigures();
    stats_.gatherMilliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - surveyStart)
            .count();
    const RenderSettings& settings = CurrentSettings();
    std::vector<Camera*>& cameras = cameraOrder_;
    cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // Cameras drawing into textures come first, so that screen cameras can show this frame's
    // picture. A texture camera of depth 5 and screen cameras of depth 0 and -1 run as texture,
    // -1, 0. The stable sort keeps equal depths in their listed order.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool aTexture = a->targetTexture.IsValid();
        const bool bTexture = b->targetTexture.IsValid();
        return aTexture != bTexture ? aTexture : a->depth < b->depth;
    });
    for (Camera* camera : cameras) {
        if (!camera->IsDestroying()) {
            RenderCamera(*camera, settings);
        }
    }
    for (const Figure& figure : figures_) {
        figure.impostor->EndFrame();
    }
    stats_.cardPictures = atlas_->picturesThisFrame();
    // Leaves the whole output bound for whatever draws after the renderer.
    glBindFramebuffer(GL_FRAMEBUFFER, outputFramebuffer_);
    glViewport(0, 0, outputWidth_, outputHeight_);
    if (frame_ % 60 == 0) {
        meshes_->ReleaseUnused(frame_, kMeshIdleFrames);
        // Batches point at cached meshes; rebuild their index after a release.
        opaque_.clear();
        // A batch list and its index are cleared together, since the index holds positions in the
        // list. Its keys are record addresses, which a later mesh could be given again.
        opaqueIndex_.clear();
        casters_.clear();
        casterIndex_.clear();
        // Drops targets whose texture or camera is gone. The key is taken apart as RenderCamera
        // built it: index in the low 32 bits, generation in the high ones, so generation 2 and
        // index 7 make 0x0000000200000007.
        std::erase_if(targets_, [](const auto& entry) {
            const ObjectHandle handle{static_cast<std::uint32_t>(entry.first),
                                      static_cast<std::uint32_t>(entry.first >> 32)};
            return Object::Resolve(handle) == nullptr;
        });
    }
}

void Renderer::RenderCamera(Camera& camera, const RenderSettings& settings) {
    ++stats_.cameras;
    GLuint framebuffer = outputFramebuffer_;
    gl::RenderTarget* offscreen = nullptr;
    RenderTexture* texture = camera.targetTexture.Get();
    // A camera with a target texture draws at that texture's size. A screen camera that wants its
    // depth draws offscreen at the output's size and is copied over at the end. Otherwise the
    // output framebuffer is drawn to directly.
    if (texture != nullptr || camera.depthTexture) {
        // Cameras that share a texture share one target, while a screen camera has a target of its
        // own.
        const ObjectHandle owner = texture != nullptr ? texture->Handle() : camera.Handle();
        const std::uint64_t key =
            (static_cast<std::uint64_t>(owner.generation) << 32) | owner.index;
        const int width = texture != nullptr ? texture->width() : outputWidth_;
        const int height = texture != nullptr ? texture->height() : outputHeight_;
        std::unique_ptr<gl::RenderTarget>& target = targets_[key];
        if (!target) {
            target = std::make_unique<gl::RenderTarget>(width, height);
        }
        // Does nothing for a target just made; it matters when the texture or the window has
        // changed size since.
        target->Resize(width, height);
        offscreen = target.get();
        framebuffer = target->framebuffer();
        if (texture != nullptr) {
            // Set each time, because Resize may have replaced the colour texture and with it the
            // name.
            texture->nativeTexture_ = target->colorTexture();
        }
        camera.depthTextureHandle_ = camera.depthTexture ? target->depthTexture() : 0;
    }

    // Gather, SetLighting, DrawSky and DrawBillboards read the camera from view_, so it has to be
    // filled before they run.
    view_.view = camera.worldToCameraMatrix();
    view_.projection = camera.projectionMatrix();
    view_.position = camera.transform().position();
    view_.forward = camera.transform().forward();

    // The first light in the list lights the scene and casts its shadows; others are not looked
    // at.
    const Light* light = Light::allLights().empty() ? nullptr : Light::allLights().front();
    const bool castsShadows =
        light != nullptr && light->shadows != LightShadows::None && settings.shadowDistance > 0.0f;
    Matrix4x4 lightViewProjection(1.0f);
    if (castsShadows) {
        const Vector3 direction = glm::normalize(light->direction());
        // The shadow box is centred half the shadow distance ahead of the camera. A distance of 40
        // gives a reach of 20: the box is 40 wide, the light's eye stands 60 behind its centre,
        // and the depth range runs to 120, about 60 past the centre.
        const float reach = settings.shadowDistance * 0.5f;
        const Vector3 centre = view_.position + view_.forward * reach;
        // lookAt needs an up vector that is not parallel to the view direction, so a light shining
        // nearly straight down or up uses kForward.
        const Vector3 up = std::abs(direction.y) > 0.99f ? kForward : kUp;
        const Matrix4x4 lightView = glm::lookAt(centre - direction * (reach * 3.0f), centre, up);
        lightViewProjection =
            glm::ortho(-reach, reach, -reach, reach, 0.01f, reach * 6.0f) * lightView;
    }

    const auto gatherStart = std::chrono::steady_clock::now();
    // A new number for each camera: parts hidden in one camera's pass are then not taken as hidden
    // in the next.
    ++pass_;
    Gather(camera, settings, castsShadows ? &lightViewProjection : nullptr,
           light != nullptr ? glm::normalize(light->direction()) : Vector3(0.0f, -1.0f, 0.0f));
    // Fills in where each batch starts in the instance buffer, which the shadow and mesh draws
    // below depend on.
    UploadInstances();
    cards_->Upload();
    stats_.gatherMilliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gatherStart)
            .count();

    // With nothing to cast, the shadow map is not redrawn and still holds an earlier pass, so the
    // programs without shadows are chosen below.
    const bool shadows = castsShadows && (!casters_.empty() || cards_->shadowCards() > 0);
    if (shadows) {
        DrawShadowMap(lightViewProjection);
    }

    const PixelRect rect = camera.pixelRect();
    // Taking pictures and drawing the shadow map have both changed the framebuffer and the
    // viewport, so neither can be set any earlier.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(static_cast<GLint>(rect.x), static_cast<GLint>(rect.y),
               static_cast<GLsizei>(rect.width), static_cast<GLsizei>(rect.height));
    // glClear ignores the viewport; without the scissor, a camera covering half the screen would
    // wipe the other half as well.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(rect.x), static_cast<GLint>(rect.y),
              static_cast<GLsizei>(rect.width), static_cast<GLsizei>(rect.height));
    // glClear leaves depth alone while depth writes are off.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::Depth:
            // The colour is not cleared: under Skybox the sky later fills the pixels left open,
            // and under Depth the earlier picture is meant to remain.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor: {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Nothing:
            break;
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // front faces wind clockwise as seen from the front
    glActiveTexture(GL_TEXTURE0 + kShadowMapUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glDisable(GL_BLEND);
    // `shadows` implies that there is a light, so reading its mode here never meets a null
    // pointer.
    const int filter = !shadows ? 0 : light->shadows == LightShadows::Hard ? 1 : 2;
    meshProgram_ = meshPrograms_[static_cast<std::size_t>(filter)].get();
    // Far figures first and open meshes (floors) last, so that the depth test turns away most
    // of the floor's pixels before they are shaded.
    if (cards_->viewCards() > 0) {
        // Cards are small on screen: one sample shades them as a soft edge would.
        SetLighting(*cardPrograms_[static_cast<std::size_t>(std::min(filter, 1))], settings, light,
                    lightViewProjection);
        DrawCards();
    }
    // These uniforms stay with the program, so DrawTransparent uses them too, although DrawSky
    // switches programs in between.
    SetLighting(*meshProgram_, settings, light, lightViewProjection);
    DrawOpaque();
    // Last of the opaque things, so that only the pixels nothing covers pay for it.
    if (camera.clearFlags == CameraClearFlags::Skybox) {
        DrawSky(settings);
    }
    // Drawn after the sky because transparent meshes write no depth: the sky would otherwise paint
    // over them wherever nothing opaque lies behind.
    DrawTransparent();
    DrawParticles(camera.cullingMask);
    glActiveTexture(GL_TEXTURE0 + kShadowMapUnit);
    // Unbound so that the next shadow pass does not draw into a texture that is still bound for
    // reading.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    if (offscreen != nullptr && texture == nullptr) {
        // A screen camera that keeps its depth drew offscreen: show its picture.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreen->framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, outputFramebuffer_);
        const auto x0 = static_cast<GLint>(rect.x);
        const auto y0 = static_cast<GLint>(rect.y);
        const auto x1 = static_cast<GLint>(rect.x + rect.width);
        const auto y1 = static_cast<GLint>(rect.y + rect.height);
        // Source and destination are the same rectangle, so nothing is scaled. Only colour is
        // copied; the depth stays in the target for whoever reads the camera's depth texture.
        glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, outputFramebuffer_);
    }
}

// Leaves `program` in use, which DrawCards counts on, as it calls no Use itself.
void Renderer::SetLighting(gl::Program& program, const RenderSettings& settings, const Light* light,
                           const Matrix4x4& lightViewProjection) {
    program.Use();
    program.Set("uViewProjection", view_.projection * view_.view);
    program.Set("uLightViewProjection", lightViewProjection);
    program.Set("uCameraPosition", view_.position);
    // Without a light the direction is an arbitrary straight down and the colour black, which
    // leaves the ambient light.
    program.Set("uLightDirection",
                light != nullptr ? glm::normalize(light->direction()) : Vector3(0.0f, -1.0f, 0.0f));
    program.Set("uLightColor",
                light != nullptr ? Rgb(light->color) * light->intensity : Vector3(0.0f));
    program.Set("uAmbient", Rgb(settings.ambient));
    program.Set("uShadowStrength", light != nullptr ? light->shadowStrength : 0.0f);
    program.Set("uShadowTexel", Vector2(1.0f / static_cast<float>(kShadowMapSize)));
    program.Set("uFog", Vector4(settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f, 0));
    program.Set("uFogColor", Rgb(settings.fogColor));
    program.Set("uShadowMap", kShadowMapUnit);
}

// The reference is good only until the next new batch, since push_back may move the list, so
// callers add their instance at once. A mesh record at 0x1000 with a kind of value 2 gets the key
// 0x1002.
Renderer::Batch& Renderer::BatchFor(std::vector<Batch>& batches,
                                    std::unordered_map<const void*, std::size_t>& index,
                                    gl::GpuMesh* mesh, MaterialKind kind) {
    // Mesh records are at least 4-aligned, so the kind fits in the low bits of the key.
    const void* key = reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(mesh) |
                                                    static_cast<std::uintptr_t>(kind));
    // The size before the push is the position the new batch will take.
    const auto [it, added] = index.try_emplace(key, batches.size());
    if (added) {
        batches.push_back({mesh, kind, {}});
    }
    return batches[it->second];
}

void Renderer::Gather(const Camera& camera, const RenderSettings& settings,
                      const Matrix4x4* lightViewProjection, Vector3 lightDirection) {
    // Only the instances are cleared. The batches and their memory stay for the next pass, and the
    // draws skip the ones left empty.
    for (Batch& batch : opaque_) {
        batch.instances.clear();
    }
    for (Batch& batch : casters_) {
        batch.instances.clear();
    }
    transparent_.clear();
    cards_->Clear();
    Culling culling;
    culling.planes = FrustumPlanes(view_.projection * view_.view);
    // What lies outside the box the shadow map covers cannot cast into it.
    culling.lightPlanes =
        FrustumPlanes(lightViewProjection != nullptr ? *lightViewProjection : Matrix4x4(1.0f));
    culling.shadows = lightViewProjection != nullptr;
    culling.lightDirection = lightDirection;
    culling.shadowReach = settings.shadowDistance;
    // The shadow box is as wide as the shadow distance, so this is the world size of one texel: 40
    // / 2048, or about 0.02 units.
    culling.shadowTexel = settings.shadowDistance / static_cast<float>(kShadowMapSize);
    // How many pixels one world unit covers on screen one unit in front of the camera (or
    // anywhere, looking orthographically).
    culling.orthographic = view_.projection[2][3] == 0.0f;
    // A vertical field of view of 60 degrees makes projection[1][1] about 1.73, which gives some
    // 935 pixels on a view 1080 pixels high.
    culling.pixelsPerUnitAtOne = view_.projection[1][1] * 0.5f * camera.pixelRect().height;
    culling.nearClip = std::max(camera.nearClipPlane, 1e-4f);
    // Runs before the loop, which skips the parts hidden here.
    GatherFigures(camera, culling);
    const std::array<Vector4, 6>& planes = culling.planes;
    const std::array<Vector4, 6>& lightPlanes = culling.lightPlanes;
    const float shadowReach = culling.shadowReach;
    for (MeshRenderer* renderer : MeshRenderer::allRenderers()) {
        // A figure drawn as a card (or not at all) this pass takes its parts with it; asked
        // first, since most parts of a crowd go that way and their objects need not be read.
        if (const Impostor* owner = renderer->impostor();
            owner != nullptr && owner->PartsHidden(pass_)) {
            continue;
        }
        const GameObject& object = renderer->gameObject();
        if (renderer->IsDestroying() || ((camera.cullingMask >> object.layer()) & 1) == 0) {
            continue;
        }
        MeshFilter* filter = renderer->meshFilter();
        if (filter == nullptr) {
            continue;
        }
        const std::shared_ptr<Mesh>& mesh = filter->sharedMesh();
        if (!mesh || mesh->triangleCount() == 0) {
            continue;
        }
        const Matrix4x4& model = renderer->transform().localToWorldMatrix();
        const Bounds& bounds = mesh->bounds();
        const Vector3 centre = Vector3(model * Vector4(bounds.center, 1.0f));
        const float scale = LargestAxisScale(model);
        // Extents of (1, 2, 2) have a length of 3; at a scale of 2 the sphere's radius is 6.
        const float radius = glm::length(bounds.extents) * scale;
        // Pixels a unit covers at the sphere's nearest point; a camera inside it sees full detail.
        const float depth = glm::dot(centre - view_.position, view_.forward) - radius;
        const float pixelsPerUnit = culling.PixelsPerUnit(depth);
        // Applies to shadows as well: a mesh too small to see casts none either.
        if (radius * pixelsPerUnit < kSmallestPixelRadius) {
            continue;
        }
        const bool visible = SphereInside(planes, centre, radius);
        // A mesh out of view may still throw its shadow into it, so casting is tested on its own:
        // within the shadow distance, widened by the radius, and inside the light's box.
        const bool casts = lightViewProjection != nullptr && renderer->castShadows &&
                           glm::length(centre - view_.position) < shadowReach + radius &&
                           SphereInside(lightPlanes, centre, radius);
        if (!visible && !casts) {
            continue;
        }
        // The scale turns pixels per world unit into pixels per unit of the mesh. At 30 pixels a
        // unit a radius of 0.5 covers 15, more than 12, so detail stays full; at 20 it covers 10,
        // and a scale of 2 gives 40 pixels per mesh unit.
        const float meshPixelsPerUnit = radius * pixelsPerUnit > kFullDetailPixelRadius
                                            ? std::numeric_limits<float>::infinity()
                                            : pixelsPerUnit * scale;
        // The view and the shadow may pick different levels of detail, each with a GL record of
        // its own. Either can be null, when it is not needed or too large for the driver, and the
        // other is still drawn.
        gl::GpuMesh* gpu =
            visible
                ? meshes_->Get(*filter->MeshForDetail(meshPixelsPerUnit, kDetailPixelError), frame_)
                : nullptr;
        gl::GpuMesh* caster =
            casts ? meshes_->Get(*filter->MeshForDetail(meshPixelsPerUnit, kShadowDetailPixelError),
                                 frame_)
                  : nullptr;
        if (gpu == nullptr && caster == nullptr) {
            continue;
        }
        const Material& material = renderer->drawnMaterial();
        const Color& emission = material.emissionColor;
        // The last row of a model matrix is (0, 0, 0, 1), so sending rows saves a texel per
        // instance over sending four columns.
        const Matrix4x4 rows = glm::transpose(model);
        const Instance instance{
            {rows[0], rows[1], rows[2]},
            ToVector(material.color),
            {emission.r, emission.g, emission.b, renderer->receiveShadows ? 1.0f : 0.0f}};
        // Transparent meshes cast no shadow. Every caster is filed under one kind, as the shadow
        // pass sets no colour options, so the same mesh in different materials shares a batch.
        if (caster != nullptr && !material.transparent) {
            BatchFor(casters_, casterIndex_, caster, MaterialKind::Opaque)
                .instances.push_back(instance);
            ++stats_.shadowCasters;
        }
        if (gpu == nullptr) {
            continue;
        }
        ++stats_.instances;
        // These are kept as single items with their distance along the view, for the order of
        // blending matters more than large batches.
        if (material.transparent) {
            transparent_.push_back(
                {glm::dot(centre - view_.position, view_.forward), gpu, material.kind(), instance});
        } else {
            BatchFor(opaque_, opaqueIndex_, gpu, material.kind()).instances.push_back(instance);
        }
    }
}

void Renderer::SurveyFigures() {
    figures_.clear();
    for (Impostor* impostor : Impostor::allImpostors()) {
        if (impostor->IsDestroying()) {
            continue;
        }
        impostor->BeginFrame();
        Figure figure;
        figure.impostor = impostor;
        // A figure that does not describe itself gets no pose, which GatherFigures takes to mean
        // that it has to be drawn as meshes. It is still listed, so that it gets its EndFrame.
        if (impostor->Describe(figure.look)) {
            figure.pose = impostor->CurrentPose();
        }
        figures_.push_back(figure);
    }
}

// Decides for each figure and camera between nothing, cards and meshes. HideParts makes the loop
// in Gather pass over the figure's parts; DrawAsMeshes leaves them to it.
void Renderer::GatherFigures(const Camera& camera, const Culling& culling) {
    const auto layers = static_cast<std::uint32_t>(camera.cullingMask);
    const float largestCard = static_cast<float>(gl::ImpostorAtlas::kCellPixels);
    for (Figure& figure : figures_) {
        Impostor& impostor = *figure.impostor;
        if (!figure.pose) {
            impostor.DrawAsMeshes();
            continue;
        }
        const Matrix4x4& root = impostor.transform().localToWorldMatrix();
        const Impostor::Reach& reach = impostor.localReach();
        const Vector3 centre = Vector3(root * Vector4(reach.center, 1.0f));
        const float scale = LargestAxisScale(root);
        const float radius = reach.radius * scale;
        const float pixelsPerUnit =
            culling.PixelsPerUnit(glm::dot(centre - view_.position, view_.forward) - radius);
        const bool visible = SphereInside(culling.planes, centre, radius);
        const bool casts = culling.shadows && figure.look.castShadows &&
                           glm::length(centre - view_.position) < culling.shadowReach + radius &&
                           SphereInside(culling.lightPlanes, centre, radius);
        // Also hides a figure that this camera cannot see and whose shadow would not reach the
        // map, which saves testing its parts one by one.
        if ((figure.look.layers & layers) == 0 || radius * pixelsPerUnit < kSmallestPixelRadius ||
            (!visible && !casts)) {
            impostor.HideParts(pass_);
            continue;
        }
        // Never more than a cell's 64 pixels, beyond which the picture would be stretched on
        // screen.
        const float cardPixels = std::min(impostor.cardPixels, largestCard);
        // A span of 2 at a scale of 1 and 20 pixels a unit covers 40 pixels, small enough for a
        // limit of 64. The size is tested first, so that near figures use up none of the frame's
        // pictures.
        if (reach.span * scale * pixelsPerUnit < cardPixels &&
            AddCards(figure, culling, centre, visible, casts)) {
            impostor.HideParts(pass_);
        } else {
            impostor.DrawAsMeshes();
        }
    }
}

bool Renderer::AddCards(Figure& figure, const Culling& culling, Vector3 centre, bool visible,
                        bool casts) {
    const Transform& root = figure.impostor->transform();
    const Quaternion rotation = root.rotation();
    // Pictures are filed by direction in the figure's own space, so a figure that turns on the
    // spot goes through its views just as if the camera had walked round it.
    const Quaternion toRoot = glm::inverse(rotation);
    const Vector3 up = rotation * kUp;
    const Vector3 forward = rotation * kForward;
    // An orthographic camera sees every figure along one direction; a perspective one looks at
    // each from its own angle.
    const Vector3 toViewer = culling.orthographic ? -view_.forward : view_.position - centre;
    const Vector3 toLight = -culling.lightDirection;
    const CardView viewPicture = NearestCardView(toRoot * toViewer);
    const CardView lightPicture = NearestCardView(toRoot * toLight);
    // Shared by both requests below, so that the figure is posed at most once even when the view
    // and the light each need a new picture.
    bool partsReady = false;
    const gl::ImpostorAtlas::Cell* viewCell =
        visible ? PictureOf(figure, viewPicture, partsReady) : nullptr;
    // The view's cell is marked as used this frame, so taking this second picture cannot take it
    // over.
    const gl::ImpostorAtlas::Cell* lightCell =
        casts ? PictureOf(figure, lightPicture, partsReady) : nullptr;
    if (partsReady) {
        // Taking the pictures moved the bones; show what plays again if anyone watches them.
        if (PoseDriver* driver = figure.impostor->poseDriver(); driver && driver->poseWatched()) {
            driver->PoseNow();
        }
    }
    // Checked before any card is added, so falling back to meshes leaves no stray card behind. A
    // picture that was taken stays in the atlas for later.
    if ((visible && viewCell == nullptr) || (casts && lightCell == nullptr)) {
        return false;
    }

    const Matrix4x4& model = root.localToWorldMatrix();
    const float scale = LargestAxisScale(model);
    // Stands in for the shadow cutout's anchor when the figure casts none.
    Vector3 lightAnchor = centre;
    if (casts) {
        const gl::CardBatch::Corners cutout =
            CardCorners(model, scale, *lightCell, lightPicture.frame,
                        FacingFrame(toLight, up, forward, lightPicture));
        // The same point about which CardCorners places the cutout, so the lookups below land on
        // the plane of that cutout.
        lightAnchor = Vector3(model * Vector4(lightPicture.frame.right * lightCell->center.x +
                                                  lightPicture.frame.up * lightCell->center.y,
                                              1.0f));
        cards_->AddShadowCard(cutout, atlas_->TextureRect(*lightCell));
        ++stats_.shadowCards;
    }
    if (!visible) {
        return true;
    }
    const CardFrame facing = FacingFrame(toViewer, up, forward, viewPicture);
    const gl::CardBatch::Corners corners =
        CardCorners(model, scale, *viewCell, viewPicture.frame, facing);
    // Shadows are looked up on the plane of the figure's own cutout, a little towards the light,
    // so that the figure does not shade itself and its neighbours still do.
    const Vector3 light = culling.lightDirection;
    const float lift = kCardShadowTexels * culling.shadowTexel;
    gl::CardBatch::Corners shadowPlaces;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Moves the corner along the light onto the cutout's plane, then back by the lift. With
        // light (0, -1, 0), the anchor at height 1, a corner at 3 and a lift of 0.05, the lookup
        // is made at height 1.05.
        shadowPlaces[i] = corners[i] - light * (glm::dot(corners[i] - lightAnchor, light) + lift);
    }
    gl::CardBatch::Look look;
    look.toLight = InCardAxes(facing, toLight);
    look.up = InCardAxes(facing, kUp);
    look.receivesShadows = figure.look.receiveShadows;
    // The picture's alpha holds a slot number and not a colour, so figures of different colours
    // can share a picture and each card brings its own table.
    for (int slot = 0; slot < figure.look.colorCount; ++slot) {
        const auto at = static_cast<std::size_t>(slot);
        look.colors[at] = gl::CardBatch::Pack(figure.look.colors[at]);
        look.emissions[at] = gl::CardBatch::Pack(figure.look.emissions[at]);
    }
    cards_->AddViewCard(corners, shadowPlaces, atlas_->TextureRect(*viewCell), look);
    ++stats_.cards;
    return true;
}

// Tries the cheap steps first: an existing picture costs no allowance, and the allowance is
// checked before the bones are moved. Needs figure.pose to be set, which GatherFigures has made
// sure of.
const gl::ImpostorAtlas::Cell* Renderer::PictureOf(Figure& figure, const CardView& view,
                                                   bool& partsReady) {
    const std::uint64_t key = PictureKey(figure.look, *figure.pose, view.index);
    if (const gl::ImpostorAtlas::Cell* cell = atlas_->Find(key)) {
        return cell;
    }
    if (!atlas_->CanTakePicture()) {
        return nullptr;
    }
    // A second picture of the same figure reuses pictureParts_, which holds until PoseForPicture
    // runs again.
    if (!partsReady) {
        PoseForPicture(figure);
        partsReady = true;
    }
    return atlas_->TakePicture(key, pictureParts_, view.frame);
}

void Renderer::PoseForPicture(Figure& figure) {
    Impostor& impostor = *figure.impostor;
    if (PoseDriver* driver = impostor.poseDriver()) {
        // Comes before any part's matrix is read, so that the parts are placed by the pictured
        // pose and not by what was last playing.
        driver->ShowClipPose(figure.pose->slot, figure.pose->time);
    }
    const Matrix4x4 rootFromWorld = impostor.transform().worldToLocalMatrix();
    const std::span<MeshRenderer* const> parts = impostor.parts();
    const std::span<const std::int8_t> slots = impostor.partSlots();
    pictureParts_.clear();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // A part with a negative slot is left out of the picture.
        if (slots[i] < 0) {
            continue;
        }
        MeshRenderer& part = *parts[i];
        const Mesh& mesh = *part.meshFilter()->sharedMesh();
        gl::GpuMesh* gpu = meshes_->Get(mesh, frame_);
        if (gpu == nullptr) {
            continue;
        }
        // A freshly uploaded mesh has no triangles in its element buffer until Reserve is called,
        // and DrawInstances, which usually does so, is not used for pictures.
        meshes_->Reserve(*gpu, 1);
        // Placing parts relative to the root takes the figure's position and heading out of the
        // picture, so one picture can serve figures standing elsewhere.
        pictureParts_.push_back({gpu, rootFromWorld * part.transform().localToWorldMatrix(),
                                 mesh.bounds(), slots[i],
                                 UsesVertexColors(part.drawnMaterial().kind())});
    }
}

void Renderer::UploadInstances() {
    // Shadow casters, then opaque batches, then transparent items back to front, all at once.
    upload_.clear();
    for (std::vector<Batch>* batches : {&casters_, &opaque_}) {
        for (Batch& batch : *batches) {
            // Casters of 3 and 2 instances followed by an opaque batch of 4 start at 0, 3 and 5,
            // and the transparent items start at 9.
            batch.first = upload_.size();
            upload_.insert(upload_.end(), batch.instances.begin(), batch.instances.end());
        }
    }
    // Sorted before copying, because DrawTransparent finds an item's instance by its place in this
    // list.
    std::stable_sort(
        transparent_.begin(), transparent_.end(),
        [](const TransparentItem& a, const TransparentItem& b) { return a.distance > b.distance; });
    transparentFirst_ = upload_.size();
    for (const TransparentItem& item : transparent_) {
        upload_.push_back(item.instance);
    }
    if (upload_.empty()) {
        return;
    }
    // Moves on to another buffer for each upload, so that writing need not wait for draws that may
    // still be reading the last one.
    instanceStore_ = (instanceStore_ + 1) % instanceStores_.size();
    InstanceStore& store = instanceStores_[instanceStore_];
    glBindBuffer(GL_TEXTURE_BUFFER, store.buffer);
    if (upload_.size() > store.capacity) {
        // Grown with room to spare, and otherwise kept: a new store each frame costs more than
        // the copy.
        store.capacity = std::max(upload_.size(), store.capacity * 2);
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(store.capacity * sizeof(Instance)),
                     nullptr, GL_STREAM_DRAW);
        glBindTexture(GL_TEXTURE_BUFFER, store.texture);
        glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, store.buffer);
        glBindTexture(GL_TEXTURE_BUFFER, 0);
    }
    glBufferSubData(GL_TEXTURE_BUFFER, 0,
                    static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data());
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
}

// `program` has to be in use already, as the uniforms set here go to the current program. `first`
// is a position in the list UploadInstances built.
void Renderer::DrawInstances(gl::GpuMesh& mesh, std::size_t first, std::size_t count,
                             gl::Program& program, std::int64_t& triangles) {
    glActiveTexture(GL_TEXTURE0 + kVertexUnit);
    glBindTexture(GL_TEXTURE_BUFFER, mesh.vertexTexture);
    glActiveTexture(GL_TEXTURE0 + kInstanceUnit);
    glBindTexture(GL_TEXTURE_BUFFER, instanceStores_[instanceStore_].texture);
    // The copies in the element buffer are offset by this count, so with 24 vertices id 53 is
    // vertex 5 of copy 2.
    program.Set("uVertexCount", mesh.vertexCount);
    // Comes before the vertex array is bound, since Reserve unbinds it when it rebuilds the
    // buffer.
    const std::size_t perDraw = static_cast<std::size_t>(
        meshes_->Reserve(mesh, static_cast<std::int32_t>(std::min<std::size_t>(
                                   count, std::numeric_limits<std::int32_t>::max()))));
    glBindVertexArray(mesh.vertexArray);
    // 250 instances at 100 a draw go out as 100, 100 and 50, with uFirstInstance at first, first +
    // 100 and first + 200. Vertex ids start again with each call, which is why the uniform has to
    // move.
    for (std::size_t done = 0; done < count; done += perDraw) {
        const std::size_t copies = std::min(perDraw, count - done);
        program.Set("uFirstInstance", static_cast<int>(first + done));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(copies) * mesh.indexCount,
                       GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    }
    triangles += static_cast<std::int64_t>(count) * (mesh.indexCount / 3);
    glBindVertexArray(0);
}

void Renderer::DrawOpaque() {
    meshProgram_->Use();
    // Two passes over the same batches: closed meshes first, then the open ones.
    for (const bool closed : {true, false}) {
        for (const Batch& batch : opaque_) {
            if (batch.instances.empty() || batch.mesh->closed != closed) {
                continue;
            }
            meshProgram_->Set("uVertexColors", UsesVertexColors(batch.kind) ? 1 : 0);
            // Meshes without normals carry zeros in their place, so the shader must be told not to
            // read them.
            meshProgram_->Set("uFlatNormals", batch.mesh->hasNormals ? 0 : 1);
            DrawInstances(*batch.mesh, batch.first, batch.instances.size(), *meshProgram_,
                          stats_.triangles);
        }
    }
}

void Renderer::DrawShadowMap(const Matrix4x4& lightViewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Pushes the stored depths a little away from the light, so that rounding does not make lit
    // surfaces shade themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    if (cards_->shadowCards() > 0) {
        // A card is a single flat sheet and has to cast whichever side faces the light.
        glDisable(GL_CULL_FACE);
        cardShadowProgram_->Use();
        cardShadowProgram_->Set("uLightViewProjection", lightViewProjection);
        glActiveTexture(GL_TEXTURE0 + kCardColorUnit);
        // The alpha of the colour picture is 0 where nothing was drawn, which gives the shadow the
        // figure's outline rather than a square.
        glBindTexture(GL_TEXTURE_2D, atlas_->colorTexture());
        cards_->DrawShadow();
        stats_.shadowTriangles += static_cast<std::int64_t>(cards_->shadowCards()) * 2;
        ++stats_.drawCalls;
    }
    shadowProgram_->Use();
    shadowProgram_->Set("uLightViewProjection", lightViewProjection);
    for (const Batch& batch : casters_) {
        if (batch.instances.empty()) {
            continue;
        }
        // Open meshes (planes) cast from both sides. A closed one's faces turned away from the
        // light lie behind its lit ones, so skipping them leaves the same depths for half the work.
        if (batch.mesh->closed) {
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
        DrawInstances(*batch.mesh, batch.first, batch.instances.size(), *shadowProgram_,
                      stats_.shadowTriangles);
    }
    // Leaves culling off and the shadow framebuffer bound; RenderCamera sets both again before it
    // draws the picture.
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::DrawCards() {
    // Cards face the camera; their pictures hold the depth order within a figure.
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0 + kCardColorUnit);
    glBindTexture(GL_TEXTURE_2D, atlas_->colorTexture());
    glActiveTexture(GL_TEXTURE0 + kCardNormalUnit);
    glBindTexture(GL_TEXTURE_2D, atlas_->normalTexture());
    cards_->DrawView();
    stats_.triangles += static_cast<std::int64_t>(cards_->viewCards()) * 2;
    ++stats_.drawCalls;
    // Turned back on for DrawOpaque, which does not set culling itself.
    glEnable(GL_CULL_FACE);
}

void Renderer::DrawSky(const RenderSettings& settings) {
    // At the far plane, behind everything drawn: only where the depth is still clear.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    skyProgram_->Use();
    skyProgram_->Set("uInverseViewProjection", glm::inverse(view_.projection * view_.view));
    skyProgram_->Set("uTop", Rgb(settings.skyTop));
    skyProgram_->Set("uHorizon", Rgb(settings.skyHorizon));
    skyProgram_->Set("uBottom", Rgb(settings.skyBottom));
    // No vertex data is bound: the shader has only the ids 0 to 2 to place its triangle from.
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void Renderer::DrawTransparent() {
    if (transparent_.empty()) {
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent meshes are still tested against the opaque depth, but write none, so that one
    // does not cut away another drawn after it.
    glDepthMask(GL_FALSE);
    meshProgram_->Use();
    // Neighbours in the sorted order that share mesh and kind go in one call.
    std::size_t first = 0;
    while (first < transparent_.size()) {
        std::size_t end = first + 1;
        // Only direct neighbours are joined: the order A, A, B, A takes three calls, since drawing
        // the last A with the first two would blend it before B.
        while (end < transparent_.size() && transparent_[end].mesh == transparent_[first].mesh &&
               transparent_[end].kind == transparent_[first].kind) {
            ++end;
        }
        gl::GpuMesh& mesh = *transparent_[first].mesh;
        meshProgram_->Set("uVertexColors", UsesVertexColors(transparent_[first].kind) ? 1 : 0);
        meshProgram_->Set("uFlatNormals", mesh.hasNormals ? 0 : 1);
        DrawInstances(mesh, transparentFirst_ + first, end - first, *meshProgram_,
                      stats_.triangles);
        first = end;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::DrawParticles(int cullingMask) {
    // Every system in two calls: the blended particles sorted back to front all together (so
    // that systems in front of one another blend right), the added ones in any order.
    blendedParticles_.clear();
    addedParticles_.clear();
    for (ParticleSystem* system : ParticleSystem::allSystems()) {
        if (system->particleCount() > 0 && !system->IsDestroying() &&
            ((cullingMask >> system->gameObject().layer()) & 1) != 0) {
            const std::span<const ParticleVertex> particles = system->RenderParticles();
            std::vector<ParticleVertex>& list =
                system->additive() ? addedParticles_ : blendedParticles_;
            // Copied straight away, so that the particles of several systems lie in one list and
            // can be sorted together.
            list.insert(list.end(), particles.begin(), particles.end());
        }
    }
    DrawBillboards(blendedParticles_, false);
    DrawBillboards(addedParticles_, true);
}

void Renderer::DrawBillboards(std::span<const ParticleVertex> particles, bool additive) {
    if (particles.empty()) {
        return;
    }
    // Pointers are sorted rather than whole records, so `particles` must not change until the data
    // below is built.
    std::vector<const ParticleVertex*>& order = billboardOrder_;
    order.clear();
    for (const ParticleVertex& particle : particles) {
        order.push_back(&particle);
    }
    // Added light comes to the same sum in any order, so only blended particles are sorted.
    if (!additive) {
        const Vector3 eye = view_.position;
        const Vector3 forward = view_.forward;
        std::stable_sort(order.begin(), order.end(), [&](const auto* a, const auto* b) {
            return glm::dot(a->position - eye, forward) > glm::dot(b->position - eye, forward);
        });
    }
    billboardData_.clear();
    billboardData_.reserve(order.size() * kFloatsPerBillboard);
    for (const ParticleVertex* p : order) {
        // Twelve floats make three texels, so particle n starts at texel 3n; the three zeros fill
        // up the last one.
        billboardData_.insert(
            billboardData_.end(),
            {p->position.x, p->position.y, p->position.z, p->size, p->color.r, p->color.g,
             p->color.b, p->color.a, p->rotationDegrees, 0.0f, 0.0f, 0.0f});
    }
    glBindBuffer(GL_TEXTURE_BUFFER, billboardBuffer_);
    // Gives the buffer new storage each time, so the added particles do not disturb the blended
    // ones just drawn from it.
    glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(billboardData_.size() * sizeof(float)),
                 billboardData_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0 + kInstanceUnit);
    glBindTexture(GL_TEXTURE_BUFFER, billboardTexture_);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, billboardBuffer_);
    billboardProgram_->Use();
    billboardProgram_->Set("uViewProjection", view_.projection * view_.view);
    // The upper rows of a view matrix are the camera's axes in world space: row 0 points right and
    // row 1 up. glm indexes by column first, so a row is read across three columns.
    billboardProgram_->Set("uCameraRight",
                           Vector3(view_.view[0][0], view_.view[1][0], view_.view[2][0]));
    billboardProgram_->Set("uCameraUp",
                           Vector3(view_.view[0][1], view_.view[1][1], view_.view[2][1]));
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by opaque things but write no depth, so they do not hide each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // With an alpha of 0.25, a blended particle keeps 0.75 of what lies behind it, while an added
    // one keeps all of it.
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    // Six vertices a particle in one plain call: software GL pays for every instance of an
    // instanced one.
    glBindVertexArray(emptyVertexArray_);
    // Two triangles a particle: vertices 12 to 17 belong to particle 2.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(order.size() * 6));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
    stats_.particles += static_cast<int>(order.size());
}

}  // namespace engine
