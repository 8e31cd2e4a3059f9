#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/UrlOpener.h"

namespace engine {

class Engine;

// What the game asks of the system around it (Engine::service<System>()): opening links outside the
// app and quitting.
class System {
  public:
    explicit System(Engine& engine) : engine_(engine) {}

    void setUrlOpener(std::unique_ptr<UrlOpener> opener) { opener_ = std::move(opener); }

    // Opens a web or store address. Only the schemes in kUrlSchemes are opened, so that an address from
    // data can never start a program or reach a file; anything else is refused with an error line.
    // Accepted addresses are recorded and logged; without an opener (headless) that is all. False when
    // refused or when the opener failed.
    bool openUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return opened_; }

    // Ends the frame loop after the current frame; the app then flushes the preference store.
    void quit();

    static constexpr std::string_view kUrlSchemes[] = {"http", "https", "market", "itms-apps"};

  private:
    Engine& engine_;
    std::unique_ptr<UrlOpener> opener_;
    std::vector<std::string> opened_;
};

}  // namespace engine
