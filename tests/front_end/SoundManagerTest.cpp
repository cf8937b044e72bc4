// The persistent sound manager and the two small audio components.
#include <gtest/gtest.h>

#include "front_end/FrontEnd.h"
#include "front_end/SoundManager.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Media.h"
#include "platform/engine/Ui.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

// The fixture loads this scene for every test: one active manager whose five source references
// point at its own children, plus two inactive roots that tests switch on when they need them.
// Music alone among those children has a clip and leaves playOnAwake unset, so it is the source
// already playing after the first step. "Later" carries a second manager with its own "tune2"
// source, and "Extra" a source with the two small components.
constexpr const char* kScene = R"({"objects": [
    {"id": "Sound", "components": [{"type": "SoundManager", "btnclick": "click", "PopUp": "pop",
        "SceneChangeSound": "swoosh", "DogBuy": "kaching",
        "buttonclick": {"ref": "Click", "component": "AudioSource"},
        "popupsource": {"ref": "Pop", "component": "AudioSource"},
        "bgsoundsource": {"ref": "Music", "component": "AudioSource"},
        "SceneChangeSoundSource": {"ref": "Swoosh", "component": "AudioSource"},
        "DogBuySource": {"ref": "Buy", "component": "AudioSource"}}],
     "children": [
        {"id": "Click", "components": [{"type": "AudioSource", "playOnAwake": false}]},
        {"id": "Pop", "components": [{"type": "AudioSource", "playOnAwake": false}]},
        {"id": "Music", "components": [{"type": "AudioSource", "clip": "tune", "loop": true, "volume": 0.15}]},
        {"id": "Swoosh", "components": [{"type": "AudioSource", "playOnAwake": false}]},
        {"id": "Buy", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
    {"id": "Later", "active": false, "components": [{"type": "SoundManager"}],
     "children": [{"id": "LaterMusic", "components": [{"type": "AudioSource", "clip": "tune2"}]}]},
    {"id": "Extra", "active": false, "components": [
        {"type": "AudioSource", "clip": "birds", "volume": 1}, {"type": "SoundSetting"}, {"type": "VolumeController"}]}
]})";

class Sound : public ::testing::Test, protected test::TestWorld {
  protected:
    // The step after loading lets the awake work finish, so each test begins with the instance set
    // and "tune" counted once.
    Sound() : test::TestWorld() {
        Load(kScene);
        Step();
    }
    SoundManager& sm() { return Get<SoundManager>("Sound"); }
    AudioSource& music() { return Get<AudioSource>("Sound/Music"); }
    int Plays(std::string_view clip) { return world.System<AudioSystem>().PlayCount(clip); }
};

TEST_F(Sound, FirstCopyIsTheInstanceAndPersists) {
    EXPECT_EQ(SoundManager::instance.get(), &sm());
    EXPECT_TRUE(Obj("Sound").persistent());
    EXPECT_TRUE(music().isPlaying());
}

TEST_F(Sound, LaterCopyRemovesItsOwnObjectBeforeItsSourcesStart) {
    // The child source would start "tune2" by itself, so a play count of zero shows that the
    // duplicate was removed before its children began.
    Obj("Later").SetActive(true);
    Step();
    EXPECT_EQ(world.FindByPath("Later"), nullptr);
    EXPECT_EQ(SoundManager::instance.get(), &sm());
    EXPECT_EQ(Plays("tune2"), 0);
}

TEST_F(Sound, DestroyingTheInstanceClearsIt) {
    // The instance is a static member and outlives the object, so it has to read as empty once the
    // manager is gone.
    world.Destroy(&Obj("Sound"));
    Step();
    EXPECT_FALSE(SoundManager::instance);
}

TEST_F(Sound, MuteAndVolumeTakeOnlyZeroOrOne) {
    // The argument works as an on switch: Mute(0) mutes and Mute(1) unmutes, while BGSoundVolume
    // maps 0 to silence and 1 to 0.15.
    const struct {
        const char* op;
        int arg;
        bool mute;
        float volume;
    } cases[] = {
        {"Mute", 0, true, 0.15f},           {"Mute", 1, false, 0.15f},
        {"Mute", 2, false, 0.15f},          {"Mute", -1, false, 0.15f},
        {"BGSoundVolume", 0, false, 0},     {"BGSoundVolume", 1, false, 0.15f},
        {"BGSoundVolume", 2, false, 0.15f}, {"BGSoundVolume", -1, false, 0.15f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + "(" + std::to_string(c.arg) + ")");
        // Reset for each row, or the mute left by Mute(0) would leak into the rows after it.
        music().SetMute(false);
        music().SetVolume(0.15f);
        ASSERT_TRUE(world.CallOp(sm(), c.op, c.arg));
        EXPECT_EQ(music().mute(), c.mute);
        EXPECT_FLOAT_EQ(music().volume(), c.volume);
    }
    // Nothing but 0 and 1 changes a muted, silent source either.
    music().SetMute(true);
    music().SetVolume(0);
    sm().Mute(2);
    sm().BGSoundVolume(2);
    EXPECT_TRUE(music().mute());
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
}

TEST_F(Sound, MuteAndLevelFlowVolumeAreIndependent) {
    sm().Mute(0);
    sm().BGSoundVolume(0);
    sm().BGSoundVolume(1);
    EXPECT_TRUE(music().mute()) << "a muted source stays muted at either volume";
    sm().BGSoundVolume(0);
    sm().Mute(1);
    EXPECT_FLOAT_EQ(music().volume(), 0.0f) << "unmuting keeps the volume the level flow set";
    EXPECT_FALSE(sm().musicMuted());
}

TEST_F(Sound, OneShotsPlayTheirClipOnTheirOwnSourceAndOverlap) {
    // Two clicks in the same step must both count, so a second one is neither dropped nor merged
    // while the first still sounds.
    sm().PlayButtonClick();
    sm().PlayButtonClick();
    sm().PlayPopUpSound();
    sm().PlaySceneChangeSound();
    sm().PlayDogBuySound();
    EXPECT_EQ(Plays("click"), 2);
    EXPECT_EQ(Plays("pop"), 1);
    EXPECT_EQ(Plays("swoosh"), 1);
    EXPECT_EQ(Plays("kaching"), 1);
    for (auto& p : world.System<AudioSystem>().plays()) {
        if (p.clip == "click") {
            EXPECT_EQ(p.source, "Sound/Click");
            EXPECT_TRUE(p.oneShot);
        }
    }
}

TEST_F(Sound, BackGroundSoundStartsTheMusicSource) {
    // Music has played since loading; without this stop the isPlaying check would pass even if the
    // call did nothing.
    music().Stop();
    sm().BackGroundSound();
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(Plays("tune"), 2);  // once on awake, once now
}

TEST_F(Sound, AMissingSourceIsReportedAndSkipped) {
    sm().buttonclick = nullptr;
    sm().PlayButtonClick();
    EXPECT_EQ(console.Count("has no buttonclick source"), 1);
    EXPECT_EQ(Plays("click"), 0);
}

TEST_F(Sound, SoundSettingFollowsTheSwitchEachTimeItIsShownAndVolumeControllerSetsThePlayingLevel) {
    sm().Mute(0);
    // The checks follow without a step, so both components have to act during activation itself.
    // The scene gives this source volume 1, which must be overwritten.
    Obj("Extra").SetActive(true);
    AudioSource& extra = Get<AudioSource>("Extra");
    EXPECT_TRUE(extra.mute());
    EXPECT_FLOAT_EQ(extra.volume(), SoundManager::kMusicVolume);
    // The switch changes while the object is hidden, and the source picks it up on the next
    // activation.
    Obj("Extra").SetActive(false);
    sm().Mute(1);
    Obj("Extra").SetActive(true);
    EXPECT_FALSE(extra.mute());
}

}  // namespace
}  // namespace dog
