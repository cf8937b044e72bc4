/*
 * Hands control of the list between an intro animation and the player. OnFirstRun hides the
 * buttons and starts an animator state picked from the stored level. DisableAnimatior then shows
 * them again and moves the shine; it is reached from the animation, or straight from OnFirstRun
 * when that state cannot be played. Both get the level from ScreenLevel, so an out-of-range stored
 * value is clamped before it picks a state or indexes a button.
 */
#include "front_end/ContentLevelSelection.h"

#include "front_end/GameData.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/UiGraphics.h"
#include "platform/engine/World.h"

namespace dog {

namespace {
// Levels above this have no intro state of their own and light no button.
constexpr int kLastCareer = 10;
constexpr int kLastScreenLevel = 12;  // after a race

// Which scene load already reported a bad "CurrentLevel", so the list and the
// bar of one screen report it once between them.
class LevelNote : public WorldSystem {
  public:
    explicit LevelNote(World&) {}
    long reportedLoad = -1;
};

void SetShown(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.get()) p->SetActive(on);
}
}  // namespace

int ContentLevelSelection::ScreenLevel(World& world) {
    const int level = GameData::GetCurrentLevel(world.store());
    if (level >= 0 && level <= kLastScreenLevel) return level;
    // Clamps to the nearer end: a stored -3 shows as 0 and a stored 40 as 12. The store itself is
    // left as it was.
    const int sound = level < 0 ? 0 : kLastScreenLevel;
    LevelNote& note = world.System<LevelNote>();
    // Comparing load numbers, not a plain flag, lets a later visit to the screen report again.
    if (note.reportedLoad != world.sceneLoads()) {
        note.reportedLoad = world.sceneLoads();
        world.console().Logf(
            "LevelSelection: stored \"CurrentLevel\" {} is outside 0..{}; the screen shows {}",
            level, kLastScreenLevel, sound);
    }
    return sound;
}

std::string ContentLevelSelection::IntroState(int currentLevel) {
    if (currentLevel == 1) return "level2anim";
    if (currentLevel >= 2 && currentLevel <= kLastCareer)
        return "level" + std::to_string(currentLevel + 1);
    return "Levelselectoncontent";
}

void ContentLevelSelection::OnEnable() {
    if (RectTransform* r = rect.get()) r->anchoredPosition.y = 0;
}

void ContentLevelSelection::OnFirstRun() {
    world().time().SetTimeScale(1);
    for (auto* list : {&PlayBtns, &LevelNoBtns, &UnlockBtns})
        for (auto& o : *list) SetShown(o, false);
    // The name runs one ahead of the index, so level 4 looks for "level5".
    const std::string state = IntroState(ScreenLevel(world()));
    Animator* anim = Anim.get();
    bool hasState = false;
    if (anim)
        for (const AnimatorState& s : anim->states) hasState = hasState || s.name == state;
    if (!hasState) {
        // Without its intro nothing would ever bring the buttons back.
        world().console().Logf(
            "ContentLevelSelection on '{}': {} intro state '{}'; the list is shown at once",
            object().Path(), anim ? "the animator has no" : "no animator for the", state);
        DisableAnimatior();
        return;
    }
    anim->SetEnabled(true);
    anim->Play(state);
}

void ContentLevelSelection::SetShine(const Ref<SceneObject>& button, bool on) {
    if (SceneObject* o = button.get())
        if (UiHighlight* h = o->GetComponent<UiHighlight>()) h->SetEnabled(on);
}

void ContentLevelSelection::DisableAnimatior() {
    // Undoes the hiding done in OnFirstRun, for the same three lists.
    for (auto* list : {&PlayBtns, &LevelNoBtns, &UnlockBtns})
        for (auto& o : *list) SetShown(o, true);
    // Every shine goes off first, so at most the one button picked below stays lit.
    for (auto& b : PlayBtns) SetShine(b, false);
    SetShown(Backbtn, true);
    SetShown(Heading, true);
    SetShown(LevelSelection, true);
    const int level = ScreenLevel(world());
    // Levels 11 and 12 light nothing. The size test matters too: level 10 needs an eleventh entry,
    // so a list of ten leaves all of them dark.
    if (level <= kLastCareer && static_cast<std::size_t>(level) < PlayBtns.size())
        SetShine(PlayBtns[static_cast<std::size_t>(level)], true);
    // An intro that ends twice (a looping state) switches the animator off once.
    if (introEnded_) return;
    introEnded_ = true;
    if (Anim) StartSequence(AnimatorOffLater());
}

Sequence ContentLevelSelection::AnimatorOffLater() {
    co_await WaitSeconds(kAnimatorOffAfter);
    // The reference is resolved again after the wait, because the animator may have gone in the
    // meantime.
    if (Animator* a = Anim.get()) a->SetEnabled(false);
}

void ContentLevelSelection::Describe(TypeBuilder<ContentLevelSelection>& t) {
    using M = ContentLevelSelection;
    t.Field("Anim", &M::Anim)
        .Field("PlayBtns", &M::PlayBtns)
        .Field("LevelNoBtns", &M::LevelNoBtns)
        .Field("UnlockBtns", &M::UnlockBtns)
        .Field("Backbtn", &M::Backbtn)
        .Field("Heading", &M::Heading)
        .Field("LevelSelection", &M::LevelSelection)
        .Field("rect", &M::rect)
        .Op("DisableAnimatior", &M::DisableAnimatior);
}

}  // namespace dog
