#pragma once
// A hit-stop that the rules never see: the window holds its last drawn picture still for a
// moment of real time while the scene runs on, so game time, physics steps and every timed
// sequence go exactly as they would without it. Only the drawing pauses.
//
// Effects ask with hold(seconds) (HitStop does, when its object comes into play); the longer of
// two holds at once wins. The window backend asks showFrame(realSeconds) once a frame, after the
// scene's frame: the frame that asked is still drawn (it shows the blow), the frames after it
// are not until the hold's seconds of real time have passed. Scenes without a window never ask.
#include <algorithm>

#include "platform/core/SceneSystem.h"

namespace hex {

class FrameHold final : public SceneSystem {
public:
    void hold(float seconds) {
        if (seconds > left_) {
            left_ = seconds;
            fresh_ = true;
        }
    }
    // Whether to draw this frame; `realSeconds` is the real time since the last call.
    bool showFrame(float realSeconds) {
        if (fresh_) {
            fresh_ = false;
            return true;
        }
        if (left_ <= 0.0f) return true;
        left_ = std::max(0.0f, left_ - realSeconds);
        return left_ <= 0.0f;
    }
    // Real seconds the picture is still held for.
    float left() const { return left_; }

private:
    float left_ = 0.0f;
    bool fresh_ = false; // asked for in the frame not yet drawn
};

} // namespace hex
