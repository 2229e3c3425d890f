#include "art/art.hpp"

namespace art {

// FIXME: pictures and sounds are not drawn yet.
void register_all_pictures() {}
void register_all_sounds() {}

}  // namespace art
