// The window's synthesised sound: voices start, end, loop, mute, pause and
// stop as the AudioSystem asks, and the mix stays in range.
#if DOG_HAS_RENDER
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Synth.h"

namespace dog {
namespace {

// Plays voices on a Synth running at 8000 frames a second and judges them by the samples Render
// writes. Rendering moves the voices on by the length of the buffer, so the fixture's Peak and
// Pitch both measure the sound and pass the time. A Peak whose result is dropped is there only to
// let time run, and the order of calls decides which stretch of a sound a check hears.
constexpr int kRate = 8000;

class SynthTest : public ::testing::Test {
  protected:
    Synth synth{kRate};
    // Renders `seconds` and returns the loudest sample.
    float Peak(double seconds) {
        // Two samples a frame, one for each channel: 0.05 s is 400 frames, so 800 floats.
        std::vector<float> buf(static_cast<std::size_t>(seconds * kRate) * 2);
        synth.Render(buf);
        float peak = 0;
        for (float s : buf) peak = std::max(peak, std::abs(s));
        return peak;
    }
    // Frequency from the zero crossings of the next `seconds`.
    double Pitch(double seconds) {
        std::vector<float> buf(static_cast<std::size_t>(seconds * kRate) * 2);
        synth.Render(buf);
        int crossings = 0;
        // Steps by two to stay on one channel. A wave crosses zero twice a cycle, so 30 crossings
        // in 0.03 s make 500 Hz.
        for (std::size_t i = 2; i < buf.size(); i += 2)
            crossings += (buf[i - 2] < 0) != (buf[i] < 0);
        return crossings / (2.0 * seconds);
    }
};

TEST_F(SynthTest, NothingPlayingIsSilence) {
    // Starts at 0.5 so that the check fails unless Render overwrites the buffer with silence.
    std::vector<float> buf(256, 0.5f);
    synth.Render(buf);
    EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](float s) { return s == 0.0f; }));
}

TEST_F(SynthTest, OneShotSoundsThenEnds) {
    synth.Play(1, "button_click", 1.0f, false);
    EXPECT_GT(Peak(0.05), 0.05f);
    Peak(Synth::OneShotLength("button_click"));
    EXPECT_EQ(synth.voiceCount(), 0);
    EXPECT_EQ(Peak(0.05), 0.0f);
}

TEST_F(SynthTest, LoopKeepsPlaying) {
    synth.Play(7, "menu_music", 1.0f, true);
    Peak(3.0);
    EXPECT_EQ(synth.voiceCount(), 1);
    EXPECT_GT(Peak(0.5), 0.05f);
    synth.Stop(7);
    EXPECT_EQ(Peak(0.1), 0.0f);
}

TEST_F(SynthTest, MutedAndPausedVoicesAreSilentButKept) {
    synth.Play(1, "menu_music", 0.0f, true);  // a muted source arrives at volume 0
    EXPECT_EQ(Peak(0.2), 0.0f);
    synth.SetVolume(1, 0.8f);
    EXPECT_GT(Peak(0.2), 0.05f);
    synth.SetPaused(1, true);
    EXPECT_EQ(Peak(0.2), 0.0f);
    synth.SetPaused(1, false);
    EXPECT_GT(Peak(0.2), 0.05f);
    EXPECT_EQ(synth.voiceCount(), 1);
}

TEST_F(SynthTest, VolumeAndGainScaleTheSound) {
    synth.Play(1, "popup", 1.0f, false);
    float full = Peak(0.03);
    synth.Play(1, "popup", 0.25f, false);  // the same voice again starts over
    float quiet = Peak(0.03);
    // Gain 0.25 at full volume has to match volume 0.25 with no gain given, as the two multiply.
    synth.Play(1, "popup", 1.0f, false, 1.0f, 0.25f);
    float far = Peak(0.03);
    EXPECT_LT(quiet, full * 0.4f);
    EXPECT_NEAR(far, quiet, 1e-3f);
}

TEST_F(SynthTest, EachClipHasItsPitchAndPitchScalesIt) {
    for (const char* clip : {"button_click", "popup", "scene_change"}) {
        synth.Play(1, clip, 1.0f, false);
        double heard = Pitch(0.03);
        EXPECT_NEAR(heard, Synth::BaseFrequency(clip), 0.2 * Synth::BaseFrequency(clip)) << clip;
        synth.Play(1, clip, 1.0f, false, 2.0f);
        EXPECT_NEAR(Pitch(0.03), 2.0 * heard, 0.2 * heard) << clip << " at pitch 2";
    }
    EXPECT_NE(Synth::BaseFrequency("button_click"), Synth::BaseFrequency("popup"));
}

TEST_F(SynthTest, ManyVoicesStayInRange) {
    // Odd voices loop and even ones play once, so 40 voices at full volume meet in one mix.
    for (int v = 0; v < 40; ++v) synth.Play(v, v % 2 ? "menu_music" : "dog_buy", 1.0f, v % 2 == 1);
    std::vector<float> buf(4000);
    synth.Render(buf);
    for (float s : buf) ASSERT_LE(std::abs(s), 1.0f);
}

}  // namespace
}  // namespace dog
#endif
