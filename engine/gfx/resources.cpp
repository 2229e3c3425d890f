#include "engine/gfx/resources.hpp"

namespace engine {

PictureLibrary& PictureLibrary::instance() {
    static PictureLibrary library;
    return library;
}

void PictureLibrary::add(const std::string& name, Draw draw) { m_pictures[name] = std::move(draw); }

bool PictureLibrary::has(const std::string& name) const { return m_pictures.count(name) != 0; }

const PictureLibrary::Draw* PictureLibrary::find(const std::string& name) const {
    auto it = m_pictures.find(name);
    return it == m_pictures.end() ? nullptr : &it->second;
}

std::vector<std::string> PictureLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, draw] : m_pictures) out.push_back(name);
    return out;
}

SoundLibrary& SoundLibrary::instance() {
    static SoundLibrary library;
    return library;
}

void SoundLibrary::add(const std::string& name, SoundBuffer buffer) { m_sounds[name] = std::move(buffer); }

const SoundBuffer* SoundLibrary::find(const std::string& name) const {
    auto it = m_sounds.find(name);
    return it == m_sounds.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, buffer] : m_sounds) out.push_back(name);
    return out;
}

}  // namespace engine
