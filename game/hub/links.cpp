/*
 * Builds store, developer and mail addresses as strings and hands an address to the platform, with
 * the clipboard as the fallback. The builders encode the values they insert, so Open passes its
 * address on as it got it.
 */
#include "game/hub/links.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/ui/clipboard.hpp"
#include "engine/platform/platform.hpp"
#include "game/common/match_entry.hpp"

namespace game::links {

bool Open(engine::Engine& engine, const std::string& url) {
    if (engine.platform().open_link(url)) return true;
    engine.clipboard().set_text(url);
    Toast(engine, engine::tr(kCannotOpen));
    return false;
}

std::string url_encode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // Unsigned matters: a negative char would make c >> 4 index before the table.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first: a space (0x20) becomes "%20", and the two UTF-8 bytes of é become
            // "%C3%A9".
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::string store_page(const std::string& app_id) {
    return std::string(kStoreHost) + "/store/apps/details?id=" + url_encode(app_id);
}

std::string developer_page() { return std::string(kStoreHost) + "/store/apps/developer?id=" + url_encode(kDeveloperName); }

std::string mailto(const std::string& subject, const std::string& body) {
    return "mailto:?subject=" + url_encode(subject) + "&body=" + url_encode(body);
}

}  // namespace game::links
