#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Preferences;
}

// A toy's record beyond its best time and grade: how often it was tried, finished and missed, and
// its last few finishing times. All of it lives in the preference store under the toy's save name,
// so it is flushed in the same atomic write as the results of the frame that changed it.
//
// Progress moves between devices (progress files), so each count is kept per device: the store's
// device id ("deviceId") names this data folder, "<save>counts" holds every device's part and the
// totals under "<save>attempts", "<save>finishes" and "<save>faults" are their sums. Only a device
// itself ever raises its own part, so merging takes the larger part of each device and a round trip
// A → B → A counts every attempt once. Each recent time carries its device and attempt number for
// the same reason.
class ToyStatistics {
  public:
    // The finishing times kept for the chart.
    static constexpr std::size_t kRecentTimes = 5;

    // One device's counts of one toy.
    struct Counts {
        std::int32_t attempts = 0;
        std::int32_t finishes = 0;
        std::int32_t faults = 0;
        bool operator==(const Counts&) const = default;
    };
    // By device id.
    using DeviceCounts = std::map<std::string, Counts, std::less<>>;

    // One finish among the recent ones: its time, and the device and attempt that made it (a time
    // stored before finishes were told apart has none: empty device, attempt 0).
    struct Finish {
        float seconds = 0.0f;
        std::string device;
        std::int32_t attempt = 0;
        bool operator==(const Finish&) const = default;
    };

    std::int32_t attempts = 0;
    std::int32_t finishes = 0;
    std::int32_t faults = 0;
    std::vector<float> recent;  // oldest first, at most kRecentTimes

    static ToyStatistics read(const engine::Preferences& prefs, std::string_view saveName);

    // A board took its first send.
    static void countAttempt(engine::Preferences& prefs, std::string_view saveName);
    // A wrong piece was sent.
    static void countFault(engine::Preferences& prefs, std::string_view saveName);
    // An attempt finished in `seconds`: counted, and the time joins the recent ones.
    static void countFinish(engine::Preferences& prefs, std::string_view saveName, float seconds);

    // This data folder's device id, made at random (16 hex digits) and stored the first time it is asked for.
    static std::string thisDevice(engine::Preferences& prefs);

    // The toy's counts by device. Totals stored before counts were kept per device (no "<save>counts")
    // are taken as `device`'s own.
    static DeviceCounts deviceCounts(const engine::Preferences& prefs, std::string_view saveName,
                                     const std::string& device);
    // Stores the parts and, beside them, the totals that are their sums.
    static void storeCounts(engine::Preferences& prefs, std::string_view saveName,
                            const DeviceCounts& counts);
    // "<save>counts" as stored: "DEVICE:ATTEMPTS:FINISHES:FAULTS" by device, comma-separated; nullopt
    // when any part is not of that form, with counts from 0 to 2^31 - 1 and a device id of 1 to 40
    // letters, digits and "-".
    static std::optional<DeviceCounts> parseCounts(std::string_view text);
    static std::string countsText(const DeviceCounts& counts);

    // The recent finishes as stored: "SECONDS@DEVICE#ATTEMPT" (or "SECONDS" alone, as stored before),
    // seconds as the shortest decimal that reads back exactly, comma-separated. A part that is not of
    // that form, or not a positive finite time, is skipped, so a hand-edited text costs only that part.
    static std::vector<Finish> parseFinishes(std::string_view text);
    static std::string finishesText(const std::vector<Finish>& finishes);
    // The times alone, oldest first, at most kRecentTimes.
    static std::vector<float> parseRecent(std::string_view text);
    // Both lists, the first one's first, each finish once (the same device, attempt and time), the
    // last kRecentTimes kept. Finishes of no device are taken as `earlierDevice`'s and
    // `laterDevice`'s, so that both lists name every finish.
    static std::vector<Finish> mergedFinishes(std::vector<Finish> earlier, const std::string& earlierDevice,
                                              std::vector<Finish> later, const std::string& laterDevice);

  private:
    static void countOwn(engine::Preferences& prefs, std::string_view saveName, std::int32_t Counts::*count);
};
