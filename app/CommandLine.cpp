#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/GameRunner.h"
#include "app/Subcommands.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"

namespace app {
namespace {

// Flags every command understands, taken out before a tool command sees its own arguments.
bool ApplyGlobalFlag(const std::vector<std::string>& args, size_t& i, int& exitCode) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
        if (i + 1 >= args.size()) {
            std::cerr << "error: " << a << " needs a value\n";
            exitCode = 2;
            return false;
        }
        out = args[++i];
        return true;
    };
    std::string v;
    if (a == "--log-format") {
        if (!value(v)) return true;
        if (v != "plain" && v != "pretty") {
            std::cerr << "error: --log-format takes plain or pretty\n";
            exitCode = 2;
        } else {
            engine::Log::SetFormat(v == "plain" ? engine::LogFormat::Plain : engine::LogFormat::Pretty);
        }
        return true;
    }
    if (a == "--log-level") {
        if (!value(v)) return true;
        engine::LogLevel level;
        if (!engine::Log::ParseLevel(v, level)) {
            std::cerr << "error: --log-level takes debug, info, warning or error\n";
            exitCode = 2;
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

int RunTool(const std::string& name, const std::vector<std::string>& all) {
    std::vector<std::string> rest;
    int code = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (!ApplyGlobalFlag(all, i, code)) rest.push_back(all[i]);
    if (code) return code;
    return name == "tables" ? RunTablesCommand(rest) : RunPrefsCommand(rest);
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    // The assets of the source tree this build came from, unless --assets names others.
    engine::Paths::SetAssetsDir(SCOUR_DEFAULT_ASSETS);
    // A tool command may follow the global flags: scour --data-dir X prefs list.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "tables" || a == "prefs") {
            std::vector<std::string> args(argv + 1, argv + i);
            args.insert(args.end(), argv + i + 1, argv + argc);
            return RunTool(a, args);
        }
        const bool takesValue =
            a == "--log-format" || a == "--log-level" || a == "--data-dir" || a == "--assets";
        if (!takesValue) break;
        ++i;
    }

    CLI::App cli{
        "Scour: wipe the rooms clean.\n\nTools: scour tables [--as shop|sign|task] FILE...   "
        "scour prefs list|get KEY|set KEY TYPE VALUE|reset",
        "scour"};
    GameOptions o;
    std::string logFormat = "pretty", logLevel = "info", dataDir, assetsDir, window;
    cli.add_flag("--headless", o.headless, "run without window or sound");
    cli.add_option("--frames", o.frames, "stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", o.seconds, "stop after S seconds of game time")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir, "where preferences and local files go");
    cli.add_option("--assets", assetsDir, "the packaged assets folder");
    cli.add_option("--window", window, "window size WxH (default 720x1280)");
    cli.add_option("--input", o.inputScript, "replay pointer events from a script");
    cli.add_option("--seed", o.seed, "seed the game's random generator");
    cli.add_option("--trace", o.traceFile, "write one JSON line per message, state, window and scene event");
    cli.add_option("--log-format", logFormat, "plain: every line is exactly <level>: <message>")
        ->check(CLI::IsMember({"plain", "pretty"}));
    cli.add_option("--log-level", logLevel, "debug, info, warning or error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "error: " << e.what() << "\n\n" << cli.help();
        return 2;
    }
    engine::Log::SetFormat(logFormat == "plain" ? engine::LogFormat::Plain : engine::LogFormat::Pretty);
    engine::LogLevel level = engine::LogLevel::Info;
    engine::Log::ParseLevel(logLevel, level);
    engine::Log::SetLevel(level);
    if (!dataDir.empty()) engine::Paths::SetDataDir(dataDir);
    if (!assetsDir.empty()) engine::Paths::SetAssetsDir(assetsDir);
    if (!window.empty()) {
        int w = 0, h = 0;
        char x = 0;
        if (std::sscanf(window.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w <= 0 || h <= 0) {
            std::cerr << "error: --window takes WIDTHxHEIGHT, for example 720x1280\n";
            return 2;
        }
        o.width = w;
        o.height = h;
    }
    return RunGame(o);
}

}  // namespace app
