// The type, library and member names the rock mesh library file records its classes under.
#pragma once

#include <array>
#include <string_view>

namespace engine::nrbf {

inline constexpr std::string_view kScriptLibrary =
    "DelveScripts, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kListClassPrefix =
    "System.Collections.Generic.List`1[[RockTools.RockBinary+sMesh, ";
inline constexpr std::string_view kMeshClass = "RockTools.RockBinary+sMesh";
inline constexpr std::string_view kVector3Class = "RockTools.RockBinary+sVector3";
inline constexpr std::string_view kColorClass = "RockTools.RockBinary+sColor";

// The members of an `sMesh` record in stored order, which is MeshArray's order.
inline constexpr std::array<std::string_view, 4> kMeshMembers = {"vertices", "triangles", "colors",
                                                                 "normals"};
// The float members of the vector and colour value records, in stored order.
inline constexpr std::array<std::string_view, 3> kVectorMembers = {"x", "y", "z"};
inline constexpr std::array<std::string_view, 4> kColorMembers = {"r", "g", "b", "a"};

}  // namespace engine::nrbf
