# Compile settings shared by every target of ours: C++20, warnings as errors, sanitizers.
set(DELVE_SANITIZER_FLAGS "")
if(DELVE_SANITIZE)
    set(DELVE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
                              -fno-omit-frame-pointer)
endif()
if(DELVE_FUZZ)
    set(DELVE_SANITIZER_FLAGS -fsanitize=fuzzer-no-link,address,undefined
                              -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
endif()

function(delve_target_defaults target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror ${DELVE_SANITIZER_FLAGS})
    target_link_options(${target} PUBLIC ${DELVE_SANITIZER_FLAGS})
endfunction()

# The standard library, JSON, {fmt} and GLM are most of what every library source compiles, and
# every library compiles with the same flags: one precompiled header serves them all.
add_library(delve_library_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/PrecompiledAnchor.cpp)
target_link_libraries(delve_library_pch PRIVATE fmt::fmt glm::glm nlohmann_json::nlohmann_json)
delve_target_defaults(delve_library_pch)
target_precompile_headers(delve_library_pch PRIVATE
    <algorithm> <array> <cmath> <cstdint> <functional> <memory> <optional> <span> <string>
    <string_view> <unordered_map> <vector> <fmt/format.h> <nlohmann/json.hpp>)

# add_delve_library(name SOURCES ... DEPS ...): one static library per source folder.
function(add_delve_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    # Every library sees the shared header's libraries the same way, so the header stays valid.
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} fmt::fmt glm::glm
                                         nlohmann_json::nlohmann_json PRIVATE ${ARG_PRIVATE_DEPS})
    delve_target_defaults(${name})
    target_precompile_headers(${name} REUSE_FROM delve_library_pch)
endfunction()
