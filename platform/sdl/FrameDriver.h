#pragma once
// Who calls the game's frames. On the desktop it is a loop on this thread: `frame` runs again
// and again until it returns false, with a millisecond's rest between frames when the display
// does not pace them, and then driveFrames returns; errors of `frame` pass through. In the
// browser the page's animation frames call `frame` (a loop there would freeze the page):
// driveFrames never returns, as the browser unwinds the stack under it, so everything `frame`
// uses must live on the heap; an error is reported on the console and stops the frames.
#include <functional>

namespace hex::sdl {

void driveFrames(std::function<bool()> frame, bool displayPaces);

} // namespace hex::sdl
