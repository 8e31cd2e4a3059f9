#pragma once

#include <cstdint>
#include <string>

// Every time the player sees is written here: the running clock, the short and long forms of a
// finishing or best time, and the plain number of a grade limit on the star labels. Keeping them in
// one place means the board's labels and the controller's labels can never disagree.
class TimeText {
  public:
    // A time brought to whole milliseconds (halves away from zero) and cut into clock parts. Hours
    // wrap at a day and minutes at an hour, as a clock face would show them; the texts below never
    // show hours, so an hour-long attempt reads as its minutes past the hour. A negative time gives
    // parts that are all zero or negative, and each part is written with its own sign (-7.5 s reads
    // "-07.-500 s"): no clock runs backwards, so the texts only need to stay well-formed for one.
    // A time beyond any clock (or not a number) is held to a finite count of milliseconds.
    struct Split {
        std::int64_t totalMilliseconds = 0;
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
        int milliseconds = 0;
    };

    static Split split(float seconds);

    // The on-screen clock: the seconds part as two digits while under a minute, then ">". "Under a
    // minute" here and below is asked of the time rounded to the millisecond, as it is shown.
    static std::string runningClock(float seconds);

    // "07.500 s": seconds and milliseconds. The milliseconds are padded to two digits only, so
    // 45.005 s reads "45.05 s".
    static std::string shortForm(float seconds);

    // "1 m : 23 s : 250 ms": minutes, seconds, milliseconds (two-digit padding again).
    static std::string longForm(float seconds);

    // The short form when `chooser` is under a minute, the long form otherwise. At a finish the
    // attempt's time chooses for both times written, so a best time can show in the long form.
    static std::string chosenForm(float seconds, float chooser);

    // A stored best time in the form its own length chooses, as the board shows it when it starts.
    static std::string bestTimeForm(float seconds) { return chosenForm(seconds, seconds); }

    // A plain number with up to seven significant digits and no trailing zeros: 10 → "10",
    // 7.5 → "7.5", 0.1f → "0.1". Very large or small values use an exponent ("1E+07").
    static std::string number(float value);
};
