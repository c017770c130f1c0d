#pragma once

#include <stdexcept>
#include <string>

namespace hex::art {

// Thrown for any fault in an art source file or in writing the art out. The message is complete
// and ready for the designer: it names the file and, where there is one, the line ("witch.txt:12: ...").
class ArtError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds the message "file:line: what" (line 0 leaves the line out, for faults of the whole file).
[[noreturn]] void failAt(const std::string& file, int line, const std::string& what);

} // namespace hex::art
