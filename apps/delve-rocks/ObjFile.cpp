/*
 * Converts between OBJ text and engine meshes. Reading goes line by line: vertex, colour and
 * normal statements fill lists, and each face copies the elements it names into per-corner lists,
 * which become the mesh once the text ends. A face can therefore name only what was read before
 * it. Writing makes the same mirroring and corner reversal again, which cancels them. The file
 * versions go through memory, so parsing and formatting work on streams alone.
 */
#include "ObjFile.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "FileIo.h"

namespace rocktool {
namespace {

using engine::Color;
using engine::Vector3;

// Statements that carry nothing a rock keeps: texture coordinates are counted (faces may name
// them) but not stored.
constexpr std::string_view kSkipped[] = {"o", "g", "s", "usemtl", "mtllib"};

// Splits a line at blanks after cutting it at '#': "v 1 2 3 # top" gives v, 1, 2, 3. Carriage
// return counts as a blank, so files with Windows line ends read the same. The tokens are views
// into the caller's line and are valid only while it is unchanged.
std::vector<std::string_view> Tokens(std::string_view line) {
    if (const std::size_t comment = line.find('#'); comment != std::string_view::npos) {
        line = line.substr(0, comment);
    }
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r\f\v", at);
        if (start == std::string_view::npos) {
            break;
        }
        // The last token has no blank after it; the search then gives npos, which is brought back
        // to the line's length.
        const std::size_t end = std::min(line.find_first_of(" \t\r\f\v", start), line.size());
        tokens.push_back(line.substr(start, end - start));
        at = end;
    }
    return tokens;
}

// Everything one face corner names; indices are zero-based once resolved.
struct Corner {
    std::size_t position = 0;
    // Empty when the corner names no normal, which makes Finish compute the normals for the whole
    // mesh.
    std::optional<std::size_t> normal;
};

class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    void ReadLine(std::string_view text) {
        // Counted before the blank-line return, so that errors give the line number an editor
        // shows.
        ++line_;
        const std::vector<std::string_view> tokens = Tokens(text);
        if (tokens.empty()) {
            return;
        }
        const std::string_view keyword = tokens.front();
        const std::span<const std::string_view> values = std::span(tokens).subspan(1);
        if (keyword == "v") {
            ReadVertex(values);
        } else if (keyword == "vn") {
            if (values.size() != 3) {
                Fail("expected 'vn x y z'");
            }
            normals_.push_back(
                Mirrored(Vector3(Number(values[0]), Number(values[1]), Number(values[2]))));
        } else if (keyword == "vt") {
            if (values.empty() || values.size() > 3) {
                Fail("expected 'vt u [v [w]]'");
            }
            // Parsed only so that a malformed number is an error here too; the values are dropped.
            for (const std::string_view value : values) {
                Number(value);
            }
            ++textureCoordinates_;
        } else if (keyword == "f") {
            ReadFace(values);
        } else if (std::find(std::begin(kSkipped), std::end(kSkipped), keyword) ==
                   std::end(kSkipped)) {
            Fail(fmt::format("unsupported statement '{}' (a rock is made of 'v', 'vn' and 'f')",
                             keyword));
        }
    }

    // Call once, after the last line. Each corner has become a vertex of its own, so the triangle
    // list is simply 0, 1, 2 and so on.
    engine::Mesh Finish() const {
        engine::Mesh mesh;
        mesh.SetVertices(corners_);
        if (!cornerColors_.empty()) {
            mesh.SetColors(cornerColors_);
        }
        std::vector<std::uint32_t> triangles(corners_.size());
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            triangles[i] = static_cast<std::uint32_t>(i);
        }
        mesh.SetTriangles(triangles);
        // A single corner without a normal leaves cornerNormals_ shorter than corners_, so the
        // file's normals are used for all corners or for none.
        if (everyCornerHasNormal_ && !corners_.empty()) {
            mesh.SetNormals(cornerNormals_);
        } else {
            mesh.RecalculateFlatNormals();
        }
        return mesh;
    }

private:
    [[noreturn]] void Fail(const std::string& problem) const {
        throw ObjError(source_, line_, problem);
    }

    // Its own inverse: WriteObj negates x in the same way to get the file's values back.
    static Vector3 Mirrored(Vector3 v) { return {-v.x, v.y, v.z}; }

    float Number(std::string_view token) const {
        float value = 0.0f;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        // The whole token has to be used up: "1.5x" parses as 1.5 but stops at the x and is
        // refused.
        if (error != std::errc() || end != token.data() + token.size()) {
            Fail(fmt::format("'{}' is not a number", token));
        }
        // from_chars accepts "inf" and "nan", which would spoil bounds and normals.
        if (!std::isfinite(value)) {
            Fail(fmt::format("'{}' is not a finite number", token));
        }
        return value;
    }

    float Channel(std::string_view token) const {
        const float value = Number(token);
        if (value < 0.0f || value > 1.0f) {
            Fail(fmt::format("colour channel {} is outside 0 to 1", token));
        }
        return value;
    }

    void ReadVertex(std::span<const std::string_view> values) {
        if (values.size() != 3 && values.size() != 6 && values.size() != 7) {
            Fail("expected 'v x y z', 'v x y z r g b' or 'v x y z r g b a'");
        }
        const bool hasColor = values.size() > 3;
        // The first vertex decides whether the text has colours. Afterwards colors_ is either
        // empty or as long as positions_, which lets AddCorner use one index for both.
        if (!positions_.empty() && hasColor != !colors_.empty()) {
            Fail(
                fmt::format("vertex {} has {} but the vertices before it have {} (give every "
                            "vertex a colour, or none)",
                            positions_.size() + 1, hasColor ? "a colour" : "no colour",
                            hasColor ? "none" : "one"));
        }
        positions_.push_back(
            Mirrored(Vector3(Number(values[0]), Number(values[1]), Number(values[2]))));
        if (hasColor) {
            colors_.push_back(Color{Channel(values[3]), Channel(values[4]), Channel(values[5]),
                                    values.size() == 7 ? Channel(values[6]) : 1.0f});
        }
    }

    // OBJ indices count from 1; negative ones count back from the last element read so far.
    std::size_t Index(std::string_view token, std::size_t count, std::string_view what) const {
        long long value = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (error != std::errc() || end != token.data() + token.size()) {
            Fail(fmt::format("'{}' is not a {} index", token, what));
        }
        // With 8 elements read, "3" becomes 2, "-1" becomes 7, and "-9" becomes -1 and is refused.
        // Zero names nothing in OBJ and is refused by its own test.
        const long long resolved = value < 0 ? static_cast<long long>(count) + value : value - 1;
        if (value == 0 || resolved < 0 || resolved >= static_cast<long long>(count)) {
            Fail(fmt::format("{} index {} is out of range (there are {} so far)", what, value,
                             count));
        }
        return static_cast<std::size_t>(resolved);
    }

    Corner ReadCorner(std::string_view token) const {
        const std::size_t firstSlash = token.find('/');
        Corner corner;
        // Without a slash the length is npos and substr takes the whole token.
        corner.position = Index(token.substr(0, firstSlash), positions_.size(), "vertex");
        if (firstSlash == std::string_view::npos) {
            return corner;
        }
        const std::string_view rest = token.substr(firstSlash + 1);
        const std::size_t secondSlash = rest.find('/');
        const std::string_view texture = rest.substr(0, secondSlash);
        if (!texture.empty()) {
            // Called for its range check alone; the result is not kept.
            Index(texture, textureCoordinates_, "texture coordinate");
        }
        if (secondSlash != std::string_view::npos) {
            // Nothing after the second slash, as in "4/7/", fails in Index, because an empty token
            // is no number.
            corner.normal = Index(rest.substr(secondSlash + 1), normals_.size(), "normal");
        } else if (texture.empty()) {
            Fail(fmt::format("'{}' is not a face corner (v, v/vt, v/vt/vn or v//vn)", token));
        }
        return corner;
    }

    // Resolves every corner before adding the first, then makes n - 2 triangles from n corners. A
    // quad A B C D gives A C B and A D C.
    void ReadFace(std::span<const std::string_view> values) {
        if (values.size() < 3) {
            Fail("a face needs at least three corners");
        }
        std::vector<Corner> polygon;
        polygon.reserve(values.size());
        for (const std::string_view value : values) {
            polygon.push_back(ReadCorner(value));
        }
        // A fan from the first corner; each triangle's corners reversed for the engine's winding.
        for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
            for (const Corner& corner : {polygon[0], polygon[i + 1], polygon[i]}) {
                AddCorner(corner);
            }
        }
    }

    // Copies the values instead of sharing indices, so triangles that meet at a position can still
    // differ in normal.
    void AddCorner(const Corner& corner) {
        corners_.push_back(positions_[corner.position]);
        if (!colors_.empty()) {
            cornerColors_.push_back(colors_[corner.position]);
        }
        if (corner.normal) {
            cornerNormals_.push_back(normals_[*corner.normal]);
        } else {
            everyCornerHasNormal_ = false;
        }
    }

    // A reference, not a copy: the string given to the constructor must outlive the reader.
    const std::string& source_;
    std::size_t line_ = 0;
    std::vector<Vector3> positions_;
    std::vector<Color> colors_;
    std::vector<Vector3> normals_;
    std::size_t textureCoordinates_ = 0;
    std::vector<Vector3> corners_;
    std::vector<Color> cornerColors_;
    std::vector<Vector3> cornerNormals_;
    bool everyCornerHasNormal_ = true;
};

}  // namespace

ObjError::ObjError(const std::string& source, std::size_t line, const std::string& problem)
    : std::runtime_error(fmt::format("{}:{}: {}", source, line, problem)), line_(line) {}

engine::Mesh ReadObj(std::istream& text, const std::string& source) {
    Reader reader(source);
    std::string line;
    while (std::getline(text, line)) {
        reader.ReadLine(line);
    }
    // getline stops in the same way at the end of the text and on a read error; without this test
    // a partly read rock would pass as complete.
    if (text.bad()) {
        throw std::runtime_error(fmt::format("cannot read {}: read error", source));
    }
    return reader.Finish();
}

engine::Mesh ReadObjFile(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(file);
    std::istringstream text(std::string(bytes.begin(), bytes.end()));
    return ReadObj(text, file.string());
}

void WriteObj(std::ostream& out, const engine::Mesh& mesh) {
    const auto vertices = mesh.vertices();
    const auto colors = mesh.colors();
    const auto normals = mesh.normals();
    const auto triangles = mesh.triangles();
    out << fmt::format("# delve-rocks: {} vertices, {} triangles\n", vertices.size(),
                       mesh.triangleCount());
    if (!mesh.name().empty()) {
        out << "o " << mesh.name() << '\n';
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 p = vertices[i];
        out << fmt::format("v {} {} {}", -p.x, p.y, p.z);
        if (!colors.empty()) {
            const Color c = colors[i];
            out << fmt::format(" {} {} {}", c.r, c.g, c.b);
            // Left out at 1 because ReadVertex fills in 1 when there is no seventh number.
            if (c.a != 1.0f) {
                out << fmt::format(" {}", c.a);
            }
        }
        out << '\n';
    }
    for (const Vector3& n : normals) {
        out << fmt::format("vn {} {} {}\n", -n.x, n.y, n.z);
    }
    // The bound skips an incomplete triple at the end of the list.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        // Written as OBJ winds its faces: the engine's order reversed.
        const std::uint32_t a = triangles[i] + 1;
        // Engine corners 0, 1, 2 are written as "f 1 3 2", and ReadFace turns that back into 0, 1,
        // 2.
        const std::uint32_t b = triangles[i + 2] + 1;
        const std::uint32_t c = triangles[i + 1] + 1;
        if (normals.empty()) {
            out << fmt::format("f {} {} {}\n", a, b, c);
        } else {
            // Normals are written one per vertex in vertex order, so the same number names both.
            out << fmt::format("f {0}//{0} {1}//{1} {2}//{2}\n", a, b, c);
        }
    }
}

void WriteObjFile(const std::filesystem::path& file, const engine::Mesh& mesh) {
    std::ostringstream text;
    WriteObj(text, mesh);
    // Reached only once the whole text has been built, so an exception while formatting leaves the
    // file alone.
    WriteFileAtomically(file, text.str());
}

}  // namespace rocktool
