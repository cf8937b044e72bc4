/*
 * Walks a staged scene and turns every broken rule it finds into one line of text, carrying on
 * after each so that a single run reports them together. The first pass compares clip and state
 * names, both in the animation components themselves and in bindings found by writing each
 * component's fields out as JSON. The second pass looks for a GameManager, builds the world's
 * navigation mesh from the scene's objects and then checks the career entries of levelinfo one by
 * one against that mesh. Both passes append to the same list, so an empty result means no rule was
 * broken.
 */
#include "app/ContentRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "characters/ShowEatButton.h"
#include "level/ChoiceSystem.h"
#include "level/ChoiceVideos.h"
#include "level/Choosedata.h"
#include "level/GameManager.h"
#include "level/LevelSuccess.h"
#include "platform/engine/Animator.h"
#include "platform/engine/LegacyAnimation.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/navigation/NavMesh.h"
#include "platform/rpg_toolkit/MonsterBrain.h"
#include "rpg/ai/AiNavMesh.h"
#include "rpg/combat/CharacterStatusC.h"

namespace dog {

namespace {

// Bounds the loop in CheckCareer. Ids 11 to 13 must have an entry in levelinfo but get no content
// or route checks.
constexpr int kCareerLevels = 11;  // level ids 0..10
constexpr int kLevelIds = 14;      // career, free roam, two races
// How far a start or goal may stand from walkable ground: a goal volume is
// entered from its edge, and props stand beside the way.
constexpr float kReach = 3.0f;

// Null gives the word none, so a message can be built for a reference that is not set.
std::string Name(const SceneObject* o) {
    return o ? "'" + o->Path() + "'" : "none";
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

// ---- clips ----

bool HasClip(const LegacyAnimation& a, const std::string& clip) {
    // The match is exact, including case, and a component without clips has no match at all.
    return std::any_of(a.clips.begin(), a.clips.end(),
                       [&](const LegacyClip& c) { return c.name == clip; });
}

std::vector<std::string> ClipNames(const LegacyAnimation& a) {
    std::vector<std::string> names;
    for (const auto& c : a.clips) names.push_back(c.name);
    return names;
}

bool HasState(const Animator& a, const std::string& state) {
    return std::any_of(a.states.begin(), a.states.end(),
                       [&](const AnimatorState& s) { return s.name == state; });
}

std::vector<std::string> StateNames(const Animator& a) {
    std::vector<std::string> names;
    for (const auto& s : a.states) names.push_back(s.name);
    return names;
}

// Every binding written in a field's JSON form: {"target", "component", "op", ...}.
void FindBindings(const json& j, std::vector<const json*>& out) {
    // The search goes on inside an object that is itself a binding, and through arrays, so lists
    // of bindings and nested structures are covered. The results point into j, so j must outlive
    // them and must not be changed while they are in use.
    if (j.is_object()) {
        if (j.contains("op") && j.contains("component") && j.contains("target")) out.push_back(&j);
        for (const auto& [k, v] : j.items()) FindBindings(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) FindBindings(v, out);
    }
}

// Two kinds of name are checked for each object: those its own animation components hold, and
// those its bindings pass to some other object's animation component. Errors name the object that
// holds the bad name, since that is where the designer has to edit.
void CheckClips(const StagedScene& scene, const std::string& sceneName,
                const TypeRegistry& registry, std::vector<std::string>& errors) {
    // A multimap, because two objects can share one path. A binding written as that path is then
    // checked against each of them.
    std::multimap<std::string, const SceneObject*> byPath;
    for (const auto& o : scene.all) byPath.emplace(o->Path(), o.get());

    for (const auto& owned : scene.all) {
        const SceneObject* o = owned.get();
        // An empty default is allowed and means there is no name to check. The same holds for the
        // Animator's default state below.
        for (auto* a : o->GetComponents<LegacyAnimation>())
            if (!a->defaultClip.empty() && !HasClip(*a, a->defaultClip))
                errors.push_back(fmt::format(
                    "{}: object {}: LegacyAnimation's defaultClip '{}' is not one of its clips "
                    "({})",
                    sceneName, Name(o), a->defaultClip, Join(ClipNames(*a))));
        for (auto* a : o->GetComponents<Animator>()) {
            if (!a->defaultState.empty() && !HasState(*a, a->defaultState))
                errors.push_back(fmt::format(
                    "{}: object {}: Animator's defaultState '{}' is not one of its states ({})",
                    sceneName, Name(o), a->defaultState, Join(StateNames(*a))));
            for (std::size_t i = 0; i < a->transitions.size(); ++i) {
                const AnimatorTransition& t = a->transitions[i];
                // Both ends of the transition get the same test, and an empty end is skipped. A
                // transition with two unknown names gives two errors with the same index.
                for (const std::string* s : {&t.from, &t.to})
                    if (!s->empty() && !HasState(*a, *s))
                        errors.push_back(fmt::format(
                            "{}: object {}: Animator transition {} names the state '{}', which "
                            "it does not have ({})",
                            sceneName, Name(o), i, *s, Join(StateNames(*a))));
            }
        }
        // Bindings anywhere (buttons, cutscene signals, events) that play a clip by name.
        for (const auto& c : o->components()) {
            // A type's field list holds its bases' fields too, all taking the type itself.
            void* self = c->type().fromComponent(c.get());
            {
                // Going through the registered fields lets one loop cover every component type, so
                // a new type with bindings needs no code here. Fields without a writer have no
                // JSON form and are passed over.
                for (const FieldInfo& f : c->type().fields) {
                    if (!f.write) continue;
                    json j = f.write(self, registry);
                    // These pointers lead into j, which lives for one field only, so they have to
                    // be used before the next field is written.
                    std::vector<const json*> bindings;
                    FindBindings(j, bindings);
                    for (const json* b : bindings) {
                        // Written as the target's path and the argument as text.
                        if (!(*b)["target"].is_string() || !(*b)["component"].is_string() ||
                            !(*b)["op"].is_string() || !b->contains("arg") ||
                            !(*b)["arg"].is_string())
                            continue;
                        std::string comp = (*b)["component"], op = (*b)["op"], arg = (*b)["arg"],
                                    path = (*b)["target"];
                        // Only these operations take a clip name as their argument. Another
                        // operation that plays a clip by name has to be added here, or its
                        // argument goes unchecked.
                        bool legacy = comp == "LegacyAnimation" &&
                                      (op == "Play" || op == "PlayQueued" || op == "StopClip");
                        bool animator = comp == "Animator" && op == "Play";
                        if (!legacy && !animator) continue;
                        // A path that matches no object gives an empty range, so the loop below
                        // adds no error for it. A target without the animation component is passed
                        // over in the same way.
                        auto [from, to] = byPath.equal_range(path);
                        for (auto it = from; it != to; ++it) {
                            const SceneObject* tgt = it->second;
                            if (legacy)
                                if (auto* a = tgt->GetComponent<LegacyAnimation>();
                                    a && !HasClip(*a, arg))
                                    errors.push_back(fmt::format(
                                        "{}: object {}: {}.{} binding plays the clip '{}', which "
                                        "{} does not have ({})",
                                        sceneName, Name(o), c->type().name, f.name, arg, Name(tgt),
                                        Join(ClipNames(*a))));
                            if (animator)
                                if (auto* a = tgt->GetComponent<Animator>();
                                    a && !HasState(*a, arg))
                                    errors.push_back(fmt::format(
                                        "{}: object {}: {}.{} binding plays the state '{}', "
                                        "which {} does not have ({})",
                                        sceneName, Name(o), c->type().name, f.name, arg, Name(tgt),
                                        Join(StateNames(*a))));
                        }
                    }
                }
            }
        }
    }
}

// ---- career levels ----

// An object that counts goals of a level, and how many it can count.
struct GoalSource {
    // Points into the staged scene without owning the object, so a source is valid only while the
    // scene is.
    const SceneObject* object;
    // The word put before the object's path in messages, as in "meal" followed by the quoted path.
    std::string what;
    bool unbounded = false;  // counts every hit (the cat of a cat level)
};

// The set doubles as the record of visited objects. A null root adds nothing, and a branch already
// collected is not walked again, so an object lying under both the level's content and a choice's
// scenario is counted once.
void Subtree(const SceneObject* root, std::set<const SceneObject*>& out) {
    if (!root || !out.insert(root).second) return;
    for (const SceneObject* c : root->children()) Subtree(c, out);
}

// Tagged in the scene, or by its brain when it first runs.
bool IsFoe(const SceneObject& o) {
    return o.CompareTag("Enemy") || o.GetComponent<AiNavMesh>() || o.GetComponent<MonsterBrain>();
}

// The tests are independent of each other, so an object that has both a LevelSuccess and a
// ShowEatButton gives two sources. The level id matters only for the cat, which is unbounded on a
// cat level and otherwise judged like any other foe.
std::vector<GoalSource> GoalSources(const std::set<const SceneObject*>& objects, int level) {
    std::vector<GoalSource> out;
    for (const SceneObject* o : objects) {
        if (o->GetComponent<LevelSuccess>()) out.push_back({o, "goal volume"});
        if (o->GetComponent<ShowEatButton>()) out.push_back({o, "meal"});
        // A character's status alone is not a goal: the object must also be a foe. Outside the cat
        // case it must have a deathBody too, or it is left out of the count.
        if (const auto* s = o->GetComponent<CharacterStatusC>(); s && IsFoe(*o)) {
            if (o->name() == CharacterStatusC::kCatName && CharacterStatusC::CatLevel(level))
                out.push_back({o, "cat", true});
            else if (s->deathBody)
                out.push_back({o, "foe"});
        }
    }
    // Parents first, so the list reads like the scene.
    std::sort(out.begin(), out.end(), [](const GoalSource& a, const GoalSource& b) {
        // The input set is ordered by address, which can differ from run to run. Sorting by path
        // gives the messages an order that follows the scene.
        return a.object->Path() < b.object->Path();
    });
    return out;
}

// Empty when the dog can walk from `from` to `to`; otherwise why not.
std::string RouteProblem(NavMesh& mesh, glm::vec3 from, glm::vec3 to) {
    // Both ends are first moved to the nearest walkable point within kReach, and the path is
    // computed between those points, not between the objects' own positions.
    glm::vec3 start, end;
    if (!mesh.SamplePosition(from, kReach, start))
        return fmt::format("the start ({:.1f}, {:.1f}, {:.1f}) is off the navigation mesh", from.x,
                           from.y, from.z);
    if (!mesh.SamplePosition(to, kReach, end))
        return fmt::format(
            "it stands off the navigation mesh (no walkable ground within {:.0f} m of ({:.1f}, "
            "{:.1f}, {:.1f}))",
            kReach, to.x, to.y, to.z);
    NavPath path;
    switch (mesh.CalculatePath(start, end, path)) {
        case NavPathStatus::Complete:
            return {};
        case NavPathStatus::Partial: {
            // A partial path stops at its last corner, or at the start when it has no corners. If
            // the goal's ground is higher than that by more than the agent's climb, the route is
            // accepted: with a climb of 0.5, an end at height 4 and a last corner at height 1, 3
            // is more than 0.5. A goal level with the last corner, or below it, is reported with
            // the remaining distance.
            glm::vec3 last = path.corners.empty() ? start : path.corners.back();
            // A goal up on a roof or a wall is reached by jumping from where the walk ends.
            if (end.y - last.y > mesh.config().agentClimb) return {};
            return fmt::format("the route from the start ends {:.1f} m short of it (walled off)",
                               glm::distance(last, end));
        }
        case NavPathStatus::Invalid:
            break;
    }
    return "there is no route to it from the start";
}

// The missing references are all reported before anything depends on them, and the code after that
// copes with each being null. Only a missing PlayerPos ends the check early, because routes need a
// starting point.
void CheckLevel(int id, const LevelData& level, const ChoiceSystem* choices, NavMesh& mesh,
                const std::string& sceneName, std::vector<std::string>& errors) {
    const std::string where = fmt::format("{}: level {} (levelinfo[{}])", sceneName, id, id);
    const SceneObject* root = level.LevelObject.get();
    const SceneObject* start = level.PlayerPos.get();
    if (!root) errors.push_back(where + ": no LevelObject: the level has no content to activate");
    if (!start) errors.push_back(where + ": no PlayerPos: the dog has nowhere to start");
    if (!level.TriggerPath.get())
        errors.push_back(where + ": no TriggerPath: the path guide has nowhere to lead the dog");
    if (!level.SuccessCutScene.get())
        errors.push_back(where + ": no SuccessCutScene: the success sequence has nothing to show");
    if (level.target < 1)
        errors.push_back(fmt::format(
            "{}: target is {}: a level needs at least one goal (the first goal event ends it)",
            where, level.target));

    // What can count this level's goals: its content and every choice's scenario.
    std::set<const SceneObject*> objects;
    Subtree(root, objects);
    std::vector<const Choosedata*> outcomes;
    // A level id beyond the end of the choice list simply has no outcomes. If such a level has a
    // ChoiceTrigger, the loop over TotalChoice reports each choice it lacks.
    if (choices && id < static_cast<int>(choices->choice.size()))
        for (const Choosedata& d : choices->choice[static_cast<std::size_t>(id)].choosedata) {
            Subtree(d.Choice.get(), objects);
            // Every entry is kept, even one with no Choice object, so that an index into outcomes
            // equals the choice's index in choosedata.
            outcomes.push_back(&d);
        }
    std::vector<GoalSource> sources = GoalSources(objects, id);
    const SceneObject* trigger = level.ChoiceTrigger.get();
    // A decision point opens a panel of TotalChoice buttons; each choice replaces
    // the success cutscene with its own.
    if (trigger) {
        if (level.TotalChoice < 1)
            errors.push_back(fmt::format(
                "{}: ChoiceTrigger {} opens a panel with no choices (TotalChoice is {})", where,
                Name(trigger), level.TotalChoice));
        if (!choices)
            errors.push_back(fmt::format(
                "{}: ChoiceTrigger {} but the scene has no ChoiceSystem to hold its choices", where,
                Name(trigger)));
        // Without a ChoiceSystem the loop does not run, since that error has just been reported
        // and one more line per choice would add nothing.
        for (int c = 0; choices && c < level.TotalChoice; ++c) {
            if (c >= static_cast<int>(outcomes.size()))
                errors.push_back(fmt::format(
                    "{}: TotalChoice is {} but ChoiceSystem.choice[{}] has no choice {}", where,
                    level.TotalChoice, id, c));
            else if (!outcomes[static_cast<std::size_t>(c)]->EndCutScene.get())
                errors.push_back(fmt::format(
                    "{}: choice {} (ChoiceSystem.choice[{}].choosedata[{}]) has no EndCutScene: "
                    "its success would show nothing",
                    where, c, id, c));
        }
    }
    // The free choice counts one goal where it ends the level; a video choice
    // that ends it is the player's option, not the way through.
    int counted = trigger && ChoiceSystem::FreeChoiceEndsLevel(id) ? 1 : 0;
    bool unbounded = false;
    for (const GoalSource& s : sources) {
        ++counted;
        unbounded = unbounded || s.unbounded;
    }
    // With a target of 3, one goal volume and one meal, counted is 2 and the level fails. If the
    // free choice also ends the level, counted is 1 + 2 = 3 and it passes. A target below 1 was
    // reported above and is not reported again here, and one unbounded source meets any target.
    if (level.target >= 1 && !unbounded && counted < level.target) {
        std::vector<std::string> names;
        for (const GoalSource& s : sources) names.push_back(s.what + " " + Name(s.object));
        // The count can exceed the number of sources only through the free choice, so this is when
        // it belongs in the list.
        if (counted > static_cast<int>(sources.size())) names.push_back("the free choice");
        errors.push_back(fmt::format(
            "{}: target is {} but only {} goal{} can be counted ({}): add goal volumes, meals or "
            "foes, or lower the target",
            where, level.target, counted, counted == 1 ? "" : "s",
            names.empty() ? "nothing counts this level's goals" : Join(names)));
    }

    if (!start) return;
    const glm::vec3 from = start->transform().position();
    // A null destination is skipped: it is either optional or already reported as missing.
    auto route = [&](const SceneObject* to, const std::string& what) {
        if (!to) return;
        std::string problem = RouteProblem(mesh, from, to->transform().position());
        if (!problem.empty())
            errors.push_back(fmt::format("{}: {} {} cannot be reached from PlayerPos {}: {}", where,
                                         what, Name(to), Name(start), problem));
    };
    route(level.TriggerPath.get(), "TriggerPath");
    // The trigger and the path guide can be the same object, and one blocked route should give one
    // error.
    if (trigger != level.TriggerPath.get()) route(trigger, "ChoiceTrigger");
    for (const Choosedata* d : outcomes)
        if (d->ChoicePath.get() && d->ChoicePath.get() != level.TriggerPath.get())
            route(d->ChoicePath.get(), "choice path");
    // Every source is tried, even when there are more than the target needs. An unbounded source
    // is tried too, as that flag only affects the count.
    for (const GoalSource& s : sources) route(s.object, s.what);
}

void CheckCareer(World& world, const StagedScene& scene, const std::string& sceneName,
                 std::vector<std::string>& errors) {
    const GameManager* gm = nullptr;
    const ChoiceSystem* choices = nullptr;
    for (const auto& o : scene.all) {
        // The first component found in scene order is used, and later ones are ignored.
        if (!gm) gm = o->GetComponent<GameManager>();
        if (!choices) choices = o->GetComponent<ChoiceSystem>();
    }
    // A scene without a level manager has no career levels, so it passes with no errors and no
    // mesh is built.
    if (!gm) return;
    const int n = static_cast<int>(gm->levelinfo.size());
    // A short list is an error but does not stop the check. With 5 entries, levels 0 to 4 are
    // still examined below.
    if (n < kLevelIds)
        errors.push_back(
            fmt::format("{}: GameManager {}: levelinfo has {} entr{}; the level ids 0..13 need {}",
                        sceneName, Name(&gm->object()), n, n == 1 ? "y" : "ies", kLevelIds));

    // The mesh the game builds when the scene loads; it is never rebuilt.
    std::vector<SceneObject*> objects;
    for (const auto& o : scene.all) objects.push_back(o.get());
    // One mesh serves all the levels, so it is built once, before the loop. This replaces whatever
    // the world's NavMesh system held before.
    NavMesh& mesh = world.System<NavMesh>();
    mesh.BuildFrom(objects);
    for (int id = 0; id < std::min(n, kCareerLevels); ++id)
        CheckLevel(id, gm->levelinfo[static_cast<std::size_t>(id)], choices, mesh, sceneName,
                   errors);
}

}  // namespace

// The world is not const because the career pass builds the navigation mesh inside it. Clip errors
// come before level errors in the result.
std::vector<std::string> CheckContentRules(World& world, const StagedScene& scene,
                                           const std::string& sceneName) {
    std::vector<std::string> errors;
    CheckClips(scene, sceneName, world.registry(), errors);
    CheckCareer(world, scene, sceneName, errors);
    return errors;
}

}  // namespace dog
