#pragma once
// Names a PhysicsWorld call in error messages, with the body or collider it is about and, for an
// outline, the part and loop. Cheap to make: the text is built only when an error is thrown, so a
// pooled copy joining the world or a rebuilt tile chunk builds no strings.
#include <cstdint>
#include <string>

namespace hex {

struct CallSite {
    const char* call;
    const char* kind = nullptr; // "body" or "collider"
    std::uint32_t id = 0;
    std::int64_t part = -1; // of an outline collider, or -1
    std::int64_t loop = -1; // within that part, or -1
    // "PhysicsWorld::call(kind id) part P loop L", the parts that are set.
    std::string text() const;
};

} // namespace hex
