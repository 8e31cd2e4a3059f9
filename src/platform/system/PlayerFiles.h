#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// How a file the game wrote reaches the player, and how the player hands one back, where the data
// folder is out of the player's reach: a browser page downloads and uploads them. Where the player can
// reach the data folder (the desktop) there is none, and the files stay there (System).
class PlayerFiles {
  public:
    // A file the player handed in: the name to tell them, and its text; no text when it could not be
    // taken (the reason logged).
    struct Handed {
        std::string name;
        std::optional<std::string> text;
    };
    using Answer = std::function<void(Handed)>;

    virtual ~PlayerFiles() = default;

    // Hands the written `file` to the player under `name`. False, logged, when it could not.
    virtual bool offer(const std::filesystem::path& file, const std::string& name) = 0;
    // Asks the player for a file. `answer` runs once, at the start of a later frame, when the player has
    // chosen one, and never when they give up; a new question drops one left unanswered.
    virtual void ask(Answer answer) = 0;
};

}  // namespace engine
