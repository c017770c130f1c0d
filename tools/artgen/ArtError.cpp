/*
 * Throws ArtError with a file prefix, omitting line numbers of zero or less.
 */
#include "ArtError.h"

namespace hex::art {

void failAt(const std::string& file, int line, const std::string& what) {
    if (line > 0) throw ArtError(file + ":" + std::to_string(line) + ": " + what);
    throw ArtError(file + ": " + what);
}

} // namespace hex::art
