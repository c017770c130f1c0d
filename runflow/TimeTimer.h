#pragma once
// The run timer: counts the run's frame time (so it stands still at time scale 0) and shows it
// every frame as minutes:seconds on `text1` ("02:05") and milliseconds on `text2` (":250").
// Whole hours are counted but not shown: after 59:59 the minutes start again from 00.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class Text;

class TimeTimer : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    float t = 0.0f;  // read by no step
    Ref<Text> text1; // minutes and seconds
    Ref<Text> text2; // milliseconds

    void Awake();
    void Update();

private:
    float timeSpend = 0.0f; // seconds of the run so far
    int hour = 0;
    int minute = 0; // within the hour
    int second = 0; // within the minute
    int millisecond = 0;
};

} // namespace hex
