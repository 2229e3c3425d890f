// Where the account's password is kept: a file of the user's alone in the data folder (made with
// mode 0600 whatever the umask, never through a link, narrowed when found wider), or the
// desktop's secret service where one answers; the password never in the log.
#include "engine/net/xmpp/password_store.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/log.hpp"
#include "support/secret_service.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace xmpp = engine::net::xmpp;
namespace fs = std::filesystem;
using testing_support::TempDir;

mode_t mode_of(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 0777;
}

std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool logged(const std::string& text) {
    for (const std::string& line : engine::Log::instance().lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

struct Umask {
    explicit Umask(mode_t m) : old(::umask(m)) {}
    ~Umask() { ::umask(old); }
    mode_t old;
};

TEST(PasswordFile, KeepsEachAccountsPasswordInAFileOfTheUsersAlone) {
    TempDir dir("ludo-passwords");
    const std::string path = dir.file(xmpp::kPasswordFileName);
    Umask open_umask(0);  // the file is the user's alone however wide the process's umask is
    xmpp::FilePasswordStore store(path);
    EXPECT_EQ(store.load("anna@example.org"), std::nullopt);
    const std::string first = xmpp::generate_password();
    const std::string second = xmpp::generate_password();
    ASSERT_TRUE(store.save("anna@example.org", first));
    ASSERT_TRUE(store.save("bruno@example.net", second));
    EXPECT_EQ(mode_of(path), 0600u);
    EXPECT_EQ(store.load("anna@example.org"), first);
    EXPECT_EQ(store.load("bruno@example.net"), second);

    // A new password replaces the old; forgetting one leaves the other.
    const std::string third = xmpp::generate_password();
    ASSERT_TRUE(store.save("anna@example.org", third));
    EXPECT_EQ(store.load("anna@example.org"), third);
    ASSERT_TRUE(store.forget("bruno@example.net"));
    EXPECT_EQ(store.load("bruno@example.net"), std::nullopt);
    EXPECT_EQ(xmpp::FilePasswordStore(path).load("anna@example.org"), third);
    EXPECT_EQ(mode_of(path), 0600u);
    // Nothing but the file is left in the folder: no half-written copy beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);

    // Texts that could break the file's lines are not taken.
    for (const std::string& bad : {std::string("with space"), std::string("two\nlines"), std::string(""), std::string(1025, 'x')})
        EXPECT_FALSE(store.save("carla@example.org", bad));
    EXPECT_FALSE(store.save("carla example.org", "x"));
    for (const std::string& p : {first, second, third}) EXPECT_FALSE(logged(p));
}

TEST(PasswordFile, AWiderFileIsNarrowedAndALinkOrAForeignFileIsNotUsed) {
    TempDir dir("ludo-passwords");
    const std::string path = dir.file(xmpp::kPasswordFileName);
    const std::string password = xmpp::generate_password();
    {
        std::ofstream(path) << "anna@example.org " << password << "\nthis line does not read\n";
        ::chmod(path.c_str(), 0644);
    }
    xmpp::FilePasswordStore store(path);
    EXPECT_EQ(store.load("anna@example.org"), password);
    EXPECT_EQ(mode_of(path), 0600u);
    EXPECT_TRUE(logged("could be read by others"));
    EXPECT_TRUE(logged("line 2 of " + path + " does not read"));
    EXPECT_FALSE(logged(password));

    // A link put where the file goes is neither read nor written through.
    const std::string target = dir.file("elsewhere");
    std::ofstream(target) << "anna@example.org " << password << "\n";
    fs::remove(path);
    fs::create_symlink(target, path);
    EXPECT_EQ(store.load("anna@example.org"), std::nullopt);
    EXPECT_FALSE(store.save("anna@example.org", xmpp::generate_password()));
    EXPECT_EQ(read(target), "anna@example.org " + password + "\n");
    EXPECT_TRUE(fs::is_symlink(path));

    // A folder in its place, and a file of another user, are not used either.
    fs::remove(path);
    fs::create_directory(path);
    EXPECT_EQ(store.load("anna@example.org"), std::nullopt);
    fs::remove(path);
    if (::geteuid() == 0) {
        std::ofstream(path) << "anna@example.org " << password << "\n";
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        EXPECT_EQ(store.load("anna@example.org"), std::nullopt);
        EXPECT_FALSE(store.save("anna@example.org", password));
    }
}

TEST(PasswordStore, WithoutASecretServiceTheFileOfTheDataFolderIsUsed) {
    TempDir dir("ludo-passwords");
    const char* bus = ::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string old = bus ? bus : "";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", dir.path.c_str(), 1);  // no bus socket there
    auto store = xmpp::open_password_store("com.zorvane.test", dir.path + "/");
    if (!old.empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", old.c_str(), 1);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->where(), dir.file(xmpp::kPasswordFileName));
    ASSERT_TRUE(store->save("anna@example.org", "pw"));
    EXPECT_EQ(mode_of(dir.file(xmpp::kPasswordFileName)), 0600u);
}

TEST(PasswordStore, TheDesktopsSecretServiceKeepsItWhereOneRuns) {
    TempDir dir("ludo-passwords");
    testing_support::SecretService service;
    if (std::string why; !service.start(&why)) GTEST_SKIP() << why;
    auto store = xmpp::open_password_store("com.zorvane.test", dir.path + "/");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->where(), "the desktop's secret service");
    const std::string password = xmpp::generate_password();
    EXPECT_EQ(store->load("anna@example.org"), std::nullopt);
    ASSERT_TRUE(store->save("anna@example.org", password));
    EXPECT_EQ(store->load("anna@example.org"), password);
    EXPECT_EQ(store->load("bruno@example.org"), std::nullopt);
    ASSERT_TRUE(store->forget("anna@example.org"));
    EXPECT_EQ(store->load("anna@example.org"), std::nullopt);
    // Nothing went to the data folder, and nothing to the log.
    EXPECT_FALSE(fs::exists(dir.file(xmpp::kPasswordFileName)));
    EXPECT_FALSE(logged(password));
}

TEST(PasswordStore, FreshPasswordsAreLongAndDiffer) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string p = xmpp::generate_password();
        EXPECT_EQ(p.size(), 32u);
        EXPECT_TRUE(xmpp::valid_secret_text(p));
        seen.insert(p);
    }
    EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
