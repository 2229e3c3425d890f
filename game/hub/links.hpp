#pragma once
#include "engine/core/i18n.hpp"
// The addresses the hub opens, in one place. The store page is built from the running
// application's identifier; the maker's pages are settings of the game.

#include <string>

namespace engine {
class Engine;
}

namespace game::links {

inline constexpr const char* kCannotOpen = N_("Could not open the link. Its address is copied to the clipboard.");

// Opens the address with the system. When nothing can open it, the address goes to the clipboard
// and a toast says so (kCannotOpen); false then.
bool Open(engine::Engine& engine, const std::string& url);

// The store's host; app and developer pages live under /store/apps on it.
inline constexpr const char* kStoreHost = "https://play.google.com";
// The maker's name on the store (the developer page's id).
inline constexpr const char* kDeveloperName = "Zorvane Games";
inline constexpr const char* kPrivacyPolicy = "https://www.zorvane.com/privacy-policy";

// Percent-encodes everything but the unreserved characters (letters, digits, - . _ ~).
std::string url_encode(const std::string& text);

// https://play.google.com/store/apps/details?id=<app id>
std::string store_page(const std::string& app_id);
// https://play.google.com/store/apps/developer?id=<maker's store name>
std::string developer_page();
// A mail to nobody in particular, with the subject and body filled in.
std::string mailto(const std::string& subject, const std::string& body);

}  // namespace game::links
