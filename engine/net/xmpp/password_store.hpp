#pragma once
// Where an account's password is kept: the desktop's secret service (libsecret) where one runs,
// else a file in the data folder that only the user can read. The password never goes to the log.
//
// The file (kPasswordFileName) holds one account a line, "<account> <password>", and is written
// whole into a new file created with mode 0600 beside it, which then replaces it, so neither a
// half-written file nor a moment of wider rights is ever seen. A file found with wider rights
// is narrowed to 0600 (with a warning); a file that is not a regular file of this user, or does not
// read, is not used.

#include <memory>
#include <optional>
#include <string>

namespace engine::net::xmpp {

inline constexpr const char* kPasswordFileName = "account-passwords";

class PasswordStore {
public:
    virtual ~PasswordStore() = default;
    // Nothing when no password is kept for the account (or it cannot be read, which is logged).
    virtual std::optional<std::string> load(const std::string& account) = 0;
    virtual bool save(const std::string& account, const std::string& password) = 0;
    virtual bool forget(const std::string& account) = 0;
    // For the log: where the passwords are.
    virtual std::string where() const = 0;
};

class FilePasswordStore : public PasswordStore {
public:
    explicit FilePasswordStore(std::string path) : m_path(std::move(path)) {}
    std::optional<std::string> load(const std::string& account) override;
    bool save(const std::string& account, const std::string& password) override;
    bool forget(const std::string& account) override;
    std::string where() const override { return m_path; }

private:
    std::string m_path;
};

// The secret service over D-Bus, for items of the schema `schema` (an application's reverse
// domain name). Nothing, with the reason, when no session bus or no secret service answers.
std::unique_ptr<PasswordStore> open_secret_service(const std::string& schema, std::string* why);

// The secret service when it answers, else the file in `data_dir` (which ends with '/').
std::unique_ptr<PasswordStore> open_password_store(const std::string& schema, const std::string& data_dir);

// A fresh password for a new account: 24 random bytes from the system, in base64 without padding.
std::string generate_password();

// Accounts and passwords the stores take: 1 to 1024 printable ASCII characters without spaces.
bool valid_secret_text(const std::string& text);

}  // namespace engine::net::xmpp
