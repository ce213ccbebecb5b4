// How a surface looks: a main colour, an emission colour added on top of the lit colour, whether
// the mesh's vertex colours tint it and whether it is blended as transparent. Content defines
// shared materials as assets in content/settings/<Name>.json,
//     {"type": "Material", "fields": {"color": "#FFCC33", "_EmissionColor": [0, 0, 0]}}
// owned by the ContentLibrary; a renderer owns the copy it makes on first write (MeshRenderer).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/content/Asset.h"
#include "engine/scene/Reflection.h"

namespace engine {

// The drawing state a material needs; renderers whose materials share a kind and whose meshes
// are the same are drawn together in one call, whatever their colours.
enum class MaterialKind : unsigned {
    Opaque = 0,
    OpaqueVertexColors = 1,
    Transparent = 2,
    TransparentVertexColors = 3,
};

class Material : public Asset {
    DELVE_TYPE(Material)

public:
    static constexpr std::string_view kColorProperty = "_Color";
    static constexpr std::string_view kEmissionColorProperty = "_EmissionColor";

    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Color emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool useVertexColors = true;
    bool transparent = false;

    // An independent copy with the same values (its own object, so its own handle).
    std::unique_ptr<Material> Clone() const;

    // By property name: "_Color" and "_EmissionColor". Another name is a mistake in the caller:
    // it is logged, SetColor changes nothing and GetColor gives transparent black.
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    static bool HasProperty(std::string_view property);

    MaterialKind kind() const {
        return static_cast<MaterialKind>((useVertexColors ? 1u : 0u) | (transparent ? 2u : 0u));
    }

    static void Reflect(TypeBuilder<Material>& type);
};

}  // namespace engine
