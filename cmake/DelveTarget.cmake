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

# add_delve_library(name SOURCES ... DEPS ...): one static library per source folder.
function(add_delve_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    delve_target_defaults(${name})
endfunction()
