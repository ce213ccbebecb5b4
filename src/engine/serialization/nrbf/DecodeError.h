// The one error a bad stream raises: where in the bytes decoding stopped, inside which record,
// and what was wrong, so a broken library file can be inspected at the right place.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine::nrbf {

class DecodeError : public std::runtime_error {
public:
    DecodeError(std::size_t offset, std::string recordKind, std::string problem);

    // Byte offset, from the start of the stream, of the field that could not be read.
    std::size_t offset() const { return offset_; }
    const std::string& recordKind() const { return recordKind_; }
    const std::string& problem() const { return problem_; }

private:
    std::size_t offset_;
    std::string recordKind_;
    std::string problem_;
};

}  // namespace engine::nrbf
