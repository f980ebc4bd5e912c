#pragma once
// Where sound goes. The null device plays nothing but keeps time, so that "is playing" means the same
// as with a sound card; the desktop backend brings a device that mixes for real.
#include <memory>
#include <vector>

namespace engine {

class AudioClip;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // A voice number for stopping it later; 0 when nothing could be played.
    virtual int Play(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;

    // The runtime's device (the null device until a backend brings another); Use hands it a new one.
    static AudioDevice& Current();
    static void Use(std::unique_ptr<AudioDevice> device);
};

// Keeps time on unscaled seconds; a looping voice plays until stopped.
class NullAudioDevice : public AudioDevice {
  public:
    int Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int, float) override {}
    bool IsPlaying(int voice) const override;

  private:
    struct Voice {
        int id;
        double endTime;  // < 0: loops
    };
    std::vector<Voice> voices;
    int next = 1;
};

}  // namespace engine
