// The type and library names the rock mesh library file records its classes under.
#pragma once

#include <string_view>

namespace engine::nrbf {

inline constexpr std::string_view kScriptLibrary =
    "DelveScripts, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kListClassPrefix =
    "System.Collections.Generic.List`1[[RockTools.RockBinary+sMesh, ";
inline constexpr std::string_view kMeshClass = "RockTools.RockBinary+sMesh";
inline constexpr std::string_view kVector3Class = "RockTools.RockBinary+sVector3";
inline constexpr std::string_view kColorClass = "RockTools.RockBinary+sColor";

}  // namespace engine::nrbf
