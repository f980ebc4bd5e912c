/*
 * Turns the process arguments into either one tool command or one run of the game. The arguments
 * are scanned by hand for a tool's name first; if one is found, the global flags are taken out and
 * applied, and what remains goes to that tool. Otherwise CLI11 parses the options into a
 * GameOptions, the log and path settings are applied, and RunGame's result becomes the exit code.
 * The paths and the log settings are process-wide state, so they are set before the tool or the
 * game starts.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/GameRunner.h"
#include "app/Subcommands.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "game/launch/Launch.h"

namespace app {
namespace {

// A usage error is one line that says where the options are told, never the whole help.
int UsageError(const std::string& message) {
    // Handing back the code lets a caller report the mistake and leave in one return statement.
    std::cerr << "error: " << message << " (see scour --help)\n";
    return 2;
}

// Flags every command understands, taken out before a tool command sees its own arguments.
bool ApplyGlobalFlag(const std::vector<std::string>& args, size_t& i, int& exitCode) {
    // The result says whether the argument was a global flag, not whether it was a good one: a
    // missing or bad value still gives true and is told through exitCode. A good flag leaves
    // exitCode alone, so an earlier error is not wiped out by a later flag.
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
        if (i + 1 >= args.size()) {
            exitCode = UsageError(a + " needs a value");
            return false;
        }
        // Moves the caller's index onto the value, so the caller's own ++i steps past both words
        // and the value is never taken for a tool's argument.
        out = args[++i];
        return true;
    };
    std::string v;
    if (a == "--log-format") {
        if (!value(v)) return true;
        if (v != "plain" && v != "pretty") {
            exitCode = UsageError("--log-format takes plain or pretty");
        } else {
            engine::Log::SetFormat(v == "plain" ? engine::LogFormat::Plain : engine::LogFormat::Pretty);
        }
        return true;
    }
    if (a == "--log-level") {
        if (!value(v)) return true;
        // Has no value until ParseLevel succeeds, so it may be read only in the else branch.
        engine::LogLevel level;
        if (!engine::Log::ParseLevel(v, level)) {
            exitCode = UsageError("--log-level takes debug, info, warning or error");
        } else {
            engine::Log::SetLevel(level);
        }
        return true;
    }
    if (a == "--data-dir") {
        if (value(v)) engine::Paths::SetDataDir(v);
        return true;
    }
    if (a == "--assets") {
        if (value(v)) engine::Paths::SetAssetsDir(v);
        return true;
    }
    return false;
}

// Checks of a value's text, run before CLI11 converts it: each names what it expects and what it got
// (CLI11 puts "--option: " before the message).
template <class T>
bool WholeNumber(const std::string& text, T& out) {
    // from_chars stops at the first character that does not fit, so the end must be compared too:
    // "12x" converts to 12 but is refused. Empty text, a leading space or plus sign and a number
    // too big for T fail as well.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

CLI::Validator FrameCount() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Signed, so that "-5" is read as a number and then refused by the range test; "2.5"
            // is refused because reading stops at the point.
            int64_t n = 0;
            if (WholeNumber(text, n) && n >= 0) return {};
            return "expected a whole number of frames, 0 or more, got '" + text + "'";
        },
        "");
}

CLI::Validator GameSeconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // from_chars takes "inf" and "nan" too: a run needs a finite length.
            double s = 0;
            // Exponents are read too, so "1e3" is 1000 seconds, while "10s" leaves a character
            // over and is refused.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
            if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(s) && s >= 0)
                return {};
            return "expected a number of seconds, 0 or more (for example 10 or 2.5), got '" + text + "'";
        },
        "");
}

CLI::Validator Seed() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The type sets the range: 4294967296 overflows it, and from_chars takes no minus sign
            // for an unsigned type, so "-1" is refused.
            uint32_t n = 0;
            if (WholeNumber(text, n)) return {};
            return "expected a whole number from 0 to 4294967295, got '" + text + "'";
        },
        "");
}

int RunTool(const std::string& name, const std::vector<std::string>& all) {
    std::vector<std::string> rest;
    int code = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (!ApplyGlobalFlag(all, i, code)) rest.push_back(all[i]);
    // Looked at only after the whole list, so each bad flag gets its error line, and the tool does
    // not start if there was one.
    if (code) return code;
    if (name == "tables") return RunTablesCommand(rest);
    if (name == "prefs") return RunPrefsCommand(rest);
    if (name == "analytics") return RunAnalyticsCommand(rest);
    // The caller passes only the four tool names, so what is left here is check-level. A new tool
    // needs its line above as well as its name in RunCommandLine's scan.
    return RunCheckLevelCommand(rest);
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    // The assets of the source tree this build came from, unless --assets names others.
    engine::Paths::SetAssetsDir(SCOUR_DEFAULT_ASSETS);
    // A tool command may follow the global flags: scour --data-dir X prefs list.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "tables" || a == "prefs" || a == "check-level" || a == "analytics") {
            // Joins what stood before and after the tool's name: for "scour --data-dir X prefs
            // list" the name is at i = 3 and args becomes --data-dir, X, list.
            std::vector<std::string> args(argv + 1, argv + i);
            args.insert(args.end(), argv + i + 1, argv + argc);
            return RunTool(a, args);
        }
        const bool takesValue =
            a == "--log-format" || a == "--log-level" || a == "--data-dir" || a == "--assets";
        if (!takesValue) break;
        // Skips the value, so a data folder called "prefs" does not start the prefs tool.
        ++i;
    }
    // A word that is no tool is a mistake, also with --help (which would otherwise hide it).
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Must name every option that takes a value as a separate word. With --frames missing
        // here, the 100 of "--frames 100" would be reported as an unknown command.
        const bool takesValue = a == "--log-format" || a == "--log-level" || a == "--data-dir" ||
                                a == "--assets" || a == "--frames" || a == "--seconds" || a == "--window" ||
                                a == "--screenshot" || a == "--input" || a == "--seed" || a == "--trace" ||
                                a == "--autoplay-levels" || a == "--guide-shots";
        if (takesValue) {
            ++i;
        } else if (!a.empty() && a[0] != '-') {
            return UsageError("unknown command '" + a +
                              "': the tools are tables, prefs, check-level and analytics");
        }
    }

    CLI::App cli{
        "Scour: wipe the rooms clean.\n\nTools: scour tables [--as shop|sign|task|reward|look] FILE...   "
        "scour prefs list|get KEY|set KEY TYPE VALUE|reset   scour check-level [N...]   scour analytics",
        "scour"};
    cli.footer("The game is saved in the data folder, here " + engine::Paths::DataDir().string() +
               ".\nTo start fresh (level 1, no gold, default settings), delete or rename that folder, or "
               "give --data-dir an empty one.");
    GameOptions o;
    // These are kept as text and applied after the parse; an empty dataDir, assetsDir or window
    // means the option was not given.
    std::string logFormat = "pretty", logLevel = "info", dataDir, assetsDir, window;
    cli.add_flag("--headless", o.headless, "run without window or sound");
    cli.set_version_flag("--version",
                         fmt::format("scour {} ({} {})", SCOUR_VERSION, scour::Launch::FRAMEWORK,
                                     scour::Launch::FRAMEWORK_VERSION),
                         "print Scour's version and its framework's, and exit");
    cli.add_option("--frames", o.frames, "stop after N frames")->check(FrameCount());
    cli.add_option("--seconds", o.seconds, "stop after S seconds of game time")->check(GameSeconds());
    cli.add_option("--data-dir", dataDir,
                   "where the saved game, preferences and local files go (default: $XDG_DATA_HOME/scour, "
                   "else ~/.local/share/scour)");
    cli.add_option("--assets", assetsDir, "the packaged assets folder");
    cli.add_option("--window", window, "window size WxH (default 720x1280)");
    cli.add_option("--screenshot", o.screenshot,
                   "write the last frame as PNG when the run ends (window only)");
    cli.add_option("--guide-shots", o.guideShots,
                   "write a picture each time the guidance's hand shows, to DIR/guide-N.png, with a line of "
                   "DIR/guides.jsonl saying the level, view, guidance line and where the hand is (window only)");
    cli.add_option("--input", o.inputScript, "replay pointer events from a script");
    cli.add_flag("--autoplay", o.autoplay,
                 "let the built-in player play the stored level with the pointer, win it and press next (after "
                 "the last pointer command of an --input script)");
    // Kept so that count() can tell after the parse whether the option was given, which the number
    // alone does not show.
    CLI::Option* autoplayLevels =
        cli.add_option("--autoplay-levels", o.autoplayLevels,
                       "let the built-in player win N levels in turn before the run ends (--autoplay: 1)")
            ->check(CLI::Range(1, 1000000));
    cli.add_flag("--even-frames", o.evenFrames,
                 "in a window: each frame counts 1/60 s of game time whatever it takes, as headless frames do "
                 "(runs that are photographed play the same on a loaded machine)");
    cli.add_flag("--fast", o.fast,
                 "with --headless and no --frames, --seconds, --input or --autoplay: run as fast as it goes "
                 "instead of 60 frames a second");
    cli.add_option("--seed", o.seed, "seed the game's random generator")->check(Seed());
    cli.add_option("--trace", o.traceFile, "write one JSON line per message, state, window and scene event");
    cli.add_option("--log-format", logFormat, "plain: every line is exactly <level>: <message>")
        ->check(CLI::IsMember({"plain", "pretty"}));
    cli.add_option("--log-level", logLevel, "debug, info, warning or error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    try {
        // CLI11 reports --help and --version by throwing as well. Both types derive from
        // ParseError, so their handlers must come before its own, or asking for help would end as
        // a usage error.
        cli.parse(argc, argv);
        if (autoplayLevels->count() > 0) o.autoplay = true;  // any N, 1 too, starts the player
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        return UsageError(e.what());
    }
    engine::Log::SetFormat(logFormat == "plain" ? engine::LogFormat::Plain : engine::LogFormat::Pretty);
    engine::LogLevel level = engine::LogLevel::Info;
    // IsMember has already limited the text to the four level names.
    engine::Log::ParseLevel(logLevel, level);
    engine::Log::SetLevel(level);
    if (!dataDir.empty()) engine::Paths::SetDataDir(dataDir);
    if (!assetsDir.empty()) engine::Paths::SetAssetsDir(assetsDir);
    if (!window.empty()) {
        int w = 0, h = 0;
        char x = 0;
        // All three fields must be read and the middle one be an x: "720" fills one field, and
        // "720*1280" fills three but has the wrong separator.
        if (std::sscanf(window.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w <= 0 || h <= 0) {
            return UsageError("--window takes WIDTHxHEIGHT, for example 720x1280");
        }
        o.width = w;
        o.height = h;
        // Lets the window code tell a size that was asked for from the default, even when both are
        // 720x1280.
        o.windowSizeGiven = true;
    }
    // Tested after the parse because it depends on two options, which may come in either order.
    if (o.headless && !o.guideShots.empty())
        return UsageError("--guide-shots draws the window's frames: leave out --headless");
    if (o.headless && !o.screenshot.empty()) {
        return UsageError("--screenshot draws the window's frames: leave out --headless");
    }
    return RunGame(o);
}

}  // namespace app
