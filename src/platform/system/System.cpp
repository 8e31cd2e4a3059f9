#include "platform/system/System.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/encoding/Utf.h"
#include "platform/storage/Files.h"

namespace engine {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Why the address may not be opened, or empty when it may. Besides the scheme, an address must be
// plain visible ASCII: spaces, control characters and raw non-ASCII bytes have no place in a link and
// could be read as more than one argument by whatever program the platform hands it to.
std::string problemWith(const std::string& url) {
    if (!std::all_of(url.begin(), url.end(), [](char c) { return c > 0x20 && c < 0x7f; })) {
        return "it holds spaces, control characters or non-ASCII bytes";
    }
    const std::size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0 || colon + 3 == url.size()) {
        return "it is not of the form scheme://place";
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), lower);
    if (std::find(std::begin(System::kUrlSchemes), std::end(System::kUrlSchemes), scheme) ==
        std::end(System::kUrlSchemes)) {
        std::string allowed;
        for (std::string_view s : System::kUrlSchemes) {
            allowed += (allowed.empty() ? "" : ", ") + std::string(s);
        }
        return "the scheme '" + scheme + "' is not one of " + allowed;
    }
    return {};
}

}  // namespace

bool System::openUrl(const std::string& url) {
    if (const std::string problem = problemWith(url); !problem.empty()) {
        engine_.log().error("openUrl refused \"" + escapedForLog(url) + "\": " + problem);
        return false;
    }
    opened_.push_back(url);
    engine_.log().info("openUrl " + url);
    if (opener_ && !opener_->open(url)) {
        engine_.log().error("openUrl: the system could not open " + url);
        return false;
    }
    return true;
}

std::optional<std::string> System::offerFile(const std::filesystem::path& file, const std::string& name) {
    if (!playerFiles_) {
        return file.string();
    }
    if (!playerFiles_->offer(file, name)) {
        return std::nullopt;
    }
    return name;
}

void System::askForFile(const std::filesystem::path& kept, PlayerFiles::Answer answer) {
    if (!playerFiles_) {
        // readText logs a file it cannot read.
        answer({kept.string(), engine_.files().readText(kept)});
        return;
    }
    playerFiles_->ask(std::move(answer));
}

void System::vibrate(int milliseconds) {
    vibrations_.push_back(milliseconds);
    if (vibrator_) {
        vibrator_->vibrate(milliseconds);
    }
}

void System::quit() {
    engine_.quit();
}

}  // namespace engine
