/*
 * Sets up the folder and engine that the rock tests run on. The WriteLibrary overloads and
 * WriteRockLibrary form a chain: a count and seed become meshes, the meshes are encoded to bytes,
 * and the bytes go to the file.
 */
#include "RockLibraryContent.h"

#include <fstream>

#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "rocks/RockShapes.h"
#include "rocks/RockTypes.h"

namespace RockTools::Testing {

namespace {

void RegisterTypes(engine::TypeRegistry& types) {
    engine::RegisterRenderTypes(types);
    engine::RegisterPhysicsTypes(types);
    RegisterRockTypes(types);
}

}  // namespace

// directory_ is declared before engine_, so the folder exists when the engine is built and is
// removed only after the engine is gone.
RockLibraryContent::RockLibraryContent()
    : engine_(std::make_unique<engine::testing::TestEngine>(directory_.path(), RegisterTypes)) {
    engine_->LoadText(R"({"objects": []})");
}

RockLibraryContent::~RockLibraryContent() = default;

void RockLibraryContent::WriteLibrary(std::span<const std::uint8_t> bytes) const {
    std::filesystem::create_directories(directory_.path() / "Resources");
    // Opening truncates, so a later write replaces the earlier library. Binary mode keeps newline
    // bytes from being translated.
    std::ofstream out(directory_.path() / "Resources" / "RockBinary.bytes", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void RockLibraryContent::WriteLibrary(std::span<const engine::nrbf::SerializedMesh> meshes) const {
    WriteLibrary(engine::nrbf::Encode(meshes));
}

void RockLibraryContent::WriteRockLibrary(int count, std::uint32_t seed) const {
    WriteLibrary(MakeRockLibraryMeshes(count, seed));
}

}  // namespace RockTools::Testing
