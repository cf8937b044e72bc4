// Audio sources, one-shots, clip lengths, the play record and the output sink.
#include <gtest/gtest.h>

#include <map>

#include "platform/engine/Audio.h"
#include "platform/engine/Media.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// Stands in for the window's mixer.
class FakeOutput : public AudioOutput {
  public:
    // Keyed by voice number. Play adds an entry and Stop removes it, so the size is the number of
    // voices sounding at that moment.
    std::map<int, VoiceInfo> voices;
    std::map<int, bool> paused;
    // Clip names in the order their voices were stopped, kept because the voice's own entry is
    // gone by then.
    std::vector<std::string> stopped;
    void Play(int voice, const VoiceInfo& info) override { voices[voice] = info; }
    void Stop(int voice) override {
        // The name must be read before the erase below. For a voice that was never played, the
        // lookup adds a blank entry, which the erase then removes again.
        stopped.push_back(voices[voice].clip);
        voices.erase(voice);
    }
    void SetVolume(int voice, float volume) override { voices[voice].volume = volume; }
    void SetPaused(int voice, bool p) override { paused[voice] = p; }
};

// Plays its source once, from its first frame hook.
class PlayOnFirstFrame : public Component {
  public:
    Ref<AudioSource> source;
    bool done = false;
    // The flag is set even when no source is linked, so there is one attempt and a source linked
    // later is not played.
    void OnFrame() override {
        if (!done && source) source->Play();
        done = true;
    }
    static void Describe(TypeBuilder<PlayOnFirstFrame>& t) {
        t.Field("source", &PlayOnFirstFrame::source);
    }
};

// Adds the test's own component beside the media types, so that scene JSON can name it by its
// string.
void Register(TypeRegistry& r) {
    RegisterMedia(r);
    r.Register<PlayOnFirstFrame>("PlayOnFirstFrame");
}

class AudioTest : public ::testing::Test {
  protected:
    AudioTest() : tw(Register) {}
    // One object "Speaker" carrying an audio source with the given fields.
    void LoadSpeaker(const std::string& fields, bool active = true) {
        // The fields are spliced in as raw JSON straight after a comma, so they must be a
        // non-empty list of key and value pairs without the enclosing braces.
        tw.Load(R"({"objects": [{"id": "s", "name": "Speaker", "active": )" +
                std::string(active ? "true" : "false") +
                R"(, "components": [{"type": "AudioSource", )" + fields + "}]}]}");
    }
    // Looked up anew on each call, so it gives the current speaker even after a test has loaded a
    // second scene.
    AudioSource& source() { return tw.Get<AudioSource>("Speaker"); }
    AudioSystem& audio() { return tw.world.System<AudioSystem>(); }
    TestWorld tw;
};

TEST_F(AudioTest, OneShotsOverlapAndAreRecordedWithVolumeAndMute) {
    LoadSpeaker(R"("clip": "music", "loop": true, "volume": 0.5, "mute": true)");
    ASSERT_EQ(audio().plays().size(), 1u);  // played on awake, muted but playing
    const PlayRecord& music = audio().plays()[0];
    EXPECT_EQ(music.clip, "music");
    EXPECT_TRUE(music.loop);
    EXPECT_TRUE(music.mute);
    EXPECT_FALSE(music.oneShot);
    EXPECT_EQ(music.source, "Speaker");

    // The argument scales the source's own volume: 0.5 * 0.5 gives the 0.25 recorded below.
    source().PlayOneShot("bark", 0.5f);
    tw.StepSeconds(0.5);
    source().PlayOneShot("bark");
    EXPECT_EQ(audio().PlayCount("bark"), 2);
    // The looping music and both barks. The first bark is 0.5 s old and no length was set for it,
    // so it has the default 1 s and still sounds.
    EXPECT_EQ(audio().activeVoices(), 3);
    EXPECT_TRUE(source().isPlaying());  // one-shots leave the clip alone
    const PlayRecord& first = audio().plays()[1];
    EXPECT_FLOAT_EQ(first.volume, 0.25f);
    EXPECT_TRUE(first.oneShot);
    EXPECT_TRUE(first.mute);
    // Without an argument the scale is 1, which leaves the source's 0.5. The mute is recorded
    // separately and does not zero the recorded volume.
    EXPECT_FLOAT_EQ(audio().plays()[2].volume, 0.5f);
    EXPECT_NEAR(audio().plays()[2].time - first.time, 0.5, 1e-6);

    source().Stop();  // takes the one-shots with it
    EXPECT_EQ(audio().activeVoices(), 0);
    EXPECT_FALSE(source().isPlaying());
    audio().ClearPlays();
    EXPECT_EQ(audio().PlayCount("bark"), 0);
    EXPECT_TRUE(audio().plays().empty());
}

// The playing time is length / pitch, counted in frames of 1/60 s. "pop" takes 0.5 * 60 = 30
// frames, or 15 at pitch 2, and "other" takes 60. The cases come in pairs, one frame before the
// end and exactly on it.
TEST_F(AudioTest, ClipLengthDecidesWhenANonLoopingSourceEnds) {
    struct Case {
        bool loop;
        float pitch;
        float timeScale;
        int frames;  // at 60 fps; the clip "pop" lasts 0.5 s, "other" the default 1 s
        const char* clip;
        bool playing;
    };
    for (Case c : {Case{false, 1, 1, 29, "pop", true}, Case{false, 1, 1, 30, "pop", false},
                   Case{false, 2, 1, 14, "pop", true}, Case{false, 2, 1, 15, "pop", false},
                   Case{false, 1, 0, 30, "pop", false},  // audio runs on real time
                   Case{true, 1, 1, 600, "pop", true}, Case{false, 1, 1, 59, "other", true},
                   Case{false, 1, 1, 60, "other", false}}) {
        SCOPED_TRACE(testing::Message() << c.clip << " loop " << c.loop << " pitch " << c.pitch
                                        << " scale " << c.timeScale << " frames " << c.frames);
        // A world for each case, so that the clip length, time scale and voices of one cannot
        // affect the next.
        TestWorld w(Register);
        // Only "pop" gets a length. "other" is left out on purpose of the table, so it shows the
        // default of 1 s.
        w.world.System<AudioSystem>().clips().SetLength("pop", 0.5f);
        w.Load(std::string(
                   R"({"objects": [{"id": "s", "name": "S", "components": [{"type": "AudioSource",
            "playOnAwake": false, "clip": ")") +
               c.clip + R"(", "loop": )" + (c.loop ? "true" : "false") + R"(, "pitch": )" +
               std::to_string(c.pitch) + "}]}]}");
        auto& s = w.Get<AudioSource>("S");
        w.world.time().SetTimeScale(c.timeScale);
        // Started by hand with playOnAwake off, so the count of frames begins here, after the time
        // scale is in place.
        s.Play();
        w.Step(c.frames);
        EXPECT_EQ(s.isPlaying(), c.playing);
    }
}

TEST_F(AudioTest, AClipStartedInsideAFrameStillLastsItsWholeLength) {
    tw.world.System<AudioSystem>().clips().SetLength("pop", 0.5f);
    tw.Load(R"({"objects": [{"id": "s", "name": "S", "components": [
      {"type": "AudioSource", "clip": "pop", "playOnAwake": false},
      {"type": "PlayOnFirstFrame", "source": {"ref": "s"}}]}]})");
    // The frame in which the clip starts does not count towards its length. After 30 steps it has
    // had 29 / 60 = 0.483 s of its 0.5 s, and one more step completes it.
    tw.Step(30);  // played in frame 1, then 29 frames
    EXPECT_TRUE(tw.Get<AudioSource>("S").isPlaying());
    tw.Step();
    EXPECT_FALSE(tw.Get<AudioSource>("S").isPlaying());
}

TEST_F(AudioTest, PauseHoldsTheClipAndPlayRestartsIt) {
    LoadSpeaker(R"("clip": "music", "loop": true)");
    tw.StepSeconds(0.25);
    source().Pause();
    EXPECT_FALSE(source().isPlaying());
    tw.StepSeconds(1);
    // The 1 s spent paused adds nothing, so the position is still the 0.25 s reached before Pause.
    // UnPause goes on from there, to 0.5 s after another 0.25 s.
    EXPECT_NEAR(source().time(), 0.25, 1e-4);
    source().UnPause();
    tw.StepSeconds(0.25);
    EXPECT_NEAR(source().time(), 0.5, 1e-4);
    source().Play();
    EXPECT_EQ(source().time(), 0.0);
    // One play on awake and one from Play. UnPause resumes the same play and adds no record.
    EXPECT_EQ(audio().PlayCount("music"), 2);
}

TEST_F(AudioTest, OnlyALiveSourcePlays) {
    LoadSpeaker(R"("clip": "horn")", false);
    source().Play();
    source().PlayOneShot("beep");
    // A refused play leaves no record, so the play record lists sounds that really started.
    EXPECT_EQ(audio().plays().size(), 0u);
    EXPECT_EQ(tw.console.Count(
                  "scene Test: the audio source on 'Speaker' is not active; 'horn' does not play"),
              1);
    // The shorter text would match a warning about 'beep' too. A count of 1 shows that the refused
    // one-shot added no second line.
    EXPECT_EQ(tw.console.Count("the audio source on 'Speaker'"), 1);  // once per source

    tw.Obj("Speaker").SetActive(true);  // plays on awake, each time it is enabled
    EXPECT_TRUE(source().isPlaying());
    tw.Obj("Speaker").SetActive(false);
    EXPECT_FALSE(source().isPlaying());
    EXPECT_EQ(audio().activeVoices(), 0);
    tw.Obj("Speaker").SetActive(true);
    // The two activations. The refused Play at the start is not counted.
    EXPECT_EQ(audio().PlayCount("horn"), 2);
}

TEST_F(AudioTest, VolumeIsClampedAndReachesTheOutput) {
    LoadSpeaker(R"("clip": "music", "loop": true, "volume": 1.5, "playOnAwake": false)");
    // The limit applies to values loaded from the scene as well as to the setter: 1.5 becomes 1.
    EXPECT_FLOAT_EQ(source().volume(), 1.0f);
    FakeOutput out;
    // Set before Play so that the fake sees the voice start. The fixture's world outlives this
    // local object, so the output has to be reset to null before the test returns.
    audio().SetOutput(&out);
    source().SetVolume(0.15f);
    source().Play();
    ASSERT_EQ(out.voices.size(), 1u);
    // A reference into the map, where later volume changes show up. It holds until Stop erases the
    // entry, so it must not be read after that.
    VoiceInfo& v = out.voices.begin()->second;
    EXPECT_FLOAT_EQ(v.volume, 0.15f);
    EXPECT_TRUE(v.loop);
    source().SetMute(true);
    EXPECT_FLOAT_EQ(v.volume, 0.0f);  // muted: silent at any volume
    // The volume goes to zero before the mute comes off, so the silence checked next is due to the
    // volume alone.
    source().SetVolume(0);
    source().SetMute(false);
    EXPECT_FLOAT_EQ(v.volume, 0.0f);
    source().SetVolume(-3);
    EXPECT_FLOAT_EQ(source().volume(), 0.0f);
    // The same setter reached by its name, as scene bindings reach it. The voice was at 0 before,
    // so the 0.15 below proves that the call got through to the output.
    EXPECT_TRUE(tw.world.CallOp(source(), "SetVolume", 0.15f));
    EXPECT_FLOAT_EQ(v.volume, 0.15f);

    source().Pause();
    EXPECT_TRUE(out.paused.begin()->second);
    source().Stop();
    EXPECT_TRUE(out.voices.empty());
    audio().SetOutput(nullptr);
}

TEST_F(AudioTest, PositionedOneShotsPlayOutTheirLengthUntilTheSceneChanges) {
    LoadSpeaker(R"("clip": "music", "playOnAwake": false)");
    FakeOutput out;
    audio().SetOutput(&out);
    audio().PlayClipAtPoint("step", {1, 0, 2}, 0.8f);
    const PlayRecord& r = audio().plays().back();
    // No source stands behind a sound played at a point, so the name is empty and the given volume
    // is used unscaled.
    EXPECT_EQ(r.source, "");
    EXPECT_TRUE(r.oneShot);
    EXPECT_FLOAT_EQ(r.volume, 0.8f);
    ASSERT_EQ(out.voices.size(), 1u);
    EXPECT_TRUE(out.voices.begin()->second.positioned);
    EXPECT_EQ(out.voices.begin()->second.position, glm::vec3(1, 0, 2));
    // "step" has no length set and lasts the default 1 s, so the output is told to stop it by the
    // end of this step.
    tw.StepSeconds(1);
    EXPECT_EQ(out.stopped, (std::vector<std::string>{"step"}));

    // This one is still sounding when the next load replaces the scene. The load ends the voice
    // but keeps the play record, so both steps are still counted.
    audio().PlayClipAtPoint("step", {0, 0, 0});
    LoadSpeaker(R"("clip": "music", "playOnAwake": false)");
    EXPECT_EQ(audio().activeVoices(), 0);
    EXPECT_EQ(audio().PlayCount("step"), 2);
    audio().SetOutput(nullptr);
}

}  // namespace
}  // namespace dog::test
