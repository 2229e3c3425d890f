/*
 * Takes an address apart from the outside in: the resource is cut off at the first slash, the
 * local part at the first '@' of what is left, and the remainder is the domain. Each part is
 * checked before it is stored, and the first that does not pass ends the parse with nullopt.
 */
#include "engine/net/xmpp/jid.hpp"

#include <cctype>

namespace engine::net::xmpp {

namespace {

constexpr std::size_t kMaxPart = 1023;

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower takes the value of an unsigned char; a negative char passed as it is would be
    // undefined behaviour.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool plain_text(std::string_view s) {
    for (unsigned char c : s)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool valid_local(std::string_view s) {
    if (s.empty() || s.size() > kMaxPart || !plain_text(s)) return false;
    for (char c : s)
        if (c == '@' || c == '/' || c == '"' || c == '&' || c == '\'' || c == ':' || c == '<' || c == '>') return false;
    return true;
}

bool valid_domain(std::string_view s) {
    if (s.empty() || s.size() > kMaxPart || s.front() == '.' || s.front() == '-') return false;
    char previous = 0;
    for (char c : s) {
        const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
        if (!ok || (c == '.' && previous == '.')) return false;
        previous = c;
    }
    return true;
}

}  // namespace

std::optional<Jid> parse_jid(std::string_view text) {
    Jid jid;
    // An '@' or a further slash after the first one belongs to the resource: "Anna@Host/a@b/c"
    // gives "anna", "host" and "a@b/c".
    const std::size_t slash = text.find('/');
    std::string_view head = text.substr(0, slash);
    if (slash != std::string_view::npos) {
        std::string_view resource = text.substr(slash + 1);
        if (resource.empty() || resource.size() > kMaxPart) return std::nullopt;
        for (unsigned char c : resource)
            if (c < ' ' || c == 0x7f) return std::nullopt;
        jid.resource = std::string(resource);
    }
    const std::size_t at = head.find('@');
    if (at != std::string_view::npos) {
        if (!valid_local(head.substr(0, at))) return std::nullopt;
        jid.local = lower(head.substr(0, at));
        head = head.substr(at + 1);
    }
    // One closing dot is dropped, so "example.org." equals "example.org"; a lone "." stays and
    // valid_domain() refuses it.
    if (head.size() > 1 && head.back() == '.') head.remove_suffix(1);
    if (!valid_domain(head)) return std::nullopt;
    jid.domain = lower(head);
    return jid;
}

std::string bare_of(std::string_view text) {
    auto jid = parse_jid(text);
    return jid ? jid->bare() : "";
}

}  // namespace engine::net::xmpp
