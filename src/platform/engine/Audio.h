#pragma once
// Audio: clips by name, audio sources, positioned one-shots. Every play is
// recorded (tests and `expect sound` read the record); the window attaches an
// AudioOutput that makes the sound. Audio runs on unscaled time: sounds keep
// playing while the game is paused by time scale 0.
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace dog {

class AudioSource;

struct PlayRecord {
    std::string clip;
    float volume = 1;  // source volume x one-shot scale, 0..1 (mute not applied)
    bool oneShot = false;
    bool loop = false;
    std::string source;  // object path of the source; "" for a positioned one-shot
    double time = 0;     // unscaled s at the play
    bool mute = false;   // a muted source still plays, silently
};

struct VoiceInfo {
    std::string clip;
    float volume = 1;  // as heard: 0 when muted
    bool loop = false;
    float pitch = 1;
    bool positioned = false;
    glm::vec3 position{0};  // m, world; when positioned
};

// Where sound goes; the window provides one. Voice ids are unique per world.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual void Play(int voice, const VoiceInfo& info) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
};

// Clip lengths by name (from configuration); an unknown clip lasts defaultLength.
class AudioClips {
  public:
    float defaultLength = 1.0f;  // s
    void SetLength(std::string clip, float seconds) { lengths_[std::move(clip)] = seconds; }
    float Length(std::string_view clip) const;
    bool Has(std::string_view clip) const { return lengths_.find(clip) != lengths_.end(); }

  private:
    std::map<std::string, float, std::less<>> lengths_;
};

class AudioSystem : public WorldSystem {
  public:
    static constexpr std::size_t kRecordLimit =
        100'000;  // plays() keeps the newest; counts stay exact

    explicit AudioSystem(World& world) : world_(world) {}
    AudioClips& clips() { return clips_; }
    void SetOutput(AudioOutput* out);  // not owned; null = silent

    int PlayCount(std::string_view clip) const;
    const std::vector<PlayRecord>& plays() const { return plays_; }
    void ClearPlays();

    // A one-shot at a point in the world, not tied to any source.
    void PlayClipAtPoint(const std::string& clip, glm::vec3 position, float volume = 1);
    int activeVoices() const { return static_cast<int>(voices_.size()); }

    void AfterFrame(float dt) override;
    void OnSceneLoaded() override;  // positioned one-shots belong to the old scene

  private:
    friend class AudioSource;
    struct Voice {
        int id = 0;
        Ref<AudioSource> owner;  // empty for a positioned one-shot
        bool owned = false;
        bool main = false;  // the source's own clip, not a one-shot
        std::string clip;
        double position = 0;  // s into the clip
        float length = 1;
        float scale = 1;
        bool paused = false;
        long startFrame = 0;
        glm::vec3 at{0};  // m, world, where it started
    };
    int Start(AudioSource* owner, bool main, const std::string& clip, float scale, bool loop,
              glm::vec3 at);
    void Record(PlayRecord r);
    void StopVoice(int id);
    void StopSource(const AudioSource& s, bool mainOnly);
    void PauseSource(const AudioSource& s, bool paused);
    void RefreshVolume(const AudioSource& s);
    const Voice* Find(int id) const;
    float Heard(const Voice& v) const;

    World& world_;
    AudioClips clips_;
    AudioOutput* output_ = nullptr;
    std::vector<Voice> voices_;
    int nextVoice_ = 1;
    std::vector<PlayRecord> plays_;
    std::map<std::string, int, std::less<>> counts_;
};

class AudioSource : public Component {
  public:
    std::string clip;  // clip asset name
    bool loop = false;
    bool playOnAwake = true;  // plays each time the source is enabled
    float pitch = 1;          // playback rate (a clip at pitch 2 ends in half the time)

    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped 0..1
    bool mute() const { return mute_; }
    void SetMute(bool m);

    void Play();  // the clip from its start, replacing the one playing
    // Overlaps whatever plays and leaves the clip alone.
    void PlayOneShot(const std::string& clip, float volumeScale = 1);
    void Stop();  // the clip and every one-shot of this source
    void Pause();
    void UnPause();
    bool isPlaying() const;  // the clip (not one-shots), and not paused
    double time() const;     // s into the clip

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<AudioSource>& t);

  private:
    void PlayOneShotOp(const std::string& c) { PlayOneShot(c); }
    bool CanPlay(std::string_view what);
    float volume_ = 1;
    bool mute_ = false;
    bool paused_ = false;
    int voice_ = 0;
    bool warned_ = false;
};

}  // namespace dog
