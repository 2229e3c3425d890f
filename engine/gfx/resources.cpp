/*
 * Keeps pictures and sounds in maps keyed by name, where adding under a taken name replaces the
 * earlier entry. A sound is either stored whole in m_sounds or has a maker in m_lazy, whose result
 * find() caches in m_sounds. A name in m_lazy therefore marks a buffer that can be made again.
 */
#include "engine/gfx/resources.hpp"

#include <algorithm>

namespace engine {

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

void SoundLibrary::add(const std::string& name, SoundBuffer buffer) {
    m_lazy.erase(name);
    m_sounds[name] = std::move(buffer);
}

void SoundLibrary::add_lazy(const std::string& name, std::function<SoundBuffer()> make) {
    m_sounds.erase(name);
    m_lazy[name] = std::move(make);
}

const SoundBuffer* SoundLibrary::find(const std::string& name) const {
    auto it = m_sounds.find(name);
    if (it != m_sounds.end()) return &it->second;
    auto lazy = m_lazy.find(name);
    if (lazy == m_lazy.end()) return nullptr;
    // The maker stays in m_lazy, so a lookup after release_made() runs it again; that release
    // invalidates pointers returned earlier.
    return &m_sounds.emplace(name, lazy->second()).first->second;
}

void SoundLibrary::release_made(const std::string& name) {
    if (m_lazy.count(name)) m_sounds.erase(name);
}

std::vector<std::string> SoundLibrary::names() const {
    std::vector<std::string> out;
    // A lazy sound already made is in both maps; skipping it here lists it once.
    for (const auto& [name, buffer] : m_sounds)
        if (!m_lazy.count(name)) out.push_back(name);
    for (const auto& [name, make] : m_lazy) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
