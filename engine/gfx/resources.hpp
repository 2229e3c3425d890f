#pragma once
// Named pictures and sounds. Pictures are drawn in code (cairo) at whatever pixel size they are
// shown, so they stay sharp at every window size; sounds are synthesised once into sample buffers.
// Scenes refer to them by name; the renderer and the audio device look the names up here, in the
// libraries the engine holds.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct _cairo;

namespace engine {

// A reference to a picture by name; an empty name shows nothing.
struct Sprite {
    std::string name;
    bool empty() const { return name.empty(); }
    friend bool operator==(const Sprite& a, const Sprite& b) { return a.name == b.name; }
};

// A reference to a sound by name.
struct AudioClip {
    std::string name;
    bool empty() const { return name.empty(); }
};

class PictureLibrary {
public:
    // Draws the picture into a w x h pixel area whose origin is its top-left corner.
    using Draw = std::function<void(_cairo* cr, int w, int h)>;

    void add(const std::string& name, Draw draw);
    bool has(const std::string& name) const;
    const Draw* find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Draw> m_pictures;
};

// The pictures the engine's own parts show where a scene names none. The application names them
// (its art); an empty name shows nothing.
struct DefaultArt {
    std::string input_box;   // an input field without an Image of its own
    std::string focus_ring;  // around what has the keyboard's focus
    std::string particle;    // each particle of a particle system
    std::string slider_track, slider_fill, slider_handle;
    std::string scrollbar_track, scrollbar_handle;
    std::vector<std::string> window_icon;  // the first of these that the library has
};

struct SoundBuffer {
    int sample_rate = 44100;
    std::vector<float> samples;  // mono, -1..1
};

class SoundLibrary {
public:
    void add(const std::string& name, SoundBuffer buffer);
    // A sound made by `make` the first time it is looked up (a long synthesis kept off start-up).
    void add_lazy(const std::string& name, std::function<SoundBuffer()> make);
    const SoundBuffer* find(const std::string& name) const;
    std::vector<std::string> names() const;
    // A device that keeps its own copy of a sound made on first use lets the library's copy go; it
    // is made again if it is looked up again. Sounds added whole stay.
    void release_made(const std::string& name);

private:
    mutable std::map<std::string, SoundBuffer> m_sounds;
    mutable std::map<std::string, std::function<SoundBuffer()>> m_lazy;  // kept once made, to remake
};

}  // namespace engine
