#pragma once

#include "platform/system/UrlOpener.h"

namespace engine {

// Hands checked addresses to the system's browser or store app through SDL, which asks the desktop
// (or the phone) to open them; no shell is involved, so an address is never read as a command.
class SdlUrlOpener : public UrlOpener {
  public:
    bool open(const std::string& url) override;
};

}  // namespace engine
