/*
 * Turns a level's JSON file into a LevelScript and answers the running level's questions about it.
 * Load parses the file, and Read walks its top-level keys and hands the values to a Reader, whose
 * methods return an optional or a table. A bad value is logged with its JSON path, and the calling
 * method decides how much is dropped with it: one entry, one case or a whole list of bounds. The
 * queries at the end store no progress: callers pass in their counts, which are compared with sums
 * over the jobs in order.
 */
#include "game/gameplay/LevelScript.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/io/JsonFile.h"
#include "engine/log/Log.h"
#include "engine/platform/Paths.h"
#include "game/level/LevelMgr.h"

using nlohmann::json;

namespace scour {
namespace {

// ReadJob indexes this table with a ToolSlot value to name a tool in its error line, so the rows
// must stay in the order of the enum's values.
constexpr std::pair<std::string_view, ToolSlot> TOOL_WORDS[] = {
    {"kettle", ToolSlot::Kettle}, {"sponge", ToolSlot::Sponge}, {"insecticide", ToolSlot::Insecticide},
    {"mop", ToolSlot::Mop},       {"shovel", ToolSlot::Shovel},
};
// Read in both directions: Word looks up the kind by its word, and HazardName the word by its
// kind.
constexpr std::pair<std::string_view, Hazard> HAZARD_WORDS[] = {
    {"flies", Hazard::Fly}, {"rubbish", Hazard::Rubbish}, {"stains", Hazard::Stain}};
// The tool each kind of hazard's job hands over.
constexpr ToolSlot ToolFor(Hazard h) {
    // Whatever is neither Fly nor Rubbish falls through to the kettle, so a new kind of hazard
    // needs a branch of its own here, or ReadJob will demand the kettle for it.
    return h == Hazard::Fly ? ToolSlot::Insecticide : h == Hazard::Rubbish ? ToolSlot::Mop : ToolSlot::Kettle;
}

// Reads one file, telling each problem with the file's name and the JSON path of the value.
class Reader {
  public:
    explicit Reader(const std::string& file) : file(file) {}

    // The path is written like a JSON pointer, with the top of the document as "/". A bad tool in
    // the first job is told as the file's name, then "/jobs/0/tool", then the problem.
    void Error(const std::string& path, const std::string& what) const {
        engine::Log::Error(file + ": " + (path.empty() ? "/" : path) + ": " + what);
    }

    std::optional<float> Number(const json& j, const std::string& path) const {
        // The type is tested first because get<double>() throws on a text.
        if (!j.is_number() || !std::isfinite(j.get<double>())) {
            Error(path, "expected a number");
            return std::nullopt;
        }
        return static_cast<float>(j.get<double>());
    }

    std::optional<engine::Vec3> Vec3(const json& j, const std::string& path) const {
        // The order of the tests matters: indexing a const json that is not an array throws, and
        // an index past its end is undefined, so type and size come before the elements.
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
            Error(path, "expected an array of 3 numbers");
            return std::nullopt;
        }
        engine::Vec3 v;
        for (int i = 0; i < 3; ++i) {
            const double d = j[static_cast<size_t>(i)].get<double>();
            if (!std::isfinite(d)) {
                Error(path + "/" + std::to_string(i), "expected a finite number");
                return std::nullopt;
            }
            v[i] = static_cast<float>(d);
        }
        return v;
    }

    // Finds the value that a word stands for in one of the tables above. N is deduced from the
    // table, so a new row is matched, and listed in the error text, without a change here. A value
    // that is not a text gets the same error as an unknown word.
    template <class T, size_t N>
    std::optional<T> Word(const json& j, const std::string& path, const std::pair<std::string_view, T> (&words)[N],
                          const char* what) const {
        if (j.is_string())
            for (const auto& [word, value] : words)
                if (j.get<std::string>() == word) return value;
        std::string list;
        for (const auto& [word, value] : words) list += (list.empty() ? "" : ", ") + std::string(word);
        Error(path, std::string("expected ") + what + " (" + list + ")");
        return std::nullopt;
    }

    // A view key of a per-view table: "Normal", "Up", "Left", "Down" or "other".
    template <class T, class F>
    ByView<T> Views(const json& j, const std::string& path, F&& read) const {
        // Problems never stop the loop: each bad key or value is told and skipped, and the good
        // views are still returned. An empty table means that Find gives null for every view.
        ByView<T> out;
        if (!j.is_object()) {
            Error(path, "expected an object with a value per view (Normal, Up, Left, Down, other)");
            return out;
        }
        for (const auto& [key, value] : j.items()) {
            const std::string p = path + "/" + key;
            const std::optional<ToolView> view = ViewFromName(key);
            if (!view && key != "other") {
                Error(p, "unknown view (Normal, Up, Left, Down or other)");
                continue;
            }
            // A view whose value could not be read gets no entry, so ByView::Find answers for it
            // with "other" when the table has one, and with null when it has not.
            std::optional<T> v = read(value, p);
            if (!v) continue;
            if (view)
                out.views[*view] = std::move(*v);
            else
                out.other = std::move(*v);
        }
        return out;
    }

    // A view's areas: [{"surface": 0, "corners": [[x, z], [x, z], [x, z], ...]}, ...]; a bad area is left out.
    std::optional<std::vector<ReachArea>> Areas(const json& j, const std::string& path) const {
        // An empty list is refused like a value of the wrong type, so a view that has areas has at
        // least one.
        if (!j.is_array() || j.empty()) {
            Error(path, "expected an array of areas ({\"surface\": y, \"corners\": [[x, z], ...]})");
            return std::nullopt;
        }
        std::vector<ReachArea> out;
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string at = path + "/" + std::to_string(i);
            const json& a = j[i];
            if (!a.is_object() || !a.contains("surface") || !a.contains("corners")) {
                Error(at, "expected an object with a \"surface\" and \"corners\"");
                continue;
            }
            ReachArea area;
            // A problem clears ok but reading goes on, so that one load tells every problem in the
            // area. The flag then keeps the area out of the result.
            bool ok = true;
            for (const auto& [key, value] : a.items()) {
                if (key == "surface") {
                    if (auto y = Number(value, at + "/surface")) area.surface = *y; else ok = false;
                } else if (key == "corners") {
                    if (!value.is_array()) {
                        Error(at + "/corners", "expected an array of [x, z] corners");
                        ok = false;
                        continue;
                    }
                    for (size_t c = 0; c < value.size(); ++c) {
                        const json& xz = value[c];
                        if (!xz.is_array() || xz.size() != 2 || !xz[0].is_number() || !xz[1].is_number() ||
                            !std::isfinite(xz[0].get<double>()) || !std::isfinite(xz[1].get<double>())) {
                            Error(at + "/corners/" + std::to_string(c), "expected [x, z], two finite numbers");
                            ok = false;
                            continue;
                        }
                        area.corners.emplace_back(xz[0].get<float>(), xz[1].get<float>());
                    }
                } else {
                    Error(at + "/" + key, "unknown key (surface or corners)");
                }
            }
            std::string why;
            // The shape is judged only when every corner was read. With a bad corner skipped,
            // Valid would be judging another shape than the one in the file.
            if (ok && !area.Valid(why)) {
                Error(at + "/corners", why);
                ok = false;
            }
            if (ok) out.push_back(std::move(area));
        }
        // When every area was bad the result is nothing, not an empty list. Views then makes no
        // entry, and the view falls back to "other" instead of counting as a view with areas.
        if (out.empty()) return std::nullopt;
        return out;
    }

    // Starts from a default Placement and changes only what was read well. With a good rotation
    // and a position of two numbers, the position is told as an error and keeps its default, while
    // the rotation still counts.
    std::optional<Placement> ReadPlacement(const json& j, const std::string& path) const {
        if (!j.is_object()) {
            Error(path, "expected an object with a rotation and a position");
            return std::nullopt;
        }
        Placement p;
        for (const auto& [key, value] : j.items()) {
            const std::string at = path + "/" + key;
            if (key == "rotation") {
                // Comparing a json value with a text is simply false for other types, so an array
                // goes on to Vec3. So does any other word, which Vec3 then reports.
                if (value == "default") {
                    p.rot = Placement::Rot::Default;
                } else if (auto v = Vec3(value, at)) {
                    p.rot = Placement::Rot::Fixed;
                    p.euler = *v;
                }
            } else if (key == "position") {
                // Two forms place a tool by the camera: the bare word "camera", which leaves
                // p.value at its default, and {"camera": [x, y, z]}, which also fills it. A plain
                // array is a fixed position.
                if (value == "camera") {
                    p.pos = Placement::Pos::Cam;
                } else if (value.is_object() && value.size() == 1 && value.contains("camera")) {
                    if (auto v = Vec3(value["camera"], at + "/camera")) {
                        p.pos = Placement::Pos::Cam;
                        p.value = *v;
                    }
                } else if (auto v = Vec3(value, at)) {
                    p.pos = Placement::Pos::Fixed;
                    p.value = *v;
                }
            } else {
                Error(at, "unknown key (rotation or position)");
            }
        }
        return p;
    }

    std::map<ToolSlot, ByView<Placement>> Placements(const json& j, const std::string& path) const {
        std::map<ToolSlot, ByView<Placement>> out;
        if (!j.is_object()) {
            Error(path, "expected an object with a table per tool");
            return out;
        }
        for (const auto& [key, value] : j.items()) {
            const std::string p = path + "/" + key;
            // The key is wrapped in a json value because Word takes one. An unknown tool is told
            // there and its whole table is skipped.
            if (auto slot = Word(json(key), p, TOOL_WORDS, "a tool"))
                out[*slot] = Views<Placement>(value, p, [&](const json& v, const std::string& q) {
                    return ReadPlacement(v, q);
                });
        }
        return out;
    }

    // Reads one case of a step. A bare text is the short form: a case with that one action, no
    // conditions and no turn. The object form may hold several of each, kept in the order of the
    // file.
    std::optional<FollowCase> Case(const json& j, const std::string& path) const {
        FollowCase c;
        if (j.is_string()) {
            std::string why;
            auto a = ParseFollowAction(j.get<std::string>(), why);
            if (!a) {
                Error(path, why);
                return std::nullopt;
            }
            c.actions.push_back(*a);
            return c;
        }
        if (!j.is_object()) {
            Error(path, "expected a bound or a case with \"if\", \"then\" and \"turn\"");
            return std::nullopt;
        }
        bool ok = true;
        for (const auto& [key, value] : j.items()) {
            const std::string at = path + "/" + key;
            if (key == "turn") {
                // Vec3 tells its own problem, so an empty turn here only has to fail the case.
                c.turn = Vec3(value, at);
                ok = ok && c.turn.has_value();
                continue;
            }
            if (key != "if" && key != "then") {
                Error(at, "unknown key (if, then or turn)");
                ok = false;
                continue;
            }
            if (!value.is_array()) {
                Error(at, "expected an array of texts");
                ok = false;
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                const std::string p = at + "/" + std::to_string(i);
                std::string why;
                const std::string text = value[i].is_string() ? value[i].get<std::string>() : "";
                if (key == "if") {
                    if (auto k = ParseFollowCondition(text, why))
                        c.conditions.push_back(*k);
                    else
                        Error(p, why), ok = false;
                } else {
                    if (auto a = ParseFollowAction(text, why))
                        c.actions.push_back(*a);
                    else
                        Error(p, why), ok = false;
                }
            }
        }
        // One bad part drops the whole case: without one of its conditions or actions it would no
        // longer be the case that the file describes.
        if (!ok) return std::nullopt;
        return c;
    }

    // Stricter than Areas: one bad case gives up the whole list, since the steps left over would
    // be other bounds than those written. An empty array is accepted, and as an entry without
    // steps it hides "other" for its view.
    std::optional<FollowSteps> Steps(const json& j, const std::string& path) const {
        if (!j.is_array()) {
            Error(path, "expected an array of bounds");
            return std::nullopt;
        }
        FollowSteps steps;
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string p = path + "/" + std::to_string(i);
            const json& s = j[i];
            FollowStep step;
            if (s.is_object() && s.contains("first")) {
                // The object must hold "first" alone, because other keys beside it would belong to
                // no case.
                if (s.size() != 1 || !s["first"].is_array()) {
                    Error(p, "expected {\"first\": [cases]}");
                    return std::nullopt;
                }
                for (size_t k = 0; k < s["first"].size(); ++k) {
                    auto c = Case(s["first"][k], p + "/first/" + std::to_string(k));
                    if (!c) return std::nullopt;
                    step.cases.push_back(std::move(*c));
                }
            } else {
                // A plain entry becomes a step with a single case, so both forms reach the follow
                // code in the same shape.
                auto c = Case(s, p);
                if (!c) return std::nullopt;
                step.cases.push_back(std::move(*c));
            }
            steps.push_back(std::move(step));
        }
        return steps;
    }

    std::optional<Job> ReadJob(const json& j, const std::string& path) const {
        if (!j.is_object()) {
            Error(path, "expected a job (view, tool, hazard, count, delay)");
            return std::nullopt;
        }
        Job job;
        bool ok = true;
        // One flag per required key, in the order of keys[] below; the two must change together. A
        // flag is set before the value is checked, so a bad value is not told a second time as
        // missing.
        bool has[5] = {};
        for (const auto& [key, value] : j.items()) {
            const std::string at = path + "/" + key;
            if (key == "view") {
                has[0] = true;
                const std::optional<ToolView> view =
                    value.is_string() ? ViewFromName(value.get<std::string>()) : std::nullopt;
                if (view) {
                    job.view = *view;
                    job.viewName = value.get<std::string>();
                } else {
                    Error(at, "expected a view (Normal, Up, Left or Down)");
                    ok = false;
                }
            } else if (key == "tool") {
                has[1] = true;
                auto slot = Word(value, at, TOOL_WORDS, "a tool");
                ok = ok && slot;
                if (slot) job.tool = *slot;
            } else if (key == "hazard") {
                has[2] = true;
                auto h = Word(value, at, HAZARD_WORDS, "a kind of hazard");
                ok = ok && h;
                if (h) job.hazard = *h;
            } else if (key == "count") {
                has[3] = true;
                // The range is checked on 64 bits before the value is narrowed to int. A count
                // written 2.0 is refused, as it is not stored as an integer. The minimum of 1
                // means that the running sums in the queries grow with every job.
                if (value.is_number_integer() && value.get<int64_t>() >= 1 && value.get<int64_t>() <= 1000) {
                    job.count = value.get<int>();
                } else {
                    Error(at, "expected a whole number 1 to 1000");
                    ok = false;
                }
            } else if (key == "delay") {
                has[4] = true;
                auto d = Number(value, at);
                // Zero is allowed and means at once, in the current view. Only a negative number
                // is told here, since Number has already told a value that is no number.
                if (d && *d < 0) Error(at, "a delay cannot be negative");
                ok = ok && d && *d >= 0;
                if (d) job.delay = *d;
            } else {
                Error(at, "unknown key (view, tool, hazard, count or delay)");
                ok = false;
            }
        }
        const char* keys[] = {"view", "tool", "hazard", "count", "delay"};
        for (int k = 0; k < 5; ++k)
            if (!has[k]) {
                Error(path, std::string("a job needs a \"") + keys[k] + "\"");
                ok = false;
            }
        // Compared only when everything else was read well: a job whose hazard failed still holds
        // the default Stain, and the mismatch told would be a false one. Flies with the mop give
        // "flies are cleaned with the insecticide".
        if (ok && job.tool != ToolFor(job.hazard)) {
            Error(path + "/tool", std::string(HazardName(job.hazard)) + " are cleaned with the " +
                                      std::string(TOOL_WORDS[static_cast<size_t>(ToolFor(job.hazard))].first));
            ok = false;
        }
        if (!ok) return std::nullopt;
        return job;
    }

    std::string file;
};

}  // namespace

// The view returned points at a text literal, so it stays valid for the whole run of the program.
std::string_view HazardName(Hazard hazard) {
    for (const auto& [word, h] : HAZARD_WORDS)
        if (h == hazard) return word;
    return "?";
}

std::optional<LevelScript> LevelScript::Load(int level) {
    return Load(LevelMgr::ScriptFile(engine::Paths::AssetsDir(), level));
}

// Gives nothing only when the file cannot be read as JSON. Problems inside the document still give
// a script, which may have no jobs, so a caller must not take jobs.front() without a test.
std::optional<LevelScript> LevelScript::Load(const std::filesystem::path& file) {
    std::string error;
    const std::optional<json> doc = engine::JsonFile::Read(file, error);
    if (!doc) {
        engine::Log::Error(error);
        return std::nullopt;
    }
    return Read(*doc, file.string());
}

// Each key fills members of its own, so the order in which they are visited does not matter. A key
// of the wrong type is told and leaves its members at their defaults.
LevelScript LevelScript::Read(const json& doc, const std::string& file) {
    const Reader r(file);
    LevelScript s;
    if (!doc.is_object()) {
        r.Error("", "expected an object with the level's jobs");
        return s;
    }
    for (const auto& [key, value] : doc.items()) {
        const std::string path = "/" + key;
        if (key == "jobs") {
            if (!value.is_array() || value.empty()) {
                r.Error(path, "expected an array of at least one job");
                continue;
            }
            // A bad job is left out and the later ones move up: if /jobs/1 fails, s.jobs[1] holds
            // the file's /jobs/2. Job indexes elsewhere count in s.jobs, while error paths count
            // in the file.
            for (size_t i = 0; i < value.size(); ++i)
                if (auto job = r.ReadJob(value[i], path + "/" + std::to_string(i))) s.jobs.push_back(*job);
        } else if (key == "sparkle") {
            s.sparkle = r.Vec3(value, path);
        } else if (key == "rubbish") {
            if (!value.is_object()) {
                r.Error(path, "expected an object (piecesStayUpright, fullShovelEmptiesHand, reach)");
                continue;
            }
            for (const auto& [k, v] : value.items()) {
                if (k == "reach") {
                    s.reach = r.Views<std::vector<ReachArea>>(
                        v, path + "/" + k, [&](const json& x, const std::string& q) { return r.Areas(x, q); });
                    continue;
                }
                // Picks the member that the key sets; null marks an unknown key. A value that is
                // not a boolean leaves the flag false.
                bool* flag = k == "piecesStayUpright"       ? &s.piecesStayUpright
                             : k == "fullShovelEmptiesHand" ? &s.fullShovelEmptiesHand
                                                            : nullptr;
                if (!flag)
                    r.Error(path + "/" + k, "unknown key (piecesStayUpright, fullShovelEmptiesHand or reach)");
                else if (!v.is_boolean())
                    r.Error(path + "/" + k, "expected true or false");
                else
                    *flag = v.get<bool>();
            }
        } else if (key == "placements") {
            if (!value.is_object()) {
                r.Error(path, "expected an object (handedOver, fromToolBar, shovelWithMop)");
                continue;
            }
            for (const auto& [k, v] : value.items()) {
                const std::string p = path + "/" + k;
                if (k == "handedOver")
                    s.handedOver = r.Placements(v, p);
                else if (k == "fromToolBar")
                    s.fromToolBar = r.Placements(v, p);
                else if (k == "shovelWithMop")
                    s.shovelWithMop = r.Views<Placement>(
                        v, p, [&](const json& x, const std::string& q) { return r.ReadPlacement(x, q); });
                else
                    r.Error(p, "unknown key (handedOver, fromToolBar or shovelWithMop)");
            }
        } else if (key == "follow") {
            if (!value.is_object()) {
                r.Error(path, "expected an object with the bounds per tool");
                continue;
            }
            for (const auto& [k, v] : value.items()) {
                const std::string p = path + "/" + k;
                if (auto slot = r.Word(json(k), p, TOOL_WORDS, "a tool"))
                    s.follow[*slot] = r.Views<FollowSteps>(
                        v, p, [&](const json& x, const std::string& q) { return r.Steps(x, q); });
            }
        } else {
            r.Error(path, "unknown key (jobs, sparkle, rubbish, placements or follow)");
        }
    }
    // Only a missing key is told here. A "jobs" value that is empty or no array was told in the
    // loop.
    if (!doc.contains("jobs")) r.Error("", "a level needs its \"jobs\"");
    return s;
}

// A tool without a table and a table without the view or "other" end the same way, in a default
// Placement.
Placement LevelScript::HandedOver(ToolSlot slot, std::string_view viewCameraName) const {
    auto it = handedOver.find(slot);
    if (it == handedOver.end()) return {};
    const Placement* p = it->second.Find(ViewFromCameraName(viewCameraName));
    return p ? *p : Placement{};
}

Placement LevelScript::FromToolBar(ToolSlot slot, std::string_view viewCameraName) const {
    auto it = fromToolBar.find(slot);
    // The hand-over places are used only when the tool has no tool bar table at all. A table that
    // lacks the view gives the default Placement and does not fall back.
    if (it == fromToolBar.end()) return HandedOver(slot, viewCameraName);
    const Placement* p = it->second.Find(ViewFromCameraName(viewCameraName));
    return p ? *p : Placement{};
}

Placement LevelScript::ShovelWithMop(std::string_view viewCameraName) const {
    const Placement* p = shovelWithMop.Find(ViewFromCameraName(viewCameraName));
    return p ? *p : Placement{};
}

// The pointer leads into this script's own table, so it is valid only as long as the script is
// neither changed nor destroyed.
const FollowSteps* LevelScript::Follow(ToolSlot slot, std::string_view viewCameraName) const {
    auto it = follow.find(slot);
    return it == follow.end() ? nullptr : it->second.Find(ViewFromCameraName(viewCameraName));
}

int LevelScript::Total(Hazard hazard) const {
    int n = 0;
    for (const Job& job : jobs)
        if (job.hazard == hazard) n += job.count;
    return n;
}

// With jobs of 2 stains, 3 flies and 1 stain, Stain gives job 0 at 2 done and job 2 at 3 done. At
// 1 done the sum 2 has passed the count, so no job ends there and the answer is -1.
int LevelScript::JobDoneAt(Hazard hazard, int done) const {
    int n = 0;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (jobs[i].hazard != hazard) continue;
        n += jobs[i].count;
        if (n == done) return static_cast<int>(i);
        if (n > done) return -1;
    }
    return -1;
}

const Job* LevelScript::Next(int jobIndex) const {
    const size_t next = static_cast<size_t>(jobIndex) + 1;
    // A jobIndex of -1 gives null, so JobDoneAt's answer can be passed straight in. Without the
    // first test, -1 + 1 would name job 0 and start the level over.
    return jobIndex >= 0 && next < jobs.size() ? &jobs[next] : nullptr;
}

const Job* LevelScript::RubbishJobAfter(int emptied, std::optional<ToolView> view) const {
    int n = 0;
    for (const Job& job : jobs) {
        if (job.hazard != Hazard::Rubbish) continue;
        // Jobs of other views are added too, because `emptied` counts the pieces of all views.
        // With 3 pieces in Left and then 4 in Down, 3 emptied gives the Down job, and asking for
        // Left gives null.
        n += job.count;
        if (n > emptied && (!view || job.view == *view)) return &job;
    }
    return nullptr;
}

// Compares with each job's own count and not with a running sum, so `pieces` is what lies on the
// shovel now. The match is exact: with a job of 4, neither 3 nor 5 pieces fill it.
const Job* LevelScript::FillsShovel(std::string_view viewCameraName, int pieces) const {
    const ToolView view = ViewFromCameraName(viewCameraName);
    for (const Job& job : jobs)
        if (job.hazard == Hazard::Rubbish && job.view == view && job.count == pieces) return &job;
    return nullptr;
}

}  // namespace scour
