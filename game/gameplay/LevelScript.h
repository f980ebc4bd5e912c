#pragma once
// A level's script, read from its file assets/levels/Level_N.json: the jobs the player does in order
// (the view, the tool handed over, the kind of hazard the job cleans and how many), the delay before
// each job's tool comes, the end-of-level sparkle, how the shovel treats rubbish, where each tool is put
// when it is taken in each view, and the bounds that keep a tool in the hand inside the room.
//
//   std::optional<LevelScript> s = LevelScript::Load(2);   // error lines name the file and the place
//   if (s) StartJob(s->jobs.front());
//
// The number of levels is the number of these files (LevelMgr::LevelCount).
#include <array>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "game/gameplay/ReachArea.h"
#include "game/gameplay/ToolFollow.h"
#include "game/gameplay/ToolPlacement.h"

namespace scour {

// The kinds of hazard, named in the files "flies", "rubbish" and "stains".
enum class Hazard { Fly, Rubbish, Stain };
std::string_view HazardName(Hazard hazard);

struct Job {
    // The view the job is done in, and its name in the view-switch message ("Left").
    ToolView view = ToolView::Normal;
    std::string viewName;
    ToolSlot tool = ToolSlot::Kettle;  // the kettle for stains (the sponge follows the soaking)
    Hazard hazard = Hazard::Stain;
    int count = 0;
    // Seconds from the end of the job before to the switch to this job's view and the hand-over of its
    // tool. 0: the tool is handed over at once and the view stays as it is.
    float delay = 1.0f;
};

// One value per view, and one for the views not named.
template <class T>
struct ByView {
    std::map<ToolView, T> views;
    std::optional<T> other;

    const T* Find(ToolView view) const {
        auto it = views.find(view);
        if (it != views.end()) return &it->second;
        return other ? &*other : nullptr;
    }
};

struct LevelScript {
    std::vector<Job> jobs;
    std::optional<engine::Vec3> sparkle;
    // A piece on the shovel keeps only its height frozen (it rides upright on a raised counter).
    bool piecesStayUpright = false;
    // Filling the shovel empties the hand whatever it held, not only the mop.
    bool fullShovelEmptiesHand = false;
    // The floor each view's mop reaches ("rubbish": {"reach": {"Down": [{"surface": 0, "corners":
    // [[x, z], ...]}, ...]}}): a piece that comes to rest outside the areas of the view its rubbish is
    // swept in slides back inside. A view without areas keeps no piece.
    ByView<std::vector<ReachArea>> reach;
    std::map<ToolSlot, ByView<Placement>> handedOver, fromToolBar;
    ByView<Placement> shovelWithMop;
    std::map<ToolSlot, ByView<FollowSteps>> follow;

    // Reads level `level`'s file from the assets folder. Nothing when the file is missing or is not
    // JSON; otherwise every entry that does not make sense is an error line naming the file and its JSON
    // path, and is left out.
    static std::optional<LevelScript> Load(int level);
    static std::optional<LevelScript> Load(const std::filesystem::path& file);
    static LevelScript Read(const nlohmann::json& doc, const std::string& file);

    // Where a tool goes when the script hands it over, when it is taken from the tool bar (the sponge
    // and the shovel may have places of their own there), and the shovel shown with the mop. A tool
    // without a place for the view stays as it is.
    Placement HandedOver(ToolSlot slot, std::string_view viewCameraName) const;
    Placement FromToolBar(ToolSlot slot, std::string_view viewCameraName) const;
    Placement ShovelWithMop(std::string_view viewCameraName) const;
    // The bounds of a tool in the hand; null: it follows the pointer freely.
    const FollowSteps* Follow(ToolSlot slot, std::string_view viewCameraName) const;

    // How many hazards of a kind the level's jobs clean.
    int Total(Hazard hazard) const;
    bool Covers(Hazard hazard) const { return Total(hazard) > 0; }
    // The job whose hazards of the kind are all done once `done` of that kind are (counted over the
    // jobs in order), or -1.
    int JobDoneAt(Hazard hazard, int done) const;
    const Job* Next(int jobIndex) const;
    // The first rubbish job (of that view, when one is given) not done once `emptied` pieces have gone to
    // the bin. Null when there is none.
    const Job* RubbishJobAfter(int emptied, std::optional<ToolView> view = std::nullopt) const;
    // The reachable areas of a view; null when the script gives it none.
    const std::vector<ReachArea>* Reach(ToolView view) const { return reach.Find(view); }
    // Whether `pieces` pieces fill the shovel in the view: the count of a rubbish job of that view.
    const Job* FillsShovel(std::string_view viewCameraName, int pieces) const;
};

}  // namespace scour
