/*
 * Checks the path as text first, refusing what can be judged without touching the disk, then
 * resolves symbolic links and checks the real location against the real root. Each refusal throws,
 * so a returned path has passed both stages. The file need not exist, because weakly_canonical
 * accepts missing trailing parts.
 */
#include "engine/audio/ContentFilePath.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {
namespace {

// Compares whole path components, so "/game/content-old" does not count as being inside
// "/game/content".
bool StartsWith(const std::filesystem::path& path, const std::filesystem::path& prefix) {
    const auto [prefixEnd, pathAt] =
        std::mismatch(prefix.begin(), prefix.end(), path.begin(), path.end());
    return prefixEnd == prefix.end() ||
           (std::next(prefixEnd) == prefix.end() && prefixEnd->empty());  // trailing '/'
}

}  // namespace

std::filesystem::path ResolveContentFile(const std::filesystem::path& root,
                                         std::string_view relative) {
    if (relative.empty()) {
        throw ContentPathError("no file path given");
    }
    // System calls end a path at the first NUL, so the file opened would differ from the path
    // checked.
    if (relative.find('\0') != std::string_view::npos) {
        throw ContentPathError("the file path contains a NUL character");
    }
    // A backslash separates folders on Windows but is an ordinary name character elsewhere.
    if (relative.find('\\') != std::string_view::npos) {
        throw ContentPathError(
            fmt::format("'{}' uses '\\': separate folders with '/' in content paths", relative));
    }
    const std::filesystem::path path(relative);
    // On Windows "C:pop.wav" has a root yet is not absolute, hence both tests.
    if (path.is_absolute() || path.has_root_path()) {
        throw ContentPathError(fmt::format(
            "'{}' is an absolute path; give a path relative to the content folder", relative));
    }
    // "sounds/../pop.wav" becomes "pop.wav" and passes; "sounds/../../pop.wav" becomes
    // "../pop.wav" and is refused.
    const std::filesystem::path normal = path.lexically_normal();
    if (normal.empty() || *normal.begin() == ".." || normal == ".") {
        throw ContentPathError(fmt::format("'{}' leads outside the content folder", relative));
    }
    // Symbolic links inside the folder may still point out of it.
    std::error_code error;
    // The root is resolved too, or a root reached through a link would never match. The second
    // call is skipped after an error, which keeps the first reason.
    const std::filesystem::path base = std::filesystem::weakly_canonical(root, error);
    const std::filesystem::path resolved =
        error ? std::filesystem::path() : std::filesystem::weakly_canonical(root / normal, error);
    if (error) {
        throw ContentPathError(
            fmt::format("'{}' cannot be resolved: {}", relative, error.message()));
    }
    if (!StartsWith(resolved, base)) {
        throw ContentPathError(fmt::format("'{}' leads outside the content folder (to {})",
                                           relative, resolved.string()));
    }
    return resolved;
}

}  // namespace engine
