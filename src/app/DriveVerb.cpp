// `drive to PATH|guide [run] [within S]`: an input-only autopilot. It moves the
// stick the player would move (the touch axes the dog's AnimalInput reads, and
// its sprint button for `run`), frame by frame along the navigation path, and
// never places the dog itself; so a script that drives a level proves the
// level can be played.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/App.h"
#include "app/PlayScript.h"
#include "app/PlayVerbs.h"
#include "app/ScriptRunner.h"
#include "level/NavmeshPathDraw.h"
#include "platform/engine/World.h"
#include "platform/locomotion/AnimalController.h"
#include "platform/locomotion/AnimalInput.h"
#include "platform/navigation/NavMesh.h"
#include "platform/touch/TouchControls.h"

namespace dog {

namespace {

constexpr float kArrive = 0.5f;  // m on the ground plane
// A dog the level takes away (a goal reached) counts as arrived this close.
constexpr float kTakenNear = 2.5f;
constexpr float kCornerDone = 0.6f;  // m: a corner this close is passed
constexpr double kReplan = 0.25;     // s between path queries

// Folds an angle into -pi..pi so that a turn goes the shorter way round: 350 degrees becomes -10.
// It removes one turn per pass, which suits differences of two headings.
float Wrap(float a) {
    while (a > glm::pi<float>()) a -= glm::two_pi<float>();
    while (a < -glm::pi<float>()) a += glm::two_pi<float>();
    return a;
}

// Heading in radians, with 0 along +Z and a quarter turn along +X. Drive computes `wanted` with
// the same atan2(x, z) order, so the two can be subtracted.
float YawOf(const glm::quat& q) {
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    return std::atan2(f.x, f.z);
}

// Height is left out: (0, 0, 0) and (3, 9, 4) are 5 apart, so a goal above the dog can still be
// reached.
float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

std::string Show(glm::vec3 p) {
    char s[64];
    std::snprintf(s, sizeof s, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return s;
}

// The controlled dog: the live object tagged Player that an AnimalInput steers.
AnimalInput* ControlledDog(World& world) {
    for (SceneObject* o : world.FindAllWithTag("Player"))
        if (auto* in = o->GetComponent<AnimalInput>(); in && in->enabled()) return in;
    return nullptr;
}

void Drive(ScriptRunner& r, const Command& c) {
    r.RequireStarted(c);
    World& world = r.app().world();
    AnimalInput* input = ControlledDog(world);
    if (!input) r.Stop("drive: no live dog tagged Player with an enabled AnimalInput to steer");
    // Held as a Ref because a frame may take the dog away; the loop fetches it again before each
    // use and tests for null.
    Ref<SceneObject> dog(&input->object());
    Ref<AnimalInput> steer(input);

    // Looked up again each frame, so a goal that moves, or a guide that switches destination
    // mid-drive, is followed.
    auto target = [&]() -> SceneObject* {
        if (c.path != "guide") return r.FindObject(c.path);
        NavmeshPathDraw* guide = NavmeshPathDraw::instance.get();
        return guide ? guide->destination.get() : nullptr;
    };
    SceneObject* goal = target();
    if (!goal)
        r.Stop(c.path == "guide" ? "drive: the path guide has no destination"
                                 : "drive: no object at '" + c.path + "'");
    // Built now, since the object may be gone when the result is reported.
    const std::string goalName =
        c.path == "guide" ? "the guide's destination '" + goal->Path() + "'" : "'" + c.path + "'";

    auto& controls = world.System<TouchControls>();
    // Copies of the names, so that `release` still works once the AnimalInput is gone.
    const std::string h = input->horizontalAxis, v = input->verticalAxis;
    const std::string sprint = input->sprintButton;
    for (const std::string& axis : {h, v})
        if (!controls.HasAxis(axis))
            r.Stop("drive: the touch controls have no axis '" + axis + "'");
    if (c.on && !controls.HasButton(sprint))
        r.Stop("drive: the touch controls have no button '" + sprint + "' to run with");
    // Puts back whatever the loop sets. It runs after each way out of the loop, so the last stick
    // value is not left on the controls for the next command.
    auto release = [&] {
        controls.SetAxis(h, 0);
        controls.SetAxis(v, 0);
        if (c.on) controls.SetButton(sprint, false);
    };

    NavMesh& nav = world.System<NavMesh>();
    NavPath path;
    std::size_t next = 0;
    // Starts already due, so the first pass queries a path before it steers.
    double sinceReplan = kReplan;
    // At 60 frames a second, 60 s gives 3600. The `<=` below lets the position after step 3600 be
    // tested too.
    const long frames = std::lround(c.seconds / r.app().frameSeconds());
    bool arrived = false;
    // Far beyond kTakenNear, so a dog or goal that is missing before the first measurement does
    // not count as arrived.
    float lastDistance = 1e9f;
    glm::vec3 at = dog->transform().position();
    for (long i = 0; i <= frames && !r.app().quitRequested(); ++i) {
        SceneObject* d = dog.get();
        goal = target();
        // With nothing left to measure, the distance from the frame before decides: last seen 1.8
        // m away is an arrival, 6 m is not.
        if (!d || !goal || !d->activeInHierarchy()) {
            arrived = lastDistance <= kTakenNear;
            break;
        }
        at = d->transform().position();
        const glm::vec3 to = goal->transform().position();
        lastDistance = Flat(at, to);
        if (lastDistance <= kArrive) {
            arrived = true;
            break;
        }
        if (sinceReplan >= kReplan) {
            sinceReplan = 0;
            nav.CalculatePath(at, to, path);
            // Corner 0 is taken to be where the dog stands, so steering begins at corner 1. With
            // no corners left, or none found, `aim` is the goal itself.
            next = 1;
        }
        while (next < path.corners.size() && Flat(at, path.corners[next]) < kCornerDone) ++next;
        const glm::vec3 aim = next < path.corners.size() ? path.corners[next] : to;
        const float wanted = std::atan2(aim.x - at.x, aim.z - at.z);

        glm::vec2 stick{0, 1};
        auto* controller = d->GetComponent<AnimalController>();
        if (controller && controller->cameraInput) {
            float frame = 0;
            if (SceneObject* f = controller->referenceFrame.get())
                frame = YawOf(f->transform().rotation());
            const float rel = Wrap(wanted - frame);
            // The stick is read relative to the reference frame, so the frame's yaw is taken off:
            // wanted 90 degrees in a frame facing 90 gives (0, 1), straight ahead. Without a
            // frame, world axes apply.
            stick = {std::sin(rel), std::cos(rel)};
        } else {
            const float err = Wrap(wanted - YawOf(d->transform().rotation()));
            // Here x turns the dog and y walks it. The turn is full from 0.5 rad of error (about
            // 29 degrees); from 50 degrees up the walk drops to 0.15, so the dog comes round
            // before it covers ground.
            stick = {std::clamp(err * 2.0f, -1.0f, 1.0f),
                     std::abs(err) < glm::radians(50.0f) ? 1.0f : 0.15f};
        }
        controls.SetAxis(h, stick.x);
        controls.SetAxis(v, stick.y);
        if (c.on) controls.SetButton(sprint, true);
        // The axes are set before the step so that this frame already runs on them.
        r.app().StepFrame();
        sinceReplan += r.app().frameSeconds();
    }
    release();
    char within[32];
    std::snprintf(within, sizeof within, "%g", c.seconds);
    // Fetched again, because the last step may have removed the object `goal` points to.
    SceneObject* end = target();
    r.Check(
        c, arrived, "the dog at " + goalName + " within " + within + " s",
        !dog
            ? "the dog gone"
            : "it stopped at " + Show(at) +
                  (end ? ", " + std::to_string(std::lround(Flat(at, end->transform().position()))) +
                             " m away"
                       : ""));
}

}  // namespace

void AddDriveVerb(PlayVerbs& verbs) {
    verbs.Add({"drive", "drive to PATH|guide [run] [within SECONDS]",
               [](ScriptLine& l, Command& c) {
                   l.OneOf("to", {"to"});
                   c.path = l.Word("an object path or guide");
                   c.seconds = 60;
                   // `run` and `within` come in either order, and a repeated `within` replaces the
                   // earlier one.
                   while (!l.AtEnd()) {
                       std::string w = l.OneOf("run or within", {"run", "within"});
                       if (w == "run") {
                           c.on = true;
                       } else {
                           c.seconds = WaitSeconds(l.Number("seconds"), "within");
                           if (c.seconds <= 0)
                               throw ScriptLineError("within: seconds must be positive");
                       }
                   }
               },
               Drive});
}

}  // namespace dog
