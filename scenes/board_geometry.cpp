#include "scenes/board_geometry.hpp"

#include "engine/core/scene.hpp"

namespace scenes::board {

engine::Vec3 to_world(art::Cell cell, float z) {
    const float mid = (art::kGrid - 1) / 2.0f;
    return {kCentre.x + (cell.x - mid) * kCell, kCentre.y + (cell.y - mid) * kCell, z};
}

art::Colour colour_of(const std::string& colour) {
    if (colour == "GREEN") return art::Colour::Green;
    if (colour == "RED") return art::Colour::Red;
    if (colour == "BLUE") return art::Colour::Blue;
    return art::Colour::Yellow;
}

engine::GameObject& add_path(engine::Scene& scene, const std::string& name, art::Colour colour) {
    engine::GameObject& path = scene.create(name);
    for (int i = 0; i < art::kPathSquares; ++i) {
        engine::GameObject& square = path.add_child(std::to_string(i));
        art::Cell cell = art::path_cell(colour, i);
        if (i == art::kPathSquares - 1) {
            // The finish, a whole cell on from square 55 into the centre: finished tokens stay clear
            // of a token on square 55.
            art::Cell a = art::path_cell(colour, i - 2), b = art::path_cell(colour, i - 1);
            cell = {b.x + (b.x - a.x), b.y + (b.y - a.y)};
        }
        square.transform().set_local_position(to_world(cell));
    }
    // The squares only mark positions: an inactive path keeps its 57 objects out of every frame's
    // walk over the scene, and tokens read the squares' positions all the same.
    path.set_active(false);
    return path;
}

}  // namespace scenes::board
