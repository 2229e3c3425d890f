// Sections: texts, the file, the secret service, choosing one, fresh passwords.
#include "engine/net/xmpp/password_store.hpp"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/net/xmpp/base64.hpp"

namespace engine::net::xmpp {

// [SECTION] texts

bool valid_secret_text(const std::string& text) {
    // In the file a space parts the account from the password and a newline ends the entry.
    // Refusing both here lets write_entries() join the texts without any escaping. Bytes from 0x7f
    // up are refused too, so a name with accented letters in UTF-8 does not pass.
    if (text.empty() || text.size() > 1024) return false;
    for (unsigned char c : text)
        if (c <= ' ' || c >= 0x7f) return false;
    return true;
}

// [SECTION] the file

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;

using Entries = std::vector<std::pair<std::string, std::string>>;

std::string error_text() { return std::strerror(errno); }

// The file's lines; nothing when the file is missing (an empty list) or unusable (nullopt).
std::optional<Entries> read_entries(const std::string& path) {
    // With O_NOFOLLOW a symbolic link in the file's place makes the open fail, and the list counts
    // as unusable.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // save() starts a new file from the empty list, while nullopt stops it from replacing a
        // file it could not read.
        if (errno == ENOENT) return Entries{};
        log_warning("accounts", "cannot open " + path + ": " + error_text());
        return std::nullopt;
    }
    struct stat st {};
    // The checks ask the open descriptor, not the path, so they hold for the very file that is
    // read below even if the path is renamed meanwhile. The size is checked before it decides how
    // much memory is taken.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_size > static_cast<off_t>(kMaxFileBytes)) {
        log_warning("accounts", path + " is not a small regular file of this user: not used");
        ::close(fd);
        return std::nullopt;
    }
    // The mask keeps the bits of the group and of others: 0644 leaves 044 and is narrowed, 0600
    // leaves 0 and passes.
    if ((st.st_mode & 077) != 0) {
        log_warning("accounts", path + " could be read by others: its rights are narrowed to the user's alone");
        if (fchmod(fd, 0600) != 0) {
            log_warning("accounts", "cannot narrow the rights of " + path + ": " + error_text());
            ::close(fd);
            return std::nullopt;
        }
    }
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    Entries entries;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (line.empty()) continue;
        // The first space parts the line. Without one, substr takes the whole line as the account
        // and the password is empty, which fails the check below; a second space ends up in the
        // password and fails it too.
        const std::size_t space = line.find(' ');
        std::string account = line.substr(0, space);
        std::string password = space == std::string::npos ? "" : line.substr(space + 1);
        if (!valid_secret_text(account) || !valid_secret_text(password)) {
            // The line itself is not logged: it may hold a password.
            log_warning("accounts", "line " + std::to_string(number) + " of " + path + " does not read: skipped");
            continue;
        }
        entries.emplace_back(std::move(account), std::move(password));
    }
    return entries;
}

// write() may take fewer bytes than it is given, so the rest is offered again until all are taken;
// an interruption by a signal is not a failure.
bool write_all(int fd, const std::string& text) {
    std::size_t put = 0;
    while (put < text.size()) {
        const ssize_t n = ::write(fd, text.data() + put, text.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        put += static_cast<std::size_t>(n);
    }
    return true;
}

bool write_entries(const std::string& path, const Entries& entries) {
    std::string text;
    for (const auto& [account, password] : entries) text += account + " " + password + "\n";
    // A new file of the user's alone beside the old one, then renamed over it.
    std::string temp = path + ".XXXXXX";
    // mkostemp replaces the X's inside temp itself, so afterwards temp holds the real name that
    // the rename and the unlink need.
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        log_warning("accounts", "cannot write beside " + path + ": " + error_text());
        return false;
    }
    // The contents must reach the disk before the rename: otherwise a crash could leave the final
    // name on an empty or partial file, with the old one gone.
    bool ok = fchmod(fd, 0600) == 0 && write_all(fd, text) && fsync(fd) == 0;
    // close() stands first so that it runs even when ok is already false; the descriptor is
    // released either way.
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        log_warning("accounts", "cannot write " + path + ": " + error_text());
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is a change to the directory, so that is synced as well. A failure here does not
    // alter the result, since the new file is already in place. A path without a directory part
    // means the current one.
    const std::string dir = std::filesystem::path(path).parent_path().string();
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace

// An unusable file and an account without an entry both give nullopt; of several entries for one
// account the first is taken.
std::optional<std::string> FilePasswordStore::load(const std::string& account) {
    auto entries = read_entries(m_path);
    if (!entries) return std::nullopt;
    for (const auto& [a, p] : *entries)
        if (a == account) return p;
    return std::nullopt;
}

bool FilePasswordStore::save(const std::string& account, const std::string& password) {
    if (!valid_secret_text(account) || !valid_secret_text(password)) return false;
    auto entries = read_entries(m_path);
    if (!entries) return false;
    // Every older entry of the account goes, duplicates included, so exactly one remains after the
    // new one is appended.
    std::erase_if(*entries, [&](const auto& e) { return e.first == account; });
    entries->emplace_back(account, password);
    return write_entries(m_path, *entries);
}

bool FilePasswordStore::forget(const std::string& account) {
    auto entries = read_entries(m_path);
    if (!entries) return false;
    const std::size_t before = entries->size();
    std::erase_if(*entries, [&](const auto& e) { return e.first == account; });
    // An account that has no entry counts as forgotten, and the file is neither rewritten nor
    // created for it.
    return entries->size() == before || write_entries(m_path, *entries);
}

// [SECTION] the secret service

namespace {

// Keeps each password as an item found by the schema's name and a single attribute, the account.
// The calls are libsecret's synchronous ones, so the caller's thread waits until the service
// answers.
class SecretServiceStore : public PasswordStore {
public:
    explicit SecretServiceStore(std::string schema) : m_name(std::move(schema)) {
        // The schema holds only a pointer into m_name, so m_name must not change and the object
        // must stay where it was built; a copy would point into the string of the first.
        m_schema.name = m_name.c_str();
        m_schema.flags = SECRET_SCHEMA_NONE;
        m_schema.attributes[0] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        // An attribute without a name ends the list.
        m_schema.attributes[1] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
    }

    // Nothing kept, or an error with its message.
    std::optional<std::string> lookup(const std::string& account, std::string* error) {
        GError* e = nullptr;
        // The attributes are passed as pairs of name and value, and the last nullptr ends them;
        // the first one stands for no cancellation.
        gchar* found = secret_password_lookup_sync(&m_schema, nullptr, &e, "account", account.c_str(), nullptr);
        if (e) {
            if (error) *error = e->message;
            g_error_free(e);
            return std::nullopt;
        }
        if (!found) return std::nullopt;
        std::string password(found);
        // This wipes the memory before freeing it, which g_free would not do.
        secret_password_free(found);
        return password;
    }

    // A failed call and an account without a password both return nullopt; only the log tells them
    // apart.
    std::optional<std::string> load(const std::string& account) override {
        std::string error;
        auto password = lookup(account, &error);
        if (!error.empty()) log_warning("accounts", "the secret service could not be read: " + error);
        return password;
    }

    bool save(const std::string& account, const std::string& password) override {
        if (!valid_secret_text(account) || !valid_secret_text(password)) return false;
        GError* e = nullptr;
        const std::string label = "Game account " + account;
        // An item with the same attributes is updated, so saving again replaces the account's
        // password. The label is only what the desktop's keyring tools display.
        const gboolean ok = secret_password_store_sync(&m_schema, SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(),
                                                       nullptr, &e, "account", account.c_str(), nullptr);
        if (e) {
            log_warning("accounts", std::string("the secret service could not keep the password: ") + e->message);
            g_error_free(e);
        }
        return ok;
    }

    bool forget(const std::string& account) override {
        GError* e = nullptr;
        secret_password_clear_sync(&m_schema, nullptr, &e, "account", account.c_str(), nullptr);
        // The error decides and not the returned value, which is also false when nothing matched:
        // forgetting an unknown account succeeds, as it does with the file.
        if (e) {
            log_warning("accounts", std::string("the secret service could not forget the password: ") + e->message);
            g_error_free(e);
            return false;
        }
        return true;
    }

    std::string where() const override { return "the desktop's secret service"; }

private:
    std::string m_name;
    SecretSchema m_schema{};
};

// A session bus to ask, without starting one: glib would otherwise launch a bus of its own.
bool session_bus_known() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    // Without an address in the environment, the bus is looked for at its usual place, for example
    // /run/user/1000/bus, and it must be a socket.
    return runtime && *runtime && ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

std::unique_ptr<PasswordStore> open_secret_service(const std::string& schema, std::string* why) {
    if (!session_bus_known()) {
        if (why) *why = "no session bus";
        return nullptr;
    }
    auto store = std::make_unique<SecretServiceStore>(schema);
    std::string error;
    // Only whether the service answers matters here, not what it finds: no item under this name
    // leaves the error empty, and the store is taken.
    store->lookup("probe", &error);
    if (!error.empty()) {
        if (why) *why = error;
        return nullptr;
    }
    return store;
}

// [SECTION] choosing one

std::unique_ptr<PasswordStore> open_password_store(const std::string& schema, const std::string& data_dir) {
    std::string why;
    if (auto service = open_secret_service(schema, &why)) {
        log_info("accounts", "passwords are kept by the desktop's secret service");
        return service;
    }
    // The directory and the file name are joined as they stand, with no separator added here.
    auto file = std::make_unique<FilePasswordStore>(data_dir + kPasswordFileName);
    log_info("accounts", "no secret service (" + why + "): passwords are kept in " + file->where() + ", readable only by this user");
    return file;
}

// [SECTION] fresh passwords

std::string generate_password() {
    // 24 bytes are 192 random bits and, at 4 characters for every 3 bytes, 32 characters of base64
    // without padding. Stripping '=' matters only for a count that 3 does not divide: 25 bytes
    // would give 36 characters, two of them padding.
    std::uint8_t bytes[24];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        // getrandom may return fewer bytes than asked for, so the loop goes on from where it
        // stopped.
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) std::abort();  // the kernel's random source does not fail once it has started
        got += static_cast<std::size_t>(n);
    }
    std::string text = base64_encode(bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    return text;
}

}  // namespace engine::net::xmpp
