// Wavefront OBJ text for the rock tool: reading a rock a modelling program made and writing one
// back, with vertex colours as "v x y z r g b" (and an optional alpha after blue). OBJ files are
// right-handed with counter-clockwise front faces, the engine is left-handed with clockwise ones:
// reading mirrors x and reverses every face's corner order, writing undoes both, so a rock looks
// the same in both places. Pure functions over caller-owned streams and meshes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "engine/render/Mesh.h"

namespace rocktool {

// A line that cannot be read: "<source>:<line>: <problem>".
class ObjError : public std::runtime_error {
public:
    ObjError(const std::string& source, std::size_t line, const std::string& problem);
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

// The faces of the text as a flat-shaded mesh in separated form (three vertices of its own per
// triangle, triangle list 0, 1, 2, ...), polygons split into fans. Vertex colours come along when
// the vertices have them (all or none, each channel from 0 to 1). Normals are taken from the
// file when every face corner names one; otherwise every triangle gets its face normal. Texture
// coordinates, groups, smoothing and materials are skipped; lines, points, curves and any other
// statement are ObjError, as are malformed numbers and indices out of range. Text without faces
// gives an empty mesh. `source` names the text in errors.
engine::Mesh ReadObj(std::istream& text, const std::string& source);
// The same for a file; a file that cannot be opened is std::runtime_error naming it.
engine::Mesh ReadObjFile(const std::filesystem::path& file);

// The mesh as OBJ: a comment with its counts, "o <name>" when it has a name, its vertices (with
// colours when it has them; alpha only where it is not 1), its normals when it has them, and one
// face per triangle. Numbers are written exactly (ReadObj gives back the same floats).
void WriteObj(std::ostream& out, const engine::Mesh& mesh);
// Writes the file as a whole (see WriteFileAtomically).
void WriteObjFile(const std::filesystem::path& file, const engine::Mesh& mesh);

}  // namespace rocktool
