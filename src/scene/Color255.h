#pragma once

#include "platform/core/Math.h"

// The room's colours are authored as four 8-bit components; the renderer wants them in 0..1.
inline engine::Color color255(int r, int g, int b, int a = 255) {
    return engine::Color(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                         static_cast<float>(a)) /
           255.0f;
}
