/*
 * Schedules one dependency check of the app services shortly after scene start and logs the
 * outcome only when something is unavailable. OnInit can also be run through the inspector, and
 * each run asks the client again.
 */
#include "game/services/services_initialization.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/app_services.hpp"
#include "engine/platform/platform.hpp"

namespace game {

void ServicesInitialization::start() {
    invoke_after(1, [this] { OnInit(); });
}

void ServicesInitialization::OnInit() {
    engine::log_debug("services", "initialising the app services: checking their dependencies");
    engine::AppServicesClient* client = engine().platform().app_services();
    if (!client) {
        engine::log_warning("services", "no app-services client on this machine: nothing is checked");
        return;
    }
    // The callback captures nothing, so it does not depend on this component still existing when
    // the answer comes. Keep it that way, and keep scene objects out of it.
    client->check_and_fix_dependencies([](engine::DependencyStatus status) {
        if (status == engine::DependencyStatus::Available) return;
        engine::log_error("services", std::string("could not resolve all the app services' dependencies: ") +
                                          engine::dependency_status_name(status));
    });
}

const engine::Members<ServicesInitialization> ServicesInitialization::members{
    engine::op("OnInit", &ServicesInitialization::OnInit),
};

void ServicesInitialization::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
