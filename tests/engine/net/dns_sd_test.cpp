/*
 * Checks that adverts and browsers fail to open, with a reason, when the system bus cannot be
 * reached. The bus address is an environment variable, so the result does not depend on a daemon
 * running on this machine.
 */
#include "engine/net/dns_sd.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine::net {
namespace {

// The system bus named for this test's span, the one before it put back after.
class SystemBusAt {
public:
    explicit SystemBusAt(const std::string& address) {
        // Copied before setenv, which may invalidate the pointer getenv returned. An empty
        // optional means the variable was unset, and the destructor then unsets it again.
        if (const char* was = std::getenv("DBUS_SYSTEM_BUS_ADDRESS")) m_was = was;
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    }
    ~SystemBusAt() {
        if (m_was) ::setenv("DBUS_SYSTEM_BUS_ADDRESS", m_was->c_str(), 1);
        else ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }

private:
    std::optional<std::string> m_was;
};

TEST(DnsSd, WithoutADaemonNothingOpensAndTheReasonSaysSo) {
    SystemBusAt nowhere("unix:path=/nonexistent/ludo-test-bus");
    std::string why;
    EXPECT_FALSE(Advert::open("_ludo-test._udp", "Test", 9, {{"k", "v"}}, &why));
    EXPECT_NE(why.find("no Avahi daemon answers"), std::string::npos) << why;
    why.clear();
    EXPECT_FALSE(Browser::open("_ludo-test._udp", &why));
    EXPECT_NE(why.find("no Avahi daemon answers"), std::string::npos) << why;
}

}  // namespace
}  // namespace engine::net
