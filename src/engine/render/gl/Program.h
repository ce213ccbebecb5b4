// One linked GL program and its uniform locations, owned by the renderer; needs the GL context
// current for its whole life.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/math/Math.h"

namespace engine::gl {

class Program {
public:
    // Throws std::runtime_error with the compiler's log when a stage does not compile or link.
    Program(const char* name, const char* vertexSource, const char* fragmentSource);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void Use() const;
    void Set(const char* uniform, int value);
    void Set(const char* uniform, float value);
    void Set(const char* uniform, Vector2 value);
    void Set(const char* uniform, Vector3 value);
    void Set(const char* uniform, Vector4 value);
    void Set(const char* uniform, const Matrix4x4& value);

private:
    int Location(const char* uniform);

    std::uint32_t program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace engine::gl
