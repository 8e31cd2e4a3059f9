#pragma once

namespace engine {

// The device's buzzer, where the platform offers one: the web page's, where the browser lets a page
// vibrate the phone. Backends without one hand none.
class Vibrator {
  public:
    virtual ~Vibrator() = default;
    // Buzzes for about this long; a platform that cannot just does nothing.
    virtual void vibrate(int milliseconds) = 0;
};

}  // namespace engine
