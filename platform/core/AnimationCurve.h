#pragma once
// A curve of keys (time, value, in-tangent, out-tangent) evaluated by cubic Hermite
// interpolation between neighbouring keys; before the first key and after the last the curve
// holds the end values. An empty curve is 0 everywhere.
#include <vector>

namespace hex {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys);

    float Evaluate(float time) const;
    const std::vector<CurveKey>& keys() const { return keys_; }

private:
    std::vector<CurveKey> keys_; // sorted by time
};

} // namespace hex
