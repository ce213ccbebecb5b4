// `preview rock.obj -o rock.png`: a picture of a mesh drawn by the engine's renderer, lit and
// flat-shaded over a neutral background, the camera framing its bounds. Runs the engine's
// screenshot mode, so it needs no display (SDL's offscreen driver stands in).
#include <fmt/format.h>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "CameraFraming.h"
#include "Command.h"
#include "ObjFile.h"
#include "Workspace.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"

namespace rocktool {
namespace {

struct PreviewOptions {
    std::string input;
    std::string output;
    int width = 800;
    int height = 600;
    float yaw = OrbitView{}.yaw;
    float pitch = OrbitView{}.pitch;
};

// Meshes without colours are drawn in a stone grey instead of plain white.
constexpr engine::Color kStoneGrey{0.62f, 0.6f, 0.57f, 1.0f};

void ShowMesh(std::shared_ptr<engine::Mesh> mesh, const OrbitView& view) {
    engine::Scene* scene = engine::SceneManager::Instance().activeScene();
    engine::Camera* camera = engine::Camera::main();
    if (scene == nullptr || camera == nullptr) {
        throw std::logic_error("the stage has no scene or no main camera");
    }
    engine::GameObject& rock = scene->CreateGameObject("Rock");
    rock.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
    engine::Material& material = rock.AddComponent<engine::MeshRenderer>().material();
    material.useVertexColors = mesh->HasColors();
    material.color = mesh->HasColors() ? engine::Color{1, 1, 1, 1} : kStoneGrey;
    FramePoints(*camera, mesh->vertices(), view);
}

void Preview(const PreviewOptions& options) {
    auto mesh = std::make_shared<engine::Mesh>(ReadObjFile(options.input));
    if (mesh->triangleCount() == 0) {
        throw std::runtime_error(fmt::format("{} has no faces", options.input));
    }
    // Flat faces whatever normals the file gave.
    mesh->RecalculateFlatNormals();
    std::cout << fmt::format("drawing {} ({} triangles) at {}x{}\n", options.input,
                             mesh->triangleCount(), options.width, options.height);

    const Workspace workspace({});
    engine::ApplicationDesc desc = workspace.ApplicationDescFor(engine::RunMode::Screenshot);
    desc.screenshot = {options.output, options.width, options.height};
    // The second frame has the shadow map of the first.
    desc.frames = 2;
    engine::Application application(std::move(desc));
    const OrbitView view{options.yaw, options.pitch, 1.0f};
    application.scenes().AddAfterFirstSceneLoadHook([mesh, view] { ShowMesh(mesh, view); });
    if (application.Run() != 0) {
        throw std::runtime_error(
            fmt::format("could not draw {} (see the lines above)", options.output));
    }
}

}  // namespace

Command AddPreviewCommand(CLI::App& cli) {
    CLI::App* app = cli.add_subcommand(
        "preview",
        "Draws a picture of an OBJ mesh with the game's renderer (lit, flat-shaded, "
        "neutral background) and writes it as a PNG. Needs no display.");
    auto options = std::make_shared<PreviewOptions>();
    app->add_option("OBJ", options->input, "the mesh to draw")->required();
    app->add_option("-o,--output", options->output, "the PNG file to write")->required();
    app->add_option("--width", options->width, "picture width in pixels")
        ->check(CLI::Range(16, 8192))
        ->capture_default_str();
    app->add_option("--height", options->height, "picture height in pixels")
        ->check(CLI::Range(16, 8192))
        ->capture_default_str();
    app->add_option("--yaw", options->yaw, "camera turn about the up axis, in degrees")
        ->capture_default_str();
    app->add_option("--pitch", options->pitch, "camera angle down from the horizon, in degrees")
        ->check(CLI::Range(-89.0f, 89.0f))
        ->capture_default_str();
    return {app, [options] { Preview(*options); }};
}

}  // namespace rocktool
