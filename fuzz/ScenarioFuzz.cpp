// Fuzz target: scenario files, read and checked with their scene loaded, as `hexgun scenario`
// does before its first frame (playing is left out: a long scenario is slow, not wrong). The input
// sits in scenarios/ beside the shipped ones, so the scenes and levels they name resolve. A
// SceneError naming a file is the reader doing its job; anything else escaping is a fault.
#include <cstdio>
#include <cstdlib>

#include "app/GameSetup.h"
#include "app/ScenarioRunner.h"
#include "fuzz/FuzzFolder.h"
#include "platform/serial/SceneError.h"

namespace {

const hex::fuzz::FuzzFolder& folder() {
    static const hex::fuzz::FuzzFolder made("scenarios");
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = folder().write("input.json", hex::fuzz::bytesOf(data, size));
    try {
        hex::readScenario(file, hex::gameTypes());
    } catch (const hex::SceneError& e) {
        if (!folder().names(e.what())) {
            std::fprintf(stderr, "scenario error names no file: %s\n", e.what());
            std::abort();
        }
    }
    return 0;
}
