// FIXME: the SDL window and offscreen backends are not written yet.
#include "engine/gfx/backend.hpp"

namespace engine {

std::unique_ptr<Backend> make_window_backend(const BackendOptions&) { return nullptr; }
std::unique_ptr<Backend> make_offscreen_backend(int, int) { return nullptr; }

}  // namespace engine
