/*
 * Runs text commands against the engine, one line at a time, and answers each with one line of
 * JSON. A line is split into words, the first word picks the command, and a command that cannot go
 * on throws, which execute turns into an answer with an "error" key, so the console can take the
 * next line. Commands that need time to pass set up the input and then go through step, which
 * advances the engine by the frame time last set with dt. A backend is needed only to show frames
 * and to take screenshots.
 */
#include "app/Console.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/encoding/Numbers.h"
#include "platform/storage/Preferences.h"
#include "platform/system/Backend.h"
#include "platform/ui/UiPointer.h"

using engine::Json;

namespace {

// Carries a message for whoever typed the command. It does not derive from std::exception, so
// execute catches it by its own type.
struct CommandError {
    std::string message;
};

// A frame time beyond this is no frame any more; it would only stall the run.
constexpr float kLongestFrame = 1.0f;

// An indent of -1 keeps the JSON on a single line. Bytes that are not valid UTF-8 are replaced
// instead of making dump throw; this matters because error answers, which repeat the user's words,
// are built inside catch blocks, where a second exception would leave execute.
std::string answer(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json ok() {
    return Json{{"ok", true}};
}

// The counts include the command word itself: "step N" is 2 to 2, and "key NAME [FRAMES]" is 2 to
// 3.
void expectWords(const std::vector<std::string>& words, std::size_t least, std::size_t most,
                 const char* usage) {
    if (words.size() < least || words.size() > most) {
        throw CommandError{std::string("usage: ") + usage};
    }
}

int wholeNumber(const std::string& text, const char* what) {
    const std::optional<int> value = engine::parseWholeNumber<int>(text);
    if (!value) {
        throw CommandError{std::string(what) + " must be a whole number, not '" + text + "'"};
    }
    return *value;
}

float number(const std::string& text, const char* what) {
    const std::optional<float> value = engine::parseNumber(text);
    if (!value) {
        throw CommandError{std::string(what) + " must be a number, not '" + text + "'"};
    }
    return *value;
}

// Objects are shown by their scene path, as the console's own commands take them.
class PathWriter : public engine::SaveContext {
  public:
    // A reference to no object becomes JSON null, which a reader can tell from a path.
    void writeObject(const engine::Object* object, Json& out) const override {
        out = object ? Json(object->path()) : Json(nullptr);
    }
};

// Turns a failed lookup into a CommandError, so callers can use the reference without a check.
engine::Object& objectAt(engine::Engine& engine, const std::string& path) {
    engine::Object* object = engine.findByPath(path);
    if (!object) {
        throw CommandError{"no object at path '" + path + "'"};
    }
    return *object;
}

// A component on the object with its field table, or the object itself under "Object" or "Transform".
struct Described {
    // Refers to a table held elsewhere and to a live object, so a Described is meant for use
    // within one command and not for keeping.
    const engine::FieldTable& fields;
    engine::FieldOwner owner;
};

// "Object" and "Transform" both lead to the object's own field table, and they are tested before
// the components, so a component of either name could not be reached here.
Described describe(engine::Object& object, const std::string& kind) {
    if (kind == "Object" || kind == "Transform") {
        return {engine::Object::fields(), object};
    }
    engine::Component* component = object.findComponent(kind);
    if (!component) {
        throw CommandError{"object '" + object.path() + "' has no component " + kind};
    }
    return {component->fieldTable(), *component};
}

}  // namespace

// `backend` may be null, as in a headless run: step then runs frames without presenting them, and
// screenshot is refused.
Console::Console(engine::Engine& engine, engine::Backend* backend) : engine_(engine), backend_(backend) {}

// True after the quit command as well as when the game itself has asked to quit.
bool Console::quitting() const {
    return quitting_ || engine_.quitRequested();
}

// Blanks divide words except inside double quotes, so `press "Menu/Big Button"` gives two words.
// `error` is set on failure but not cleared on success, so the caller has to pass it in empty.
std::vector<std::string> Console::split(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"') {
                // The closing quote ends the quoting but not the word: a"b c"d is the single word
                // "ab cd".
                quoted = false;
            } else if (c == '\\' && i + 1 < line.size()) {
                // Inside quotes a backslash takes the next character as it is, so \" gives a quote
                // and \n gives the letter n. Outside quotes a backslash is an ordinary character.
                word += line[++i];
            } else {
                word += c;
            }
        } else if (c == '"') {
            quoted = true;
            // Marks a word as begun even if nothing follows, so that "" counts as an empty word
            // and can be given as an argument.
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // Several blanks in a row give no empty words. A carriage return counts as a blank, so
            // a line that ends in CR LF does not leave one on its last word.
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    // The words found so far are dropped, so that half a command is not run.
    if (quoted) {
        error = "a quoted word is not closed";
        return {};
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

std::string Console::execute(const std::string& line) {
    std::string error;
    const std::vector<std::string> words = split(line, error);
    if (!error.empty()) {
        return answer(Json{{"error", error}});
    }
    // A blank line gets an empty string and no JSON. A line holding just "" does not end here: it
    // has one empty word and is answered as an unknown command.
    if (words.empty()) {
        return "";
    }
    try {
        return run(words);
    } catch (const CommandError& e) {
        return answer(Json{{"error", e.message}});
    } catch (const engine::FieldError& e) {
        return answer(Json{{"error", e.what()}});
    } catch (const std::exception& e) {
        // An operation that fails in a way nobody foresaw still answers, and the console goes on.
        return answer(Json{{"error", std::string("the command failed: ") + e.what()}});
    }
}

// Expects at least one word, which execute has made sure of.
std::string Console::run(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "step") {
        expectWords(words, 2, 2, "step N");
        const int frames = wholeNumber(words[1], "N");
        if (frames < 0) {
            throw CommandError{"N must not be negative"};
        }
        step(frames);
        // Reports the engine's own count and time, not N, because step ends early once the engine
        // has been asked to quit.
        return answer(Json{{"frame", engine_.time().frameCount}, {"time", engine_.preciseTime()}});
    }
    if (command == "dt") {
        expectWords(words, 2, 2, "dt SECONDS");
        const float seconds = number(words[1], "SECONDS");
        // Written as a negated range so that a value that is not a number is refused too: every
        // comparison with NaN is false.
        if (!(seconds > 0.0f && seconds <= kLongestFrame)) {
            throw CommandError{"SECONDS must be above 0 and at most 1"};
        }
        // Holds for later drag and key commands as well as for step, until the next dt.
        frameTime_ = seconds;
        return answer(ok());
    }
    if (command == "drag")
        return drag(words);
    if (command == "key")
        return key(words);
    if (command == "press")
        return press(words);
    if (command == "call")
        return call(words);
    if (command == "get")
        return get(words);
    if (command == "find")
        return find(words);
    if (command == "locate")
        return locate(words);
    if (command == "prefs")
        return prefs();
    if (command == "log")
        return log();
    if (command == "screenshot") {
        expectWords(words, 2, 2, "screenshot FILE");
        // Stays empty both without a backend and when the backend has no picture to give; one
        // message serves both cases.
        const std::optional<engine::Picture> shown = backend_ ? backend_->capture() : std::nullopt;
        if (!shown) {
            throw CommandError{"screenshot needs the window backend; run without --headless"};
        }
        if (!engine::savePicture(*shown, engine_, words[1])) {
            throw CommandError{"the screenshot could not be saved to " + words[1] + "; see the log"};
        }
        return answer(ok());
    }
    if (command == "quit") {
        expectWords(words, 1, 1, "quit");
        // Set before the flush, so the console still quits when saving fails and the answer is an
        // error.
        quitting_ = true;
        // The answer tells a driving program that the player's data is on the disk.
        if (!engine_.prefs().flush()) {
            throw CommandError{"the preferences could not be saved; see the log"};
        }
        return answer(ok());
    }
    throw CommandError{"unknown command '" + command + "'"};
}

void Console::step(int frames) {
    // The quit request is looked at before each frame, so none is run after it, and a count of 0
    // runs nothing.
    for (int i = 0; i < frames && !engine_.quitRequested(); ++i) {
        if (!backend_) {
            engine_.frame(frameTime_);
            continue;
        }
        // With a window, presenting and polling are handed to the engine as a callback and belong
        // to the frame, instead of following it here.
        engine_.frame(frameTime_, [this] {
            backend_->present();
            backend_->pollInput(false);
        });
    }
}

// DX and DY are the movement in each frame, not in total: `drag 10 0 5` starts at the middle of
// the screen and ends 50 to the right, after 7 frames, one to touch, five to move and one to lift.
std::string Console::drag(const std::vector<std::string>& words) {
    expectWords(words, 4, 4, "drag DX DY FRAMES");
    const float dx = number(words[1], "DX");
    const float dy = number(words[2], "DY");
    const int frames = wholeNumber(words[3], "FRAMES");
    if (frames < 0) {
        throw CommandError{"FRAMES must not be negative"};
    }
    engine::Input& input = engine_.input();
    engine::Touch touch;
    touch.position = input.screenSize() * 0.5f;

    // `touch` is shared by the calls, so its position adds up from frame to frame. The touch is
    // set before the step, because the frame has to find it in the input.
    auto frameWith = [&](engine::TouchPhase phase, glm::vec2 delta) {
        touch.phase = phase;
        touch.deltaPosition = delta;
        touch.position += delta;
        input.setTouches({touch});
        step(1);
    };
    frameWith(engine::TouchPhase::Began, glm::vec2(0.0f));
    for (int i = 0; i < frames; ++i) {
        frameWith(engine::TouchPhase::Moved, glm::vec2(dx, dy));
    }
    frameWith(engine::TouchPhase::Ended, glm::vec2(0.0f));
    // Takes the lifted finger out of the input, so that it is not left there for the next command.
    input.setTouches({});
    return answer(ok());
}

// The key goes through the bindings that the window gives a real key, held for FRAMES frames: its
// operation runs as it goes down (and again at its pace, for a key that repeats), a drag key's finger
// comes down, moves and lifts again in the frame after the key was let go.
std::string Console::key(const std::vector<std::string>& words) {
    expectWords(words, 2, 3, "key NAME [FRAMES]");
    const std::string& name = words[1];
    const int frames = words.size() == 3 ? wholeNumber(words[2], "FRAMES") : 1;
    if (frames < 1) {
        throw CommandError{"FRAMES must be at least 1"};
    }
    if (!engine::KeyBindings::isKeyName(name)) {
        throw CommandError{"'" + name + "' is not a key name"};
    }
    // The bindings are loaded at the first key command and kept, so held keys and their state pass
    // from frame to frame through the same object.
    if (!keys_) {
        keys_ =
            engine::KeyBindings::load(engine_, engine::KeyBindings::kFile, engine::KeyBindings::isKeyName);
    }
    engine::Input& input = engine_.input();
    auto frameWithKeys = [&] {
        input.setTouches(keys_->frame(engine_, frameTime_, input.screenSize()));
        step(1);
    };
    keys_->pressed(engine_, name);
    for (int i = 0; i < frames; ++i) {
        frameWithKeys();
    }
    keys_->released(name);
    // Only a key with a drag has a finger to lift, so only it costs the extra frame: with FRAMES
    // at 3, a drag key runs 4 frames and another key 3.
    if (const engine::KeyBindings::Binding* b = keys_->binding(name); b && b->drag != glm::vec2(0.0f)) {
        frameWithKeys();  // the finger lifts
    }
    input.setTouches({});
    return answer(ok());
}

std::string Console::press(const std::vector<std::string>& words) {
    expectWords(words, 2, 2, "press PATH");
    // An empty text means that the press was accepted; otherwise it is the reason to show. No
    // frame is run here, so whatever needs time after the press waits for the next step.
    if (const std::string problem = engine::UiPointer::press(objectAt(engine_, words[1])); !problem.empty()) {
        throw CommandError{problem};
    }
    return answer(ok());
}

std::string Console::call(const std::vector<std::string>& words) {
    expectWords(words, 4, 5, "call PATH COMPONENT OPERATION [ARG]");
    engine::Object& object = objectAt(engine_, words[1]);
    const Described described = describe(object, words[2]);
    const engine::FieldTable::Operation* operation = described.fields.operation(words[3]);
    if (!operation) {
        throw CommandError{words[2] + " has no operation " + words[3]};
    }
    const bool hasArgument = words.size() == 5;
    // The argument must be given exactly when the operation takes one. An empty argument can be
    // given as "", which split keeps as a word.
    if (operation->takesArgument != hasArgument) {
        throw CommandError{words[3] +
                           (operation->takesArgument ? " needs an argument" : " takes no argument")};
    }
    operation->call(described.owner, hasArgument ? words[4] : std::string());
    return answer(ok());
}

std::string Console::get(const std::vector<std::string>& words) {
    // Checked by hand because the number of fields has no upper limit, which expectWords would
    // need.
    if (words.size() < 4) {
        throw CommandError{"usage: get PATH COMPONENT FIELD..."};
    }
    engine::Object& object = objectAt(engine_, words[1]);
    const Described described = describe(object, words[2]);
    PathWriter writer;
    // The answer lists the fields in the order they were asked for.
    std::string out = "{";
    for (std::size_t i = 3; i < words.size(); ++i) {
        const engine::FieldTable::Field* field = described.fields.field(words[i]);
        // One unknown name fails the whole command, and the fields already written are dropped
        // with it.
        if (!field) {
            throw CommandError{words[2] + " has no field " + words[i]};
        }
        Json value;
        field->write(described.owner, value, writer);
        // The object is put together as text, which keeps the order asked for and keeps a field
        // named twice. Asking for b and then a gives {"b":...,"a":...}; the first field, at index
        // 3, gets no comma before it.
        out += (i > 3 ? "," : "") + answer(Json(words[i])) + ":" + answer(value);
    }
    return out + "}";
}

std::string Console::find(const std::vector<std::string>& words) {
    expectWords(words, 2, 2, "find TAG");
    engine::Object* object = engine_.findWithTag(words[1]);
    // Finding nothing is an answer, not an error: the path is null.
    return answer(Json{{"path", object ? Json(object->path()) : Json(nullptr)}});
}

std::string Console::locate(const std::vector<std::string>& words) {
    expectWords(words, 2, 2, "locate COMPONENT");
    // Tells a mistyped name from a component that is merely absent: an unregistered name is an
    // error, while a registered one that no object carries gives a null path.
    if (!engine_.registry().has(words[1])) {
        throw CommandError{"unknown component " + words[1]};
    }
    engine::Component* component = engine_.findComponent(words[1]);
    return answer(Json{{"path", component ? Json(component->object().path()) : Json(nullptr)}});
}

std::string Console::prefs() {
    // Starts as an object, not as null, and is filled in place by the preferences.
    Json store = Json::object();
    engine_.prefs().toJson(store);
    return answer(Json{{"prefs", store}});
}

std::string Console::log() {
    // Starts as an array, so that an empty log is answered with [] and not with null.
    Json lines = Json::array();
    for (const engine::LogLine& line : engine_.log().take()) {
        lines.push_back(Json{{"level", engine::levelName(line.level)}, {"text", line.text}});
    }
    return answer(Json{{"log", lines}});
}
