#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/PlayerFiles.h"
#include "platform/system/UrlOpener.h"
#include "platform/system/Vibrator.h"

namespace engine {

class Engine;

// What the game asks of the system around it (Engine::service<System>()): opening links outside the
// app, handing files to the player and taking them back, buzzing the device, and quitting.
class System {
  public:
    explicit System(Engine& engine) : engine_(engine) {}

    void setUrlOpener(std::unique_ptr<UrlOpener> opener) { opener_ = std::move(opener); }
    void setPlayerFiles(std::unique_ptr<PlayerFiles> files) { playerFiles_ = std::move(files); }
    void setVibrator(std::unique_ptr<Vibrator> vibrator) { vibrator_ = std::move(vibrator); }

    // Opens a web or store address. Only the schemes in kUrlSchemes are opened, so that an address from
    // data can never start a program or reach a file; anything else is refused with an error line.
    // Accepted addresses are recorded and logged; without an opener (headless) that is all. False when
    // refused or when the opener failed.
    bool openUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return opened_; }

    // Hands a file written in the data folder to the player, offered under `name` where the platform
    // offers files. Answers what to tell the player: the file's path where it stays in the data folder,
    // or the name it was offered under; nothing when it could not be offered (logged).
    std::optional<std::string> offerFile(const std::filesystem::path& file, const std::string& name);
    // Asks the player for a file. Where files stay in the data folder, `kept` there is read and answered
    // at once, named by its path; otherwise as PlayerFiles::ask answers.
    void askForFile(const std::filesystem::path& kept, PlayerFiles::Answer answer);

    // Whether the device can buzz: the settings offer the vibration switch only then.
    bool canVibrate() const { return vibrator_ != nullptr; }
    // Buzzes where the device can; every buzz asked for is recorded, so tests can tell what was felt.
    void vibrate(int milliseconds);
    const std::vector<int>& vibrations() const { return vibrations_; }

    // Whether quitting ends anything: in a browser page the player closes the page instead.
    void setCanQuit(bool canQuit) { canQuit_ = canQuit; }
    bool canQuit() const { return canQuit_; }

    // Ends the frame loop after the current frame; the app then flushes the preference store.
    void quit();

    static constexpr std::string_view kUrlSchemes[] = {"http", "https", "market", "itms-apps"};

  private:
    Engine& engine_;
    std::unique_ptr<UrlOpener> opener_;
    std::unique_ptr<PlayerFiles> playerFiles_;
    std::unique_ptr<Vibrator> vibrator_;
    std::vector<std::string> opened_;
    std::vector<int> vibrations_;
    bool canQuit_ = true;
};

}  // namespace engine
