#include "engine/render/gl/Shaders.h"

namespace engine::gl {

namespace {

// Meshes are drawn without vertex attributes: the element buffer repeats the mesh's triangles
// once per instance with each copy offset by the vertex count, so the vertex id tells both the
// copy and the mesh vertex (one plain draw call for a whole batch is far cheaper on software GL
// than an instanced one). Vertices are three texels (position with w = 1, normal, colour);
// instances five (the first three rows of the model matrix, the colour, and the emission with the
// receive-shadows flag in its alpha), from uFirstInstance on.
const char* const kMeshFetch = R"(#version 330 core
uniform samplerBuffer uVertices;
uniform samplerBuffer uInstances;
uniform int uVertexCount;
uniform int uFirstInstance;
int MeshVertex() {
    return (gl_VertexID - gl_VertexID / uVertexCount * uVertexCount) * 3;
}
int MeshInstance() {
    return (uFirstInstance + gl_VertexID / uVertexCount) * 5;
}
vec4 WorldPosition(int instance, vec4 position) {
    return vec4(dot(texelFetch(uInstances, instance), position),
                dot(texelFetch(uInstances, instance + 1), position),
                dot(texelFetch(uInstances, instance + 2), position), 1.0);
}
)";

}  // namespace

// Normals are turned by the model matrix divided by the squared scale of each axis, which is its
// inverse transpose for any rotation and scale.
const std::string kMeshVertex = std::string(kMeshFetch) + R"(
uniform mat4 uViewProjection;
uniform bool uVertexColors;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
flat out vec4 vEmission;
void main() {
    int vertex = MeshVertex();
    int instance = MeshInstance();
    vec4 world = WorldPosition(instance, texelFetch(uVertices, vertex));
    vec3 row0 = texelFetch(uInstances, instance).xyz;
    vec3 row1 = texelFetch(uInstances, instance + 1).xyz;
    vec3 row2 = texelFetch(uInstances, instance + 2).xyz;
    vec3 scale2 = row0 * row0 + row1 * row1 + row2 * row2;
    vec3 normal = texelFetch(uVertices, vertex + 1).xyz / max(scale2, vec3(1e-12));
    vec4 color = texelFetch(uInstances, instance + 3);
    vWorld = world.xyz;
    vNormal = vec3(dot(row0, normal), dot(row1, normal), dot(row2, normal));
    vColor = uVertexColors ? color * texelFetch(uVertices, vertex + 2) : color;
    vEmission = texelFetch(uInstances, instance + 4);
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
flat in vec4 vEmission;
uniform mat4 uLightViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform bool uFlatNormals;
uniform int uShadowMode;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
float Shadow() {
    vec4 lightSpace = uLightViewProjection * vec4(vWorld, 1.0);
    vec3 p = lightSpace.xyz / lightSpace.w * 0.5 + 0.5;
    if (uShadowMode == 0 || vEmission.a < 0.5 || any(lessThan(p, vec3(0.0))) ||
        any(greaterThan(p, vec3(1.0)))) {
        return 0.0;
    }
    p.z -= 0.0015;
    if (uShadowMode == 1) {
        return 1.0 - texture(uShadowMap, p);
    }
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            lit += texture(uShadowMap, p + vec3(vec2(x, y) * uShadowTexel, 0.0));
        }
    }
    return 1.0 - lit / 9.0;
}
void main() {
    vec3 toCamera = uCameraPosition - vWorld;
    vec3 n = uFlatNormals ? cross(dFdx(vWorld), dFdy(vWorld)) : vNormal;
    n = length(n) > 1e-12 ? normalize(n) : vec3(0.0, 1.0, 0.0);
    if (uFlatNormals && dot(n, toCamera) < 0.0) {
        n = -n;
    }
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    diffuse *= 1.0 - uShadowStrength * Shadow();
    // A touch of sky from above keeps the ambient side from looking flat grey.
    vec3 ambient = uAmbient * mix(0.85, 1.1, n.y * 0.5 + 0.5);
    vec3 color = vColor.rgb * (ambient + uLightColor * diffuse) + vEmission.rgb;
    if (uFog.z > 0.5) {
        float fog = clamp((length(toCamera) - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
        color = mix(color, uFogColor, fog);
    }
    fragColor = vec4(color, vColor.a);
}
)";

const std::string kShadowVertex = std::string(kMeshFetch) + R"(
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * WorldPosition(MeshInstance(), texelFetch(uVertices, MeshVertex()));
}
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(corner, -1.0, 1.0);
    vDirection = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    float up = normalize(vDirection).y;
    vec3 color = up >= 0.0 ? mix(uHorizon, uTop, pow(up, 0.6))
                           : mix(uHorizon, uBottom, pow(-up, 0.4));
    fragColor = vec4(color, 1.0);
}
)";

// Per particle: centre and size (attribute 1), colour (2), rotation in degrees (3).
const char* const kBillboardVertex = R"(#version 330 core
layout(location = 1) in vec4 iCentreSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iRotation;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    float angle = radians(iRotation);
    vec2 turned = vec2(corner.x * cos(angle) - corner.y * sin(angle),
                       corner.x * sin(angle) + corner.y * cos(angle));
    vec3 world = iCentreSize.xyz +
                 (uCameraRight * turned.x + uCameraUp * turned.y) * (0.5 * iCentreSize.w);
    vCorner = corner;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kBillboardFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float edge = 1.0 - smoothstep(0.45, 1.0, length(vCorner));
    if (edge <= 0.0) {
        discard;
    }
    fragColor = vec4(vColor.rgb, vColor.a * edge);
}
)";

}  // namespace engine::gl
