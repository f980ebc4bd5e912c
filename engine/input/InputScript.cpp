/*
 * Turns script text into a list of commands and plays them back as pointer events, one Step a
 * frame. Parse checks the whole text before anything runs, so a malformed line yields an error and
 * no script. Step then works through the list with three pieces of state: the index of the current
 * command, whether it has begun, and how many frames it has used. Events go into the shared Input
 * state, whose per-frame flags BeginFrame clears, so Step belongs after BeginFrame and before the
 * game reads the pointer.
 */
#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/io/WholeFile.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Splits on any run of whitespace, so tabs and a trailing carriage return vanish. There is no
// quoting: a name or file with a space in it becomes two words and fails the argument count.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Succeeds only if the whole word is used up: "12.5" passes, "12px" stops at "p" and is refused. A
// leading "+" is refused too, as from_chars does not take one.
bool Number(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// As Number, for whole numbers from 0 up; "2.5" fails because parsing stops at the dot, and a
// value too large for an int fails through ec.
bool Count(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& fileName,
                                              std::string& error) {
    InputScript script;
    script.file = fileName;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Returns nullopt so that a caller can write "return fail(...)" for the optional result. It
    // captures lineNo by reference and so reports the line being read.
    auto fail = [&](const std::string& what) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // The cut comes before the split into words, so a '#' inside a name also starts a comment.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        auto w = Words(raw);
        if (w.empty()) continue;
        // A fresh command for each line, so unset fields keep their defaults; wait-state relies on
        // a.x being 0 when no limit is given.
        InputCommand c{};
        c.line = lineNo;
        const std::string& cmd = w[0];
        // n counts the arguments without the command word. It must be tested first in each
        // condition, since the short circuit is what keeps w[1] and later words from being read
        // when absent.
        auto needs = [&](size_t n) { return w.size() == n + 1; };
        if (cmd == "wait") {
            if (!needs(1) || !Count(w[1], c.frames)) return fail("expected: wait N (frames)");
            c.kind = InputCommand::Kind::Wait;
        } else if (cmd == "wait-seconds") {
            // Written as !(x >= 0) rather than x < 0 so that "nan", which from_chars accepts, is
            // refused as well.
            if (!needs(1) || !Number(w[1], c.a.x) || !(c.a.x >= 0))
                return fail("expected: wait-seconds S (seconds of game time, at least 0)");
            c.kind = InputCommand::Kind::WaitSeconds;
        } else if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "click") {
            if (!needs(2) || !Number(w[1], c.a.x) || !Number(w[2], c.a.y))
                return fail("expected: " + cmd + " X Y");
            c.kind = cmd == "down"   ? InputCommand::Kind::Down
                     : cmd == "move" ? InputCommand::Kind::Move
                     : cmd == "up"   ? InputCommand::Kind::Up
                                     : InputCommand::Kind::Click;
        } else if (cmd == "drag") {
            if (!needs(5) || !Number(w[1], c.a.x) || !Number(w[2], c.a.y) || !Number(w[3], c.b.x) ||
                !Number(w[4], c.b.y) || !Count(w[5], c.frames) || c.frames < 1)
                return fail("expected: drag X1 Y1 X2 Y2 N (N at least 1)");
            c.kind = InputCommand::Kind::Drag;
        } else if (cmd == "click-ui") {
            if (!needs(1)) return fail("expected: click-ui NAME");
            c.kind = InputCommand::Kind::ClickUi;
            c.text = w[1];
        } else if (cmd == "wait-state") {
            // An optional limit in seconds of game time, for states a whole level away.
            if (!(needs(1) || (needs(2) && Number(w[2], c.a.x) && c.a.x > 0)))
                return fail("expected: wait-state STATE [S] (S: seconds of game time, above 0)");
            c.kind = InputCommand::Kind::WaitState;
            c.text = w[1];
        } else if (cmd == "screenshot") {
            if (!needs(1)) return fail("expected: screenshot FILE");
            c.kind = InputCommand::Kind::Screenshot;
            c.text = w[1];
        } else if (cmd == "texts") {
            if (!needs(1)) return fail("expected: texts FILE");
            c.kind = InputCommand::Kind::Texts;
            c.text = w[1];
        } else if (cmd == "quit") {
            if (!needs(0)) return fail("expected: quit");
            c.kind = InputCommand::Kind::Quit;
        } else {
            return fail("unknown command \"" + cmd + "\" (known: " + KNOWN_COMMANDS + ")");
        }
        script.commands.push_back(c);
    }
    return script;
}

// The path doubles as the script's name, so parse errors and the log lines Step writes both begin
// with it.
std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::optional<std::string> text = ReadWholeFile(path, MAX_BYTES, "input script", error);
    if (!text) return std::nullopt;
    return Parse(*text, path, error);
}

// The search starts at index, which moves on only when a command is done, so a click or drag
// halfway through still counts.
bool InputScript::PointerCommandsAhead() const {
    for (size_t i = index; i < commands.size(); ++i)
        switch (commands[i].kind) {
            case InputCommand::Kind::Down:
            case InputCommand::Kind::Move:
            case InputCommand::Kind::Up:
            case InputCommand::Kind::Click:
            case InputCommand::Kind::Drag:
            case InputCommand::Kind::ClickUi:
                return true;
            default:
                break;
        }
    return false;
}

bool InputScript::Step() {
    // Commands that take no frame of their own run until one that does.
    while (index < commands.size()) {
        // A reference, because since and a click-ui's position are stored in the command between
        // frames.
        InputCommand& c = commands[index];
        // Must be read before inCommand is set: it is true only on the pass that starts the
        // command.
        const bool first = !inCommand;
        inCommand = true;
        // Every finished command must go through here, or the next would inherit its progress and
        // not count as first. After it, "continue" runs the next command in this same frame, while
        // "return true" ends the frame.
        auto done = [&] {
            inCommand = false;
            progress = 0;
            ++index;
        };
        switch (c.kind) {
            case InputCommand::Kind::Wait:
                if (c.frames == 0) {
                    done();
                    continue;
                }
                // With N = 3, progress reaches 1, 2, 3 and the third call finishes; the next
                // command starts a frame later.
                if (++progress >= c.frames) done();
                return true;
            case InputCommand::Kind::WaitSeconds:
                if (first) c.since = Time::SecondsPrecise();
                if (Time::SecondsPrecise() - c.since >= c.a.x) {
                    done();
                    continue;
                }
                return true;
            case InputCommand::Kind::Down:
                Input::PointerDown(c.a);
                done();
                return true;
            case InputCommand::Kind::Move:
                Input::PointerMove(c.a);
                done();
                return true;
            case InputCommand::Kind::Up:
                Input::PointerUp(c.a);
                done();
                return true;
            case InputCommand::Kind::Click:
                // Press and release fall in separate frames, so the game sees the pointer held in
                // between.
                if (progress++ == 0) {
                    Input::PointerDown(c.a);
                } else {
                    Input::PointerUp(c.a);
                    done();
                }
                return true;
            case InputCommand::Kind::Drag: {
                if (progress == 0) {
                    Input::PointerDown(c.a);
                } else if (progress <= c.frames) {
                    // With N = 4, progress 1 to 4 gives 1/4, 2/4, 3/4 and the exact end point;
                    // press and release add a frame each, six in all. The cast avoids integer
                    // division.
                    Input::PointerMove(c.a + (c.b - c.a) * (static_cast<float>(progress) / c.frames));
                } else {
                    Input::PointerUp(c.b);
                    done();
                    return true;
                }
                ++progress;
                return true;
            }
            case InputCommand::Kind::ClickUi: {
                if (first || progress == 0) {
                    // The element is looked up once, at the press. A missing one is logged and
                    // skipped without setting a failure code.
                    std::optional<Vec2> at = uiLocator ? uiLocator(c.text) : std::nullopt;
                    if (!at) {
                        Log::Error(file + ":" + std::to_string(c.line) +
                                   ": click-ui: no active UI element named " + c.text);
                        done();
                        continue;
                    }
                    // Keeps the spot so that the release lands where the press did, even if the
                    // element has moved or gone by then.
                    c.a = *at;
                    Input::PointerDown(c.a);
                    progress = 1;
                } else {
                    Input::PointerUp(c.a);
                    done();
                }
                return true;
            }
            case InputCommand::Kind::WaitState: {
                // Checked before the limit, so a state reached on the very last step still counts.
                if (stateProvider && stateProvider() == c.text) {
                    done();
                    continue;
                }
                if (first) c.since = Time::SecondsPrecise();
                const bool timed = c.a.x > 0;
                // Without a limit, 600 calls wait and the 601st gives up. With one, progress stays
                // untouched and game time decides.
                if (timed ? Time::SecondsPrecise() - c.since > c.a.x : ++progress > WAIT_STATE_LIMIT) {
                    // Rounded up for the message only: a limit of 2.5 is reported as 3 s.
                    const std::string after = timed ? std::to_string(static_cast<int>(std::ceil(c.a.x))) + " s"
                                                    : std::to_string(WAIT_STATE_LIMIT) + " frames";
                    Log::Error(file + ":" + std::to_string(c.line) + ": wait-state " + c.text +
                               ": gave up after " + after + " (state is " +
                               (stateProvider ? stateProvider() : std::string("unknown")) + ")");
                    failure = 3;
                    quit = true;
                    done();
                    return false;
                }
                return true;
            }
            case InputCommand::Kind::Screenshot:
                if (screenshotTaker)
                    screenshotTaker(c.text);
                else
                    Log::Error(file + ":" + std::to_string(c.line) +
                               ": screenshot: only the window build draws frames");
                done();
                continue;
            case InputCommand::Kind::Texts:
                if (textsTaker)
                    textsTaker(c.text);
                else
                    Log::Error(file + ":" + std::to_string(c.line) + ": texts: only the window build draws frames");
                done();
                continue;
            case InputCommand::Kind::Quit:
                // Commands after a quit stay in the list, so Finished can still be false here;
                // QuitRequested is what tells.
                quit = true;
                done();
                return false;
        }
    }
    // Reached in the same frame when the last command takes none; after one that does, the next
    // call gets here.
    return false;
}

}  // namespace engine
