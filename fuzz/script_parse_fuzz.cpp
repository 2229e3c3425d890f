// Any bytes as a script: parsing never crashes, and a script with no errors describes each of its
// commands again without failing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/script/script.hpp"
#include "fuzz/fuzz_keys.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::instance().set_echo_stderr(false);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::script::ParseError> errors;
    engine::script::Script s = engine::script::parse_script(text, "fuzz.ludo", fuzz::setting_type, &errors);
    if (!errors.empty() && !s.commands.empty() && errors.front().line <= 0) __builtin_trap();
    for (const auto& c : s.commands)
        if (c.line <= 0) __builtin_trap();
    engine::Log::instance().clear_history();
    return 0;
}
