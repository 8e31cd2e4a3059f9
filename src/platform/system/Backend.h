#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/encoding/Picture.h"
#include "platform/system/Vibrator.h"

namespace engine {

class AudioSink;
class Engine;
class Log;
class PlayerFiles;
class UrlOpener;

// What the game runs on: a window, no window at all (tests and tools) or a browser page. Made before
// the engine, which then runs on it. Failures are logged with their reason and answered with a status;
// nothing here throws.
class Backend {
  public:
    virtual ~Backend() = default;

    // Where the player's progress is kept when no folder is named.
    virtual std::filesystem::path dataFolder() const = 0;
    // Connects the engine before its scene loads: the screen size, the drawing and the keys. False when
    // the game cannot run here, with the reason in the engine's log.
    virtual bool attach(Engine& engine) = 0;
    // The sound device, or none: silence, logged as a warning where a device was expected.
    virtual std::unique_ptr<AudioSink> openAudioSink(Log& log) = 0;
    // What opens the game's links (already checked by the game); none where nothing can open them.
    virtual std::unique_ptr<UrlOpener> linkOpener() = 0;
    // How files reach the player and come back, where the data folder is out of their reach; none where
    // the player can open the data folder, and the files stay there.
    virtual std::unique_ptr<PlayerFiles> playerFiles() = 0;
    // Whether the game can end itself here: not in a browser page, which the player closes.
    virtual bool canQuit() const { return true; }
    // The device's buzzer; none where the platform has no way to buzz.
    virtual std::unique_ptr<Vibrator> vibrator() { return nullptr; }

    // Takes the platform's pending events. With `toGame`, touches, keys and the screen size go to the
    // game; without, only closing is heeded, as when the console drives the input itself.
    virtual void pollInput(bool toGame) = 0;
    // Draws the frame as it stands and shows it.
    virtual void present() = 0;
    // The frame as it stands, drawn and read back; none where nothing is drawn.
    virtual std::optional<Picture> capture() = 0;
    // Frames, paced as the platform paces them, until the game quits or `frames` frames have run.
    virtual void run(std::optional<int> frames) = 0;
};

// Attaches the engine to the backend and hands the game its sound and links: the start-up every
// backend shares. False, logged, when the backend cannot run the game.
bool connect(Backend& backend, Engine& engine);

// Saves a captured frame as a PNG picture. False, with the reason logged, when it cannot be written.
bool savePicture(const Picture& picture, Engine& engine, const std::filesystem::path& file);

}  // namespace engine
