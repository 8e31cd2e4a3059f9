#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Every key the game keeps in the preference store, and the fixed texts stored under them. Saved
// stores hold these exact texts, so a key spelt differently in one place would quietly lose the
// player's results: every reader and writer takes its key from here.
//
// The keys per toy are the toy's save name (the board's MentesName, equal to its model name)
// followed directly by a suffix; the menu reads the grade with the model name, which is why the two
// names must agree.
class PreferenceKeys {
  public:
    // --- fixed keys ------------------------------------------------------------------------------
    // What a key's value is, and whether a progress file carries it to another device or the key
    // belongs to this device alone.
    enum class Kind { Int, Float, Text };
    enum class Reach { Device, Progress };
    struct FixedKey {
        std::string_view text;
        Kind kind;
        Reach reach;
    };

// Every key with a fixed text, once: KEY(constant, text, kind, reach). Adding a key is one line here;
// the constants below, the progress file's choice of keys and the spelling test all come from it.
#define TOYRING_FIXED_PREFERENCE_KEYS(KEY)                                                               \
    /* SHA-256 of the save text, lower-case hex */                                                       \
    KEY(kHash, "HASH", Text, Device)                                                                     \
    /* the digest of a save text on its way to the disk, stored and flushed before the file is replaced; \
       once it is, "HASH" takes it and this key goes. A save matching either loads, so a kill between    \
       the two writes still leaves a pair that does */                                                   \
    KEY(kPendingHash, "HASH_PENDING", Text, Device)                                                      \
    KEY(kToys, "toys", Text, Device)                        /* model name of the toy loaded last */      \
    KEY(kLanguage, "language", Text, Progress)              /* interface language code */                \
    KEY(kPadloColor, "padloColor", Int, Progress)           /* floor colour preset */                    \
    KEY(kSkymat, "skymat", Int, Progress)                   /* 0 day look, 1 night look */               \
    KEY(kBackgroundcolor, "Backgroundcolor", Int, Progress) /* background colour preset */               \
    KEY(kFpsCounter, "fpsCounter", Int, Device)             /* 1 shows the frame counter */              \
    /* this data folder's device id, 16 random hex digits made when first needed; the per-device counts  \
       and recent times name it (ToyStatistics) */                                                       \
    KEY(kDeviceId, "deviceId", Text, Device)                                                             \
    /* the player's switches of the settings panel, 0 or 1; PlayerSettings knows their defaults */       \
    KEY(kSound, "sound", Int, Device)                 /* 1 lets any sound reach the speaker */           \
    KEY(kMusic, "music", Int, Device)                 /* 1 plays the room's music */                     \
    KEY(kVibration, "vibration", Int, Device)         /* 1 buzzes at a fault where it can */             \
    KEY(kReducedMotion, "reducedMotion", Int, Device) /* 1 keeps the room and finish still */            \
    KEY(kTurnAssist, "turnAssist", Int, Device)       /* 1 eases the ring onto a slot */                 \
    KEY(kGraphics, "graphics", Int, Device)           /* 1 detailed, 0 simple drawing */                 \
    /* the interface colour preset chosen last, and 1 once one was chosen (the scene navigation          \
       re-applies it at its start only then) */                                                          \
    KEY(kGuiColor, "GuiColor", Int, Progress)                                                            \
    KEY(kSave, "Save", Int, Progress)

#define TOYRING_KEY_CONSTANT(name, text, kind, reach) static constexpr std::string_view name = text;
    TOYRING_FIXED_PREFERENCE_KEYS(TOYRING_KEY_CONSTANT)
#undef TOYRING_KEY_CONSTANT

#define TOYRING_KEY_ENTRY(name, text, kind, reach) FixedKey{text, Kind::kind, Reach::reach},
    static constexpr FixedKey kFixedKeys[] = {TOYRING_FIXED_PREFERENCE_KEYS(TOYRING_KEY_ENTRY)};
#undef TOYRING_KEY_ENTRY

    static constexpr std::string_view kNoHash = "NO_HASH_GENERATED";  // what "HASH" reads as when absent

    // The categories whose toy lists remember their scroll position, by piece count.
    static constexpr std::array<int, 5> kScrollCategories = {3, 5, 7, 10, 13};
    // float: the toy list's normalised scroll position (1 top, 0 bottom), e.g. "Toys3_scrollpos".
    static std::string scrollPosKey(int pieceCount);
    // int: 1 once a scroll position is stored for the category, e.g. "Toys3_scrollmentes".
    static std::string scrollMentesKey(int pieceCount);

    // --- per-toy keys ----------------------------------------------------------------------------
    // The suffixes after the save name, for code that takes a per-toy key apart (splitPerToyKey).
    static constexpr std::string_view kKirakvaSuffix = "kirakva";
    static constexpr std::string_view kBestTimeSuffix = "bestTime";
    static constexpr std::string_view kOsztalyzatSuffix = "osztalyzat";
    static constexpr std::string_view kAttemptsSuffix = "attempts";
    static constexpr std::string_view kFinishesSuffix = "finishes";
    static constexpr std::string_view kFaultsSuffix = "faults";
    static constexpr std::string_view kRecentSuffix = "recent";
    static constexpr std::string_view kCountsSuffix = "counts";
    // text: "kirakva" once the toy was completed, "nincskirakva" after a restart ("assembled").
    static std::string kirakvaKey(std::string_view saveName);
    // float: the best finishing time in seconds; 0 means none.
    static std::string bestTimeKey(std::string_view saveName);
    // text: the best grade so far ("osztalyzat": grade).
    static std::string osztalyzatKey(std::string_view saveName);
    // int: boards of the toy that took their first send, on every device (the sum of the parts in
    // countsKey).
    static std::string attemptsKey(std::string_view saveName);
    // int: finished attempts, on every device.
    static std::string finishesKey(std::string_view saveName);
    // int: wrong sends, on every device.
    static std::string faultsKey(std::string_view saveName);
    // text: the last finishing times in seconds, oldest first, comma-separated, each with the device
    // and attempt that made it ("12.5@3f09a1c27d5e4b68#4,9.75@3f09a1c27d5e4b68#6").
    static std::string recentKey(std::string_view saveName);
    // text: the three counts of each device, "DEVICE:ATTEMPTS:FINISHES:FAULTS", comma-separated.
    static std::string countsKey(std::string_view saveName);

    // --- progress ---------------------------------------------------------------------------------
    // What a progress file carries from one device to another: the per-toy results and statistics,
    // the scroll positions, and the fixed keys of Reach::Progress (the language and the looks).
    // The kind of a progress key's value; nothing for a key that is not progress.
    static std::optional<Kind> progressKind(std::string_view key);
    // The save name of a per-toy key and its suffix ("elephant", "bestTime"); nothing for other keys.
    static std::optional<std::pair<std::string_view, std::string_view>> splitPerToyKey(std::string_view key);

    // --- texts stored under the per-toy keys -------------------------------------------------------
    // Only this text counts as completed; anything else, "nincskirakva" included, reads as not.
    static constexpr std::string_view kKirakva = "kirakva";
    static constexpr std::string_view kNincsKirakva = "nincskirakva";
    // The three grades, lowest first; any other text means no grade.
    static constexpr std::string_view kBronze = "bronze";
    static constexpr std::string_view kSilver = "silver";
    static constexpr std::string_view kGold = "gold";
    // Grades by rank, 0 none to 3 gold, so that "already holds this grade or a better one" is one
    // comparison. Any other stored text ranks as none and so never keeps a grade from being stored.
    static constexpr int gradeRank(std::string_view grade) {
        return grade == kGold ? 3 : grade == kSilver ? 2 : grade == kBronze ? 1 : 0;
    }
};
