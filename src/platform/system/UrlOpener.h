#pragma once

#include <string>

namespace engine {

// Hands an address to the platform: the browser for web pages, the store app for store pages. The
// window backend implements it; the address has been checked before it gets here.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // False when the platform could not open it.
    virtual bool open(const std::string& url) = 0;
};

}  // namespace engine
