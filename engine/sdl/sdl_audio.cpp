#include "engine/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/gfx/resources.hpp"

namespace engine {

namespace {
// Channels 0..kLoopChannels-1 are kept for loops; one-shots take the others.
constexpr int kLoopChannels = 4;
constexpr int kChannels = 24;

int mixer_volume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_warning("audio", std::string("no sound device, running silent: ") + SDL_GetError());
        return nullptr;
    }
    // Every sound of the game is mono: a mono device mixes half the samples.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
        log_warning("audio", std::string("no sound device, running silent: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS || channels < 1) {
        log_warning("audio", "the sound device has an unusual format, running silent");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kLoopChannels);
    log_info("audio", std::string("sound on ") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
                          " at " + std::to_string(rate) + " Hz");
    return std::unique_ptr<SdlAudio>(new SdlAudio(rate, channels));
}

SdlAudio::SdlAudio(int rate, int channels) : m_rate(rate), m_channels(channels) {}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    for (auto& [name, sound] : m_sounds)
        if (sound.chunk) Mix_FreeChunk(sound.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::string& clip) {
    auto it = m_sounds.find(clip);
    if (it != m_sounds.end()) return it->second.chunk;
    Sound& sound = m_sounds[clip];
    const SoundBuffer* buffer = SoundLibrary::instance().find(clip);
    if (!buffer || buffer->samples.empty() || buffer->sample_rate <= 0) {
        if (m_missing.insert(clip).second) log_warning("audio", "no sound named \"" + clip + "\"");
        return nullptr;
    }
    // Linear resampling to the device's rate, the mono signal on every channel.
    const auto& in = buffer->samples;
    double step = static_cast<double>(buffer->sample_rate) / m_rate;
    std::size_t frames = static_cast<std::size_t>(std::floor((in.size() - 1) / step)) + 1;
    sound.samples.resize(frames * static_cast<std::size_t>(m_channels));
    for (std::size_t i = 0; i < frames; ++i) {
        double at = i * step;
        std::size_t j = static_cast<std::size_t>(at);
        double frac = at - j;
        double v = in[j] + (j + 1 < in.size() ? (in[j + 1] - in[j]) * frac : 0.0);
        auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        for (int c = 0; c < m_channels; ++c) sound.samples[i * m_channels + c] = s;
    }
    sound.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.samples.data()),
                                    static_cast<Uint32>(sound.samples.size() * sizeof(std::int16_t)));
    // The device's copy is the one played: a sound made on first use (the music) is not kept twice.
    SoundLibrary::instance().release_made(clip);
    return sound.chunk;
}

int SdlAudio::free_channel(int from, int to) const {
    for (int c = from; c < to; ++c)
        if (!Mix_Playing(c)) return c;
    return -1;
}

void SdlAudio::play_once(const std::string& clip, float volume) {
    Mix_Chunk* c = chunk(clip);
    if (!c || volume <= 0) return;
    int channel = free_channel(kLoopChannels, kChannels);
    if (channel < 0) return;  // every channel busy: this sound is dropped
    Mix_Volume(channel, mixer_volume(volume));
    Mix_PlayChannel(channel, c, 0);
}

void SdlAudio::start_loop(int id, const std::string& clip, float volume) {
    stop_loop(id);
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    int channel = free_channel(0, kLoopChannels);
    if (channel < 0) {
        log_warning("audio", "too many loops at once; \"" + clip + "\" is not played");
        return;
    }
    Mix_Volume(channel, mixer_volume(volume));
    Mix_PlayChannel(channel, c, -1);
    m_loops[id] = channel;
}

void SdlAudio::set_loop_volume(int id, float volume) {
    auto it = m_loops.find(id);
    if (it != m_loops.end()) Mix_Volume(it->second, mixer_volume(volume));
}

void SdlAudio::stop_loop(int id) {
    auto it = m_loops.find(id);
    if (it == m_loops.end()) return;
    Mix_HaltChannel(it->second);
    m_loops.erase(it);
}

}  // namespace engine
