/*
 * Builds the text of a content error as file, JSON path and problem, leaving out an empty path.
 */
#include "engine/content/ContentError.h"

namespace engine {
namespace {

std::string Describe(const std::string& file, const std::string& jsonPath,
                     const std::string& problem) {
    std::string text = file;
    if (!jsonPath.empty()) {
        text += ": " + jsonPath;
    }
    return text + ": " + problem;
}

}  // namespace

// The base is initialised before the members, so Describe reads the strings before they are moved
// from.
ContentError::ContentError(std::string file, std::string jsonPath, std::string problem)
    : std::runtime_error(Describe(file, jsonPath, problem)),
      file_(std::move(file)),
      jsonPath_(std::move(jsonPath)),
      problem_(std::move(problem)) {}

}  // namespace engine
