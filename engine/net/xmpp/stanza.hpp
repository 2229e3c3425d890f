#pragma once
// Small helpers over libstrophe's stanzas for the client and its rooms: one owner per reference,
// and reads that give "" or nullptr instead of crashing on what a server left out.

#include <strophe.h>

#include <string>
#include <utility>

namespace engine::net::xmpp::detail {

class Stanza {
public:
    Stanza() = default;
    explicit Stanza(xmpp_stanza_t* s) : m_s(s) {}
    ~Stanza() {
        if (m_s) xmpp_stanza_release(m_s);
    }
    Stanza(Stanza&& o) noexcept : m_s(std::exchange(o.m_s, nullptr)) {}
    Stanza& operator=(Stanza&& o) noexcept {
        std::swap(m_s, o.m_s);
        return *this;
    }
    Stanza(const Stanza&) = delete;
    Stanza& operator=(const Stanza&) = delete;

    static Stanza element(xmpp_ctx_t* ctx, const char* name, const char* ns = nullptr) {
        Stanza s(xmpp_stanza_new(ctx));
        xmpp_stanza_set_name(s.m_s, name);
        if (ns) xmpp_stanza_set_ns(s.m_s, ns);
        return s;
    }
    Stanza& set(const char* key, const std::string& value) {
        xmpp_stanza_set_attribute(m_s, key, value.c_str());
        return *this;
    }
    // Adds `child` (its reference passes to this stanza).
    Stanza& add(Stanza child) {
        xmpp_stanza_add_child_ex(m_s, child.m_s, 0);
        child.m_s = nullptr;
        return *this;
    }
    Stanza& text(const std::string& value) {
        Stanza t(xmpp_stanza_new(xmpp_stanza_get_context(m_s)));
        xmpp_stanza_set_text_with_size(t.m_s, value.data(), value.size());
        return add(std::move(t));
    }
    xmpp_stanza_t* get() const { return m_s; }

private:
    xmpp_stanza_t* m_s = nullptr;
};

inline std::string attr(xmpp_stanza_t* s, const char* name) {
    const char* v = s ? xmpp_stanza_get_attribute(s, name) : nullptr;
    return v ? v : "";
}

inline xmpp_stanza_t* child(xmpp_stanza_t* s, const char* name, const char* ns) {
    return s ? xmpp_stanza_get_child_by_name_and_ns(s, name, ns) : nullptr;
}

inline std::string name_of(xmpp_stanza_t* s) {
    const char* n = s ? xmpp_stanza_get_name(s) : nullptr;
    return n ? n : "";
}

// The text children of `s`, joined.
inline std::string text_of(xmpp_stanza_t* s) {
    if (!s) return "";
    char* t = xmpp_stanza_get_text(s);
    if (!t) return "";
    std::string out(t);
    xmpp_free(xmpp_stanza_get_context(s), t);
    return out;
}

}  // namespace engine::net::xmpp::detail
