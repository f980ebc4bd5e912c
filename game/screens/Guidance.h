#pragma once
// The guidance beside the HUD: a short line naming the job in hand and how far it is ("Spray the flies
// 1/3"), and an animated hand over the hazard the job works, moving the way the finger should drag.
// The hand shows when a job's tool is handed over and again after IDLE_SECONDS without progress; it is
// hidden while the finger is down. It reads the jobs from the level's script and the counters from the
// run; it only listens (GetTool) and sends nothing. The lines are in assets/ui/GuideTexts.json.
//
// In the HUD template: a "Guidance" component with the children "Back/Line" (Text) and "Hand" (Image).
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/bus/MsgRegistration.h"
#include "game/bus/Value.h"
#include "game/gameplay/LevelScript.h"
#include "game/gameplay/RunState.h"

namespace scour {

// The job in hand: its index (-1: none left), whether its stains are soaked and now rubbed, and its
// progress in that phase.
struct GuideStep {
    int job = -1;
    bool rubbing = false;
    int done = 0, count = 0;
    bool operator==(const GuideStep&) const = default;
};
GuideStep CurrentStep(const LevelScript& script, const RunState& run);

// The lines by tool slot name ("Daoju_3"), for a job of one hazard and of more.
struct GuideTexts {
    struct Pair {
        std::string one, many;
    };
    std::map<std::string, Pair> lines;
    // Bad entries are error lines naming the file and the entry, and are left out.
    static GuideTexts Load(const std::filesystem::path& file);
    // The line of the step; empty when no job is left or the table has no line for its tool.
    std::string Line(const LevelScript& script, const GuideStep& step) const;
};

// When the hand shows: from a job's start until the finger goes down, and again once the step has not
// moved for IDLE_SECONDS with the finger up; never while the finger is down.
class GuideHandTimer {
  public:
    static constexpr float IDLE_SECONDS = 5.0f;
    void JobStarted() { showing = true, idle = 0.0f; }
    // One frame: `progressed` when the step moved in it. Returns whether the hand shows.
    bool Update(float dt, bool fingerDown, bool progressed);

  private:
    bool showing = false;
    float idle = 0.0f;
};

class Guidance : public engine::Component {
  public:
    // The hand's drag: this far from its point and back, in this many seconds.
    static constexpr float DRAG_PIXELS = 90.0f, DRAG_SECONDS = 1.2f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Register();

    const GuideStep& Step() const { return step; }
    // Whether the hand shows now, and where (pixels, y up); the line's text and its bar's rectangle.
    bool HandShown() const { return hand && hand->GetGameObject().ActiveInHierarchy(); }
    std::optional<engine::UiRect> HandRect() const;
    std::string LineText() const { return line ? line->GetText() : std::string(); }
    std::optional<engine::UiRect> LineRect() const;

  private:
    void OnGetTool(const Payload&) { timer.JobStarted(); }
    // The screen point (pixels, y up) of a hazard the step works in the active view, and the way to drag.
    std::optional<engine::Vec2> Target(const RunState& run, engine::Vec2& drag) const;

    GuideTexts texts;
    GuideHandTimer timer;
    GuideStep step;
    float clock = 0.0f;
    engine::Ref<engine::Text> line;
    engine::Ref<engine::Image> hand;
    std::optional<MsgRegistration> getTool;
};

}  // namespace scour
