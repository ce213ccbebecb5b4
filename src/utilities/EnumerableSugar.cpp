/*
 * Supplies the random index and random comparison that the header's templates draw on.
 */
#include "utilities/EnumerableSugar.h"

#include "utilities/VelkMath.h"

namespace Velk::Utilities {

std::size_t EnumerableSugar::RandomIndex(std::size_t count) {
    // Needs a count of at least 1; Pick rejects empty sequences first.
    return static_cast<std::size_t>(VelkMath::Random(0, static_cast<int>(count) - 1));
}

int EnumerableSugar::RandomComparison() {
    // A draw of 0 gives 1 and a draw of 1 gives -1, so no pair ever compares equal.
    return 1 - 2 * VelkMath::Random(0, 1);
}

}  // namespace Velk::Utilities
