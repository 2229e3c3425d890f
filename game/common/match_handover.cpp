#include "game/common/match_handover.hpp"

#include "engine/core/members.hpp"

namespace game::handover {

namespace {

// The hand-over's fields are class-wide fields of no object: the member lists hold them alone.
struct SeatChoice {};
struct RestartRequest {};

const engine::Members<SeatChoice> kSeatFlags{
    engine::class_field("RedColorEnable", &seats.red, true),
    engine::class_field("GreenColorEnable", &seats.green, true),
    engine::class_field("YellowColorEnable", &seats.yellow, true),
    engine::class_field("BlueColorEnable", &seats.blue, true),
};

const engine::Members<RestartRequest> kRestart{
    engine::class_field("RestartString", &restart_request, "null"),
};

}  // namespace

void register_classes(engine::ClassRegistry& classes) {
    kSeatFlags.register_class(classes, "PlayerSelectionScript");
    kRestart.register_class(classes, "loadingBarControl");
}

}  // namespace game::handover
