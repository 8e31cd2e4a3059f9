/*
 * Counts how often a toy was attempted, finished and missed, and keeps its last few finishing
 * times, all as entries in the preference store. An event goes through countOwn, which reads the
 * parts of all devices, raises this device's own part and lets storeCounts write the parts and
 * their totals together. A finish then also joins the stored list of recent times, tagged with the
 * device and the attempt number it has just counted. The parse functions and their text
 * counterparts define the two stored formats, and a bad part voids the counts as a whole but costs
 * the finishes only that part. Nothing is cached here, so each call works from what the store
 * holds at that moment.
 */
#include "data/ToyStatistics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

#include "data/PreferenceKeys.h"
#include "platform/storage/Preferences.h"

namespace {

constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kMaxDeviceId = 40;

// The comma-separated parts of a text, each handed to `part`; the empty text has none, "a," two.
template <class Part>
void forEachPart(std::string_view text, Part part) {
    // Emptiness is tested only here, before the loop. Once "a," has given up its "a", the empty
    // rest is still handed on as a second part.
    if (text.empty()) {
        return;
    }
    for (;;) {
        const std::size_t comma = text.find(',');
        // Without a comma the position is npos, and substr then yields the whole rest, which is
        // the last part.
        part(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            return;
        }
        text.remove_prefix(comma + 1);
    }
}

// A whole count from 0 to 2^31 - 1, written in decimal digits alone.
std::optional<std::int32_t> countOf(std::string_view text) {
    std::int32_t count = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), count);
    // from_chars takes a leading minus, so "-0" would pass as 0 without the test for it. "12a"
    // stops short of the end, and "2147483648" reports a range error; both are refused.
    if (text.empty() || text.front() == '-' || parsed.ec != std::errc() ||
        parsed.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return count;
}

// The allowed characters leave out the comma, ':', '@' and '#', which separate the fields of the
// stored texts, so an id can be written into them without escaping.
bool isDeviceId(std::string_view id) {
    return !id.empty() && id.size() <= kMaxDeviceId && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

std::optional<float> timeOf(std::string_view text) {
    float time = 0.0f;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), time);
    // from_chars also reads "inf" and "nan", so a successful parse alone does not make a usable
    // time.
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || !std::isfinite(time) ||
        time <= 0.0f) {
        return std::nullopt;
    }
    return time;
}

// Without a given precision, to_chars writes the shortest text that reads back as the same float,
// which lets a finish still compare equal after being stored. The longest such text is well under
// 32 characters.
std::string number(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// Adds in 64 bits and then clamps, so 2147483647 + 1 stays 2147483647 instead of overflowing. Only
// the upper end is clamped; there is no lower bound.
std::int32_t sum(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{a} + b, kMaxCount));
}

void keepLast(std::vector<ToyStatistics::Finish>& finishes) {
    // The size test also protects the iterator arithmetic, as end() minus kRecentTimes would lie
    // before begin() in a shorter list. Of seven finishes the first two go.
    if (finishes.size() > ToyStatistics::kRecentTimes) {
        finishes.erase(finishes.begin(),
                       finishes.end() - static_cast<std::ptrdiff_t>(ToyStatistics::kRecentTimes));
    }
}

}  // namespace

// Takes the totals as they are stored, negative ones included; deviceCounts raises those to zero
// when it builds a part from them.
ToyStatistics ToyStatistics::read(const engine::Preferences& prefs, std::string_view saveName) {
    ToyStatistics stats;
    stats.attempts = prefs.getInt(PreferenceKeys::attemptsKey(saveName));
    stats.finishes = prefs.getInt(PreferenceKeys::finishesKey(saveName));
    stats.faults = prefs.getInt(PreferenceKeys::faultsKey(saveName));
    stats.recent = parseRecent(prefs.getString(PreferenceKeys::recentKey(saveName)));
    return stats;
}

void ToyStatistics::countAttempt(engine::Preferences& prefs, std::string_view saveName) {
    countOwn(prefs, saveName, &Counts::attempts);
}

void ToyStatistics::countFault(engine::Preferences& prefs, std::string_view saveName) {
    countOwn(prefs, saveName, &Counts::faults);
}

void ToyStatistics::countFinish(engine::Preferences& prefs, std::string_view saveName, float seconds) {
    // Counting comes first, because it stores this device's part under its id; the read below then
    // finds the attempt number that tags the finish.
    countOwn(prefs, saveName, &Counts::finishes);
    const std::string device = thisDevice(prefs);
    const std::int32_t attempt = deviceCounts(prefs, saveName, device)[device].attempts;
    const std::string key = PreferenceKeys::recentKey(saveName);
    std::vector<Finish> finishes = parseFinishes(prefs.getString(key));
    finishes.push_back({seconds, device, attempt});
    keepLast(finishes);
    prefs.setString(key, finishesText(finishes));
}

void ToyStatistics::countOwn(engine::Preferences& prefs, std::string_view saveName,
                             std::int32_t Counts::*count) {
    const std::string device = thisDevice(prefs);
    DeviceCounts counts = deviceCounts(prefs, saveName, device);
    // A count at the top of its range stays there rather than wrap to a negative one.
    std::int32_t& own = counts[device].*count;
    own = own < kMaxCount ? own + 1 : own;
    storeCounts(prefs, saveName, counts);
}

std::string ToyStatistics::thisDevice(engine::Preferences& prefs) {
    std::string id = prefs.getString(PreferenceKeys::kDeviceId);
    if (isDeviceId(id)) {
        return id;
    }
    // Not the game's seeded random source: two data folders started with the same --seed are still
    // two devices.
    std::random_device entropy;
    // Each draw supplies 32 bits, one for the upper half and one for the lower.
    const std::uint64_t bits = (std::uint64_t{entropy()} << 32) ^ entropy();
    static constexpr char kDigits[] = "0123456789abcdef";
    id.assign(16, '0');
    for (std::size_t i = 0; i < id.size(); ++i) {
        // The lowest four bits become the first character, so the text is the number's hex digits
        // in reverse: 0x1A gives "a1" followed by fourteen zeros.
        id[i] = kDigits[(bits >> (4 * i)) & 0xF];
    }
    prefs.setString(PreferenceKeys::kDeviceId, id);
    return id;
}

ToyStatistics::DeviceCounts ToyStatistics::deviceCounts(const engine::Preferences& prefs,
                                                        std::string_view saveName,
                                                        const std::string& device) {
    // Empty text parses to an empty map, so the parse alone cannot tell a stored empty list from a
    // key that was never written; hasKey decides that. Text that does not parse falls back to the
    // totals, just like a missing key.
    if (std::optional<DeviceCounts> stored =
            parseCounts(prefs.getString(PreferenceKeys::countsKey(saveName)));
        stored && prefs.hasKey(PreferenceKeys::countsKey(saveName))) {
        return *stored;
    }
    // Counted here before counts were kept per device (an edited negative total counts as none).
    const ToyStatistics totals = read(prefs, saveName);
    const Counts own{std::max(totals.attempts, 0), std::max(totals.finishes, 0), std::max(totals.faults, 0)};
    DeviceCounts counts;
    // A toy with no history gets no part at all, rather than one full of zeros.
    if (own != Counts()) {
        counts[device] = own;
    }
    return counts;
}

void ToyStatistics::storeCounts(engine::Preferences& prefs, std::string_view saveName,
                                const DeviceCounts& counts) {
    Counts total;
    // The totals are summed afresh from the parts each time, so the stored totals are overwritten
    // and never added to. Each sum stops at the top of the range.
    for (const auto& [device, part] : counts) {
        total = {sum(total.attempts, part.attempts), sum(total.finishes, part.finishes),
                 sum(total.faults, part.faults)};
    }
    prefs.setString(PreferenceKeys::countsKey(saveName), countsText(counts));
    prefs.setInt(PreferenceKeys::attemptsKey(saveName), total.attempts);
    prefs.setInt(PreferenceKeys::finishesKey(saveName), total.finishes);
    prefs.setInt(PreferenceKeys::faultsKey(saveName), total.faults);
}

std::optional<ToyStatistics::DeviceCounts> ToyStatistics::parseCounts(std::string_view text) {
    DeviceCounts counts;
    bool whole = true;
    // The return inside the lambda ends only the current part. Later parts are still read, but
    // once cleared, the flag stays false and the result is nullopt.
    forEachPart(text, [&](std::string_view part) {
        std::string_view fields[4];
        // Cuts off one field per colon. A missing field stays empty, which countOf refuses, and in
        // "a:1:2:3:4" the "4" is left over in part, which the check below refuses.
        for (std::string_view& field : fields) {
            const std::size_t colon = part.find(':');
            field = part.substr(0, colon);
            part = colon == std::string_view::npos ? std::string_view() : part.substr(colon + 1);
        }
        const auto attemptCount = countOf(fields[1]);
        const auto finishCount = countOf(fields[2]);
        const auto faultCount = countOf(fields[3]);
        if (!part.empty() || !isDeviceId(fields[0]) || !attemptCount || !finishCount || !faultCount ||
            counts.contains(fields[0])) {
            whole = false;
            return;
        }
        counts.emplace(std::string(fields[0]), Counts{*attemptCount, *finishCount, *faultCount});
    });
    return whole ? std::optional(std::move(counts)) : std::nullopt;
}

std::string ToyStatistics::countsText(const DeviceCounts& counts) {
    std::string text;
    // The map is ordered by device id, so equal counts always give the same text.
    for (const auto& [device, part] : counts) {
        text += (text.empty() ? "" : ",") + device + ':' + std::to_string(part.attempts) + ':' +
                std::to_string(part.finishes) + ':' + std::to_string(part.faults);
    }
    return text;
}

std::vector<ToyStatistics::Finish> ToyStatistics::parseFinishes(std::string_view text) {
    std::vector<Finish> finishes;
    forEachPart(text, [&](std::string_view part) {
        // For "12.5@ab#3" the time is "12.5", the tag "ab#3", the device "ab" and the attempt 3.
        // "12.5@ab" has no attempt and is skipped, while a plain "12.5" is kept without a device.
        const std::size_t at = part.find('@');
        const std::optional<float> seconds = timeOf(part.substr(0, at));
        if (!seconds) {
            return;
        }
        if (at == std::string_view::npos) {
            finishes.push_back({*seconds, {}, 0});
            return;
        }
        const std::string_view tag = part.substr(at + 1);
        const std::size_t hash = tag.find('#');
        const std::optional<std::int32_t> attempt =
            hash == std::string_view::npos ? std::nullopt : countOf(tag.substr(hash + 1));
        if (attempt && isDeviceId(tag.substr(0, hash))) {
            finishes.push_back({*seconds, std::string(tag.substr(0, hash)), *attempt});
        }
    });
    keepLast(finishes);
    return finishes;
}

std::string ToyStatistics::finishesText(const std::vector<Finish>& finishes) {
    std::string text;
    for (const Finish& finish : finishes) {
        text += (text.empty() ? "" : ",") + number(finish.seconds);
        // A finish without a device is written as its time alone, the form parseFinishes reads
        // back with an empty device and attempt 0.
        if (!finish.device.empty()) {
            text += '@' + finish.device + '#' + std::to_string(finish.attempt);
        }
    }
    return text;
}

std::vector<float> ToyStatistics::parseRecent(std::string_view text) {
    std::vector<float> times;
    for (const Finish& finish : parseFinishes(text)) {
        times.push_back(finish.seconds);
    }
    return times;
}

std::vector<ToyStatistics::Finish> ToyStatistics::mergedFinishes(std::vector<Finish> earlier,
                                                                 const std::string& earlierDevice,
                                                                 std::vector<Finish> later,
                                                                 const std::string& laterDevice) {
    std::vector<Finish> merged;
    for (auto [list, device] : {std::pair{&earlier, &earlierDevice}, std::pair{&later, &laterDevice}}) {
        for (Finish& finish : *list) {
            // The device is filled in before the comparison because equality includes it: an
            // untagged 12.5 from device "a" then matches a 12.5 already tagged "a" with attempt 0.
            if (finish.device.empty()) {
                finish.device = *device;
            }
            if (std::find(merged.begin(), merged.end(), finish) == merged.end()) {
                merged.push_back(std::move(finish));
            }
        }
    }
    // Trimming drops from the front, so two lists of five different finishes leave just the later
    // list's five.
    keepLast(merged);
    return merged;
}
