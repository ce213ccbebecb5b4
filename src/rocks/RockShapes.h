// Makes the rock meshes of the rock library file: noise-displaced low-poly polyhedra, flat-shaded
// and vertex-coloured in rock tones, in the separated form the library stores (three vertices per
// triangle, triangle list 0, 1, 2, ...). Pure functions; the caller owns the result.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/serialization/nrbf/MeshList.h"

namespace RockTools {

// `count` distinct closed rocks, the same ones for the same seed on every platform (integer
// hashing only, no standard distributions). A count of zero or less gives no rocks. Ready for
// engine::nrbf::Encode.
std::vector<engine::nrbf::SerializedMesh> MakeRockLibraryMeshes(int count, std::uint32_t seed);

}  // namespace RockTools
