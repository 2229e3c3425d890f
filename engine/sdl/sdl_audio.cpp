#include "engine/sdl/sdl_audio.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/gfx/resources.hpp"

namespace engine {

namespace {
int mixer_volume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * SdlAudio::kFullVolume));
}

// The device's lock for the length of a scope: the callback does not run meanwhile.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : m_device(device) { SDL_LockAudioDevice(m_device); }
    ~DeviceLock() { SDL_UnlockAudioDevice(m_device); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID m_device;
};
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(SoundLibrary& sounds) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_warning("audio", std::string("no sound device, running silent: ") + SDL_GetError());
        return nullptr;
    }
    // Every sound of the game is mono: a mono device mixes half the samples. The device may give
    // another rate or more channels; the sounds are made for what it gives.
    std::unique_ptr<SdlAudio> audio(new SdlAudio(sounds));
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = callback;
    want.userdata = audio.get();
    audio->m_device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (audio->m_device == 0) {
        log_warning("audio", std::string("no sound device, running silent: ") + SDL_GetError());
        return nullptr;  // and the subsystem goes with it
    }
    if (have.format != AUDIO_S16SYS || have.channels < 1 || have.freq <= 0) {
        log_warning("audio", "the sound device has an unusual format, running silent");
        return nullptr;
    }
    audio->m_rate = have.freq;
    audio->m_channels = have.channels;
    log_info("audio", std::string("sound on ") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
                          " at " + std::to_string(have.freq) + " Hz");
    SDL_PauseAudioDevice(audio->m_device, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    if (m_device != 0) SDL_CloseAudioDevice(m_device);  // the callback has stopped when this returns
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::callback(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudio*>(userdata);
    mix(self->m_mix, reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / sizeof(std::int16_t));
}

void SdlAudio::mix(std::array<Channel, kChannels>& channels, std::int16_t* out, std::size_t n) {
    // A sum of the callback's own size, kept between calls (the device calls from one thread).
    static thread_local std::vector<std::int32_t> kept;
    kept.assign(n, 0);
    for (Channel& c : channels) {
        if (!c.samples || c.samples->empty()) {
            c.samples = nullptr;
            continue;
        }
        const std::vector<std::int16_t>& s = *c.samples;
        for (std::size_t i = 0; i < n && c.samples; ++i) {
            kept[i] += s[c.at] * c.volume;
            if (++c.at == s.size()) {
                c.at = 0;
                if (!c.loop) c.samples = nullptr;  // a one-shot ends, its channel is free
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(kept[i] / kFullVolume, -32768, 32767));
}

const std::vector<std::int16_t>* SdlAudio::samples(const std::string& clip) {
    auto it = m_sounds.find(clip);
    if (it != m_sounds.end()) return it->second.empty() ? nullptr : &it->second;
    std::vector<std::int16_t>& made = m_sounds[clip];
    const SoundBuffer* buffer = m_library.find(clip);
    if (!buffer || buffer->samples.empty() || buffer->sample_rate <= 0) {
        if (m_missing.insert(clip).second) log_warning("audio", "no sound named \"" + clip + "\"");
        return nullptr;
    }
    // Linear resampling to the device's rate, the mono signal on every channel.
    const auto& in = buffer->samples;
    double step = static_cast<double>(buffer->sample_rate) / m_rate;
    std::size_t frames = static_cast<std::size_t>(std::floor((in.size() - 1) / step)) + 1;
    made.resize(frames * static_cast<std::size_t>(m_channels));
    for (std::size_t i = 0; i < frames; ++i) {
        double at = i * step;
        std::size_t j = static_cast<std::size_t>(at);
        double frac = at - j;
        double v = in[j] + (j + 1 < in.size() ? (in[j + 1] - in[j]) * frac : 0.0);
        auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        for (int c = 0; c < m_channels; ++c) made[i * m_channels + c] = s;
    }
    // The device's copy is the one played: a sound made on first use (the music) is not kept twice.
    m_library.release_made(clip);
    return &made;
}

int SdlAudio::free_channel(int from, int to) const {
    for (int c = from; c < to; ++c)
        if (!m_mix[c].samples) return c;
    return -1;
}

void SdlAudio::play_once(const std::string& clip, float volume) {
    const std::vector<std::int16_t>* s = samples(clip);
    if (!s || volume <= 0) return;
    DeviceLock lock(m_device);
    int channel = free_channel(kLoopChannels, kChannels);
    if (channel < 0) return;  // every channel busy: this sound is dropped
    m_mix[channel] = Channel{s, 0, mixer_volume(volume), false};
}

void SdlAudio::start_loop(int id, const std::string& clip, float volume) {
    stop_loop(id);
    if (!m_sounds.count(clip)) {
        m_deferred.push_back({id, clip, volume});
        return;
    }
    const std::vector<std::int16_t>* s = samples(clip);
    if (!s) return;
    DeviceLock lock(m_device);
    int channel = free_channel(0, kLoopChannels);
    if (channel < 0) {
        log_warning("audio", "too many loops at once; \"" + clip + "\" is not played");
        return;
    }
    m_mix[channel] = Channel{s, 0, mixer_volume(volume), true};
    m_loops[id] = channel;
}

void SdlAudio::start_deferred_loops() {
    std::vector<Deferred> waiting;
    waiting.swap(m_deferred);
    for (Deferred& d : waiting) {
        samples(d.clip);  // made now, so the loop starts at once
        start_loop(d.id, d.clip, d.volume);
    }
}

void SdlAudio::set_loop_volume(int id, float volume) {
    for (Deferred& d : m_deferred)
        if (d.id == id) d.volume = volume;
    auto it = m_loops.find(id);
    if (it == m_loops.end()) return;
    DeviceLock lock(m_device);
    m_mix[it->second].volume = mixer_volume(volume);
}

void SdlAudio::stop_loop(int id) {
    std::erase_if(m_deferred, [id](const Deferred& d) { return d.id == id; });
    auto it = m_loops.find(id);
    if (it == m_loops.end()) return;
    {
        DeviceLock lock(m_device);
        m_mix[it->second] = Channel{};
    }
    m_loops.erase(it);
}

}  // namespace engine
