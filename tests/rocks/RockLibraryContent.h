// A content folder of its own for the rock library tests: a temporary directory whose
// Resources/RockBinary.bytes holds what the test wrote, and a headless engine over it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/serialization/nrbf/MeshList.h"
#include "support/TempDirectory.h"
#include "support/TestEngine.h"

namespace RockTools::Testing {

class RockLibraryContent {
public:
    // No library file until one is written; the engine registers the render, physics and rock
    // types and runs an empty live scene.
    RockLibraryContent();
    ~RockLibraryContent();

    void WriteLibrary(std::span<const std::uint8_t> bytes) const;
    void WriteLibrary(std::span<const engine::nrbf::SerializedMesh> meshes) const;
    // The library the rock shapes make for `seed`.
    void WriteRockLibrary(int count, std::uint32_t seed) const;

    engine::testing::TestEngine& engine() { return *engine_; }

private:
    engine::testing::TempDirectory directory_;
    std::unique_ptr<engine::testing::TestEngine> engine_;
};

}  // namespace RockTools::Testing
