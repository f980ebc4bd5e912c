#include "engine/desktop/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <type_traits>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

constexpr int FIRST_CHANNELS = 16;

// SDL_mixer, loaded the first time a sound device is opened (on the opener's thread) instead of with the
// program: the library and the codec libraries it needs (about twenty, FluidSynth's and GLib among them)
// take some 10 ms to load, which would otherwise come before the first frame. Kept until the process ends.
struct MixerLibrary {
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    std::string problem;  // why it cannot be used; empty when it can
};

const MixerLibrary& Mixer() {
    static const MixerLibrary mixer = [] {
        MixerLibrary m;
        constexpr const char* FILE = "libSDL2_mixer-2.0.so.0";
        void* lib = dlopen(FILE, RTLD_LAZY | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            m.problem = std::string("SDL_mixer cannot be loaded: ") + (why ? why : FILE);
            return m;
        }
        auto get = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(lib, name));
            if (!function && m.problem.empty()) m.problem = std::string(FILE) + " has no " + name;
        };
        get(m.OpenAudioDevice, "Mix_OpenAudioDevice");
        get(m.CloseAudio, "Mix_CloseAudio");
        get(m.AllocateChannels, "Mix_AllocateChannels");
        get(m.LoadWAV, "Mix_LoadWAV");
        get(m.FreeChunk, "Mix_FreeChunk");
        get(m.PlayChannel, "Mix_PlayChannel");
        get(m.HaltChannel, "Mix_HaltChannel");
        get(m.Playing, "Mix_Playing");
        get(m.Volume, "Mix_Volume");
        return m;
    }();
    return mixer;
}

int MixerVolume(float volume) {
    if (!(volume > 0.0f)) return 0;  // NaN too
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

// ALSA's library prints its complaints straight to standard error (eight lines when there is no sound
// card). Its handler keeps them instead, in the library's own words; the thread that uses the device
// writes them as debug lines (the opener runs on a thread of its own).
struct AlsaLines {
    static constexpr size_t MOST = 64;  // a library that keeps complaining does not grow the list
    std::mutex mutex;
    std::vector<std::string> lines;
    std::atomic<bool> any{false};
};

AlsaLines& Alsa() {
    static AlsaLines alsa;
    return alsa;
}

void KeepAlsaLine(const char* file, int line, const char* function, int err, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string message = std::string("ALSA lib ") + (file ? file : "?") + ":" + std::to_string(line) + ":(" +
                          (function ? function : "?") + ") " + text;
    if (err != 0) message += std::string(": ") + snd_strerror(err);
    AlsaLines& alsa = Alsa();
    std::lock_guard lock(alsa.mutex);
    if (alsa.lines.size() < AlsaLines::MOST) alsa.lines.push_back(std::move(message));
    alsa.any = true;
}

void WriteAlsaLines() {
    AlsaLines& alsa = Alsa();
    if (!alsa.any) return;
    std::vector<std::string> lines;
    {
        std::lock_guard lock(alsa.mutex);
        lines.swap(alsa.lines);
        alsa.any = false;
    }
    for (const std::string& line : lines) Log::Debug(line);
}

// Whether ALSA's default playback device opens, as SDL's ALSA driver opens it (non-blocking); SDL's
// words for the failure otherwise.
bool AlsaDefaultOpens(std::string& error) {
    snd_pcm_t* pcm = nullptr;
    const int rc = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (rc < 0) {
        error = std::string("ALSA: Couldn't open audio device: ") + snd_strerror(rc);
        return false;
    }
    snd_pcm_close(pcm);
    return true;
}

}  // namespace

std::optional<std::string> MixerAudioDevice::DriversBeforeAlsa(const std::vector<std::string>& sdlOrder) {
    const auto alsa = std::find(sdlOrder.begin(), sdlOrder.end(), "alsa");
    if (alsa == sdlOrder.end()) return std::nullopt;
    std::string drivers;
    for (auto d = sdlOrder.begin(); d != alsa; ++d) drivers += (drivers.empty() ? "" : ",") + *d;
    return drivers;
}

bool MixerAudioDevice::OpenMixer(std::string& error) {
    snd_lib_error_set_handler(KeepAlsaLine);
    if (!Mixer().problem.empty()) {
        error = Mixer().problem;
        return false;
    }
    // SDL keeps the first of its drivers that starts, and ALSA's starts even without a sound card (only
    // opening the device fails then); once started, it runs a thread looking for new cards, and stopping
    // the driver waits up to 100 ms for that thread's sleep. So, unless the player chose a driver or a
    // device, ALSA's default device is tried with ALSA's own library first: when it does not open, SDL
    // tries only the drivers it would have tried before ALSA, and the reason given is ALSA's.
    std::string alsaError;
    bool onlyBeforeAlsa = false;
    if (!SDL_GetHint(SDL_HINT_AUDIODRIVER) && !std::getenv("AUDIODEV") && !std::getenv("SDL_AUDIO_DEVICE_NAME") &&
        !AlsaDefaultOpens(alsaError)) {
        std::vector<std::string> order;
        for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) order.emplace_back(SDL_GetAudioDriver(i));
        if (const std::optional<std::string> before = DriversBeforeAlsa(order)) {
            if (before->empty()) {
                error = alsaError;
                return false;
            }
            onlyBeforeAlsa = true;
            SDL_SetHint(SDL_HINT_AUDIODRIVER, before->c_str());
        }
    }
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (onlyBeforeAlsa) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!started) {
        error = onlyBeforeAlsa ? alsaError : SDL_GetError();
        return false;
    }
    // Exactly this format (no allowed changes): SDL converts to whatever the device wants.
    if (Mixer().OpenAudioDevice(FREQUENCY, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& error) {
    std::unique_ptr<MixerAudioDevice> d(new MixerAudioDevice);
    const bool opened = OpenMixer(error);
    WriteAlsaLines();
    if (!opened) return nullptr;
    d->open = true;
    d->told = true;
    return d;
}

MixerAudioDevice& MixerAudioDevice::Install() {
    std::unique_ptr<MixerAudioDevice> d(new MixerAudioDevice);
    MixerAudioDevice& device = *d;
    // The window is open by now: SDL's video side is not being set up while this thread runs.
    device.opener = std::thread([&device] { device.open = OpenMixer(device.openError); });
    AudioDevice::Use(std::move(d));
    return device;
}

bool MixerAudioDevice::WaitUntilOpen() const {
    if (opener.joinable()) opener.join();
    WriteAlsaLines();
    if (!told) {
        told = true;
        if (open) {
            const char* driver = SDL_GetCurrentAudioDriver();
            Log::Debug(std::string("audio: SDL_mixer on ") + (driver ? driver : "?"));
        } else {
            Log::Info("audio: no sound device (" + openError + "); the game plays silent");
        }
    }
    return open;
}

MixerAudioDevice::~MixerAudioDevice() {
    if (opener.joinable()) opener.join();
    if (!open) return;
    Mixer().HaltChannel(-1);
    for (auto& [file, chunk] : chunks)
        if (chunk) Mixer().FreeChunk(chunk);
    Mixer().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioDevice::ChunkOf(const AudioClip& clip) {
    const std::string file = clip.File().string();
    auto it = chunks.find(file);
    if (it != chunks.end()) return it->second;
    // A WAV's chunk sizes are checked against the file first: SDL allocates whatever the header claims.
    std::string why;
    Mix_Chunk* chunk = nullptr;
    if (!AudioClip::ReadLength(clip.File(), &why))
        Log::Error(file + ": cannot be played: " + why);
    else if (!(chunk = Mixer().LoadWAV(file.c_str())))
        Log::Error(file + ": cannot be played: " + SDL_GetError());
    chunks.emplace(file, chunk);  // a failure is remembered: one error line per file
    return chunk;
}

int MixerAudioDevice::Play(const AudioClip& clip, bool loop, float volume) {
    if (!WaitUntilOpen()) return silent.Play(clip, loop, volume);
    if (channelVoice.empty())
        channelVoice.assign(static_cast<size_t>(Mixer().AllocateChannels(FIRST_CHANNELS)), 0);
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return 0;
    int channel = -1;
    for (size_t c = 0; c < channelVoice.size() && channel < 0; ++c)
        if (!Mixer().Playing(static_cast<int>(c))) channel = static_cast<int>(c);
    if (channel < 0) {
        channel = static_cast<int>(channelVoice.size());
        channelVoice.resize(static_cast<size_t>(Mixer().AllocateChannels(channel * 2)), 0);
    }
    // Volume first, so the first samples are already at it.
    Mixer().Volume(channel, MixerVolume(volume));
    if (Mixer().PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Error(clip.File().string() + ": cannot be played: " + SDL_GetError());
        return 0;
    }
    channelVoice[static_cast<size_t>(channel)] = next;
    return next++;
}

int MixerAudioDevice::ChannelOf(int voice) const {
    if (voice <= 0) return -1;
    const auto it = std::find(channelVoice.begin(), channelVoice.end(), voice);
    return it == channelVoice.end() ? -1 : static_cast<int>(it - channelVoice.begin());
}

void MixerAudioDevice::Stop(int voice) {
    if (!WaitUntilOpen()) return silent.Stop(voice);
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mixer().HaltChannel(channel);
    channelVoice[static_cast<size_t>(channel)] = 0;
}

void MixerAudioDevice::SetVolume(int voice, float volume) {
    if (!WaitUntilOpen()) return;
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mixer().Volume(channel, MixerVolume(volume));
}

bool MixerAudioDevice::IsPlaying(int voice) const {
    if (!WaitUntilOpen()) return silent.IsPlaying(voice);
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mixer().Playing(channel) != 0;
}

}  // namespace engine
