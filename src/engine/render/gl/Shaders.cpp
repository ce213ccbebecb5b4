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

// The light of meshes and cards alike. Shadow map places come from the vertex shader (the
// light's projection is orthographic, so they interpolate exactly) and are 0..1 on each axis
// inside the map. SHADOWS picks the filter when the program is built, since software GL runs both
// sides of a branch: 0 none, 1 one sample, 2 four filtered samples 1.5 texels apart, which blur
// the edge over about three and a half texels.
const char* const kLighting = R"(
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform vec3 uFogColor;
float Shadow(vec3 p) {
#if SHADOWS == 0
    return 0.0;
#else
    // Outside the map counts as lit.
    float inside = float(all(greaterThanEqual(p, vec3(0.0))) && all(lessThanEqual(p, vec3(1.0))));
    p.z -= 0.0015;
#if SHADOWS == 1
    float lit = texture(uShadowMap, p);
#else
    vec2 d = 0.75 * uShadowTexel;
    float lit = 0.25 * (texture(uShadowMap, p + vec3(-d.x, -d.y, 0.0)) +
                        texture(uShadowMap, p + vec3(d.x, -d.y, 0.0)) +
                        texture(uShadowMap, p + vec3(-d.x, d.y, 0.0)) +
                        texture(uShadowMap, p + vec3(d.x, d.y, 0.0)));
#endif
    return inside * (1.0 - lit);
#endif
}
// A surface of colour `base` whose unit normal has `facing` along the way to the light and
// `upness` along the world's up.
vec3 Lit(vec3 base, float facing, float upness, float shadow) {
    float diffuse = max(facing, 0.0) * (1.0 - uShadowStrength * shadow);
    // A touch of sky from above keeps the ambient side from looking flat grey.
    vec3 ambient = uAmbient * mix(0.85, 1.1, upness * 0.5 + 0.5);
    return base * (ambient + uLightColor * diffuse);
}
)";

}  // namespace

// Normals are turned by the model matrix divided by the squared scale of each axis, which is its
// inverse transpose for any rotation and scale.
const std::string kMeshVertex = std::string(kMeshFetch) + R"(
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform bool uVertexColors;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vShadow;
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
    vShadow = (uLightViewProjection * world).xyz * 0.5 + 0.5;
    gl_Position = uViewProjection * world;
}
)";

const std::string kMeshFragment = std::string(kLighting) + R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vShadow;
flat in vec4 vEmission;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform bool uFlatNormals;
uniform vec4 uFog;
out vec4 fragColor;
void main() {
    vec3 toCamera = uCameraPosition - vWorld;
    vec3 n = uFlatNormals ? cross(dFdx(vWorld), dFdy(vWorld)) : vNormal;
    n = length(n) > 1e-12 ? normalize(n) : vec3(0.0, 1.0, 0.0);
    if (uFlatNormals && dot(n, toCamera) < 0.0) {
        n = -n;
    }
    float shadow = vEmission.a < 0.5 ? 0.0 : Shadow(vShadow);
    vec3 color = Lit(vColor.rgb, dot(n, -uLightDirection), n.y, shadow) + vEmission.rgb;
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

// One part of a figure, drawn into a picture of the figure: positions go to the card's axes
// (right, up, towards the viewer), so flat normals come out in those axes too.
const char* const kPictureVertex = R"(#version 330 core
uniform samplerBuffer uVertices;
uniform mat4 uClipFromPart;
uniform mat4 uCardFromPart;
uniform mat4 uNormalFromPart;
uniform bool uVertexColors;
out vec3 vCard;
out vec3 vNormal;
out vec3 vColor;
void main() {
    int vertex = gl_VertexID * 3;
    vec4 position = texelFetch(uVertices, vertex);
    vCard = (uCardFromPart * position).xyz;
    vNormal = mat3(uNormalFromPart) * texelFetch(uVertices, vertex + 1).xyz;
    vColor = uVertexColors ? texelFetch(uVertices, vertex + 2).rgb : vec3(1.0);
    gl_Position = uClipFromPart * position;
}
)";

const char* const kPictureFragment = R"(#version 330 core
in vec3 vCard;
in vec3 vNormal;
in vec3 vColor;
uniform bool uFlatNormals;
uniform float uSlot;
layout(location = 0) out vec4 colorOut;
layout(location = 1) out vec4 normalOut;
void main() {
    vec3 n = uFlatNormals ? cross(dFdx(vCard), dFdy(vCard)) : vNormal;
    n = length(n) > 1e-12 ? normalize(n) : vec3(0.0, 0.0, 1.0);
    if (uFlatNormals && n.z < 0.0) {
        n = -n;
    }
    colorOut = vec4(vColor, uSlot);
    normalOut = vec4(n * 0.5 + 0.5, 1.0);
}
)";

// A far figure's card: four corners per card with everything the light needs, so the fragments
// only read the picture. Colours come packed four bytes to a slot.
const char* const kCardVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aTexel;
layout(location = 2) in vec3 aToLight;
layout(location = 3) in vec3 aUp;
layout(location = 4) in vec4 aShadowPlace;
layout(location = 5) in uvec4 aColors;
layout(location = 6) in uvec4 aEmissions;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uCameraPosition;
uniform vec4 uFog;
out vec2 vTexel;
out vec3 vShadow;
out float vFog;
flat out vec3 vToLight;
flat out vec3 vUp;
flat out float vReceives;
flat out uvec4 vColors;
flat out uvec4 vEmissions;
void main() {
    vTexel = aTexel;
    vShadow = (uLightViewProjection * vec4(aShadowPlace.xyz, 1.0)).xyz * 0.5 + 0.5;
    vFog = uFog.z > 0.5
        ? clamp((length(uCameraPosition - aPosition) - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0)
        : 0.0;
    vToLight = aToLight;
    vUp = aUp;
    vReceives = aShadowPlace.w;
    vColors = aColors;
    vEmissions = aEmissions;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const std::string kCardFragment = std::string(kLighting) + R"(
in vec2 vTexel;
in vec3 vShadow;
in float vFog;
flat in vec3 vToLight;
flat in vec3 vUp;
flat in float vReceives;
flat in uvec4 vColors;
flat in uvec4 vEmissions;
uniform sampler2D uCardColors;
uniform sampler2D uCardNormals;
out vec4 fragColor;
vec3 Unpack(uint bytes) {
    return vec3((uvec3(bytes) >> uvec3(0u, 8u, 16u)) & 0xFFu) / 255.0;
}
void main() {
    vec4 texel = texture(uCardColors, vTexel);
    int slot = int(texel.a * 255.0 + 0.5) - 1;
    if (slot < 0) {
        discard;
    }
    vec3 n = normalize(texture(uCardNormals, vTexel).xyz * 2.0 - 1.0);
    float shadow = vReceives < 0.5 ? 0.0 : Shadow(vShadow);
    vec3 color = Lit(texel.rgb * Unpack(vColors[slot]), dot(n, vToLight), dot(n, vUp), shadow) +
                 Unpack(vEmissions[slot]);
    fragColor = vec4(mix(color, uFogColor, vFog), 1.0);
}
)";

const char* const kCardShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aTexel;
uniform mat4 uLightViewProjection;
out vec2 vTexel;
void main() {
    vTexel = aTexel;
    gl_Position = uLightViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kCardShadowFragment = R"(#version 330 core
in vec2 vTexel;
uniform sampler2D uCardColors;
void main() {
    if (texture(uCardColors, vTexel).a < 0.5 / 255.0) {
        discard;
    }
}
)";

std::string WithShadows(const std::string& fragmentSource, int shadows) {
    return "#version 330 core\n#define SHADOWS " + std::to_string(shadows) + "\n" + fragmentSource;
}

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
    // One power for both halves: software GL would work out both sides of a choice.
    float away = pow(abs(up), up >= 0.0 ? 0.6 : 0.4);
    vec3 color = mix(uHorizon, up >= 0.0 ? uTop : uBottom, away);
    fragColor = vec4(color, 1.0);
}
)";

// Six vertices per particle, two triangles of its quad; the particle is three texels of
// uParticles: centre and size, colour, rotation in degrees.
const char* const kBillboardVertex = R"(#version 330 core
uniform samplerBuffer uParticles;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    int particle = gl_VertexID / 6;
    // Corners of the quad numbered by their x and y bits.
    const int kCorners[6] = int[6](0, 1, 2, 2, 1, 3);
    int bits = kCorners[gl_VertexID - particle * 6];
    vec4 centreSize = texelFetch(uParticles, particle * 3);
    float angle = radians(texelFetch(uParticles, particle * 3 + 2).x);
    vec2 at = vec2(float(bits & 1), float((bits >> 1) & 1)) * 2.0 - 1.0;
    vec2 turned = vec2(at.x * cos(angle) - at.y * sin(angle),
                       at.x * sin(angle) + at.y * cos(angle));
    vec3 world = centreSize.xyz +
                 (uCameraRight * turned.x + uCameraUp * turned.y) * (0.5 * centreSize.w);
    vCorner = at;
    vColor = texelFetch(uParticles, particle * 3 + 1);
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
