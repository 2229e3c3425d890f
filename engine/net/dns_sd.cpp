// Sections: the connection to the daemon, TXT entries, the advert, the browser.
#include "engine/net/dns_sd.hpp"

#include <arpa/inet.h>
#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/simple-watch.h>
#include <avahi-common/strlst.h>

#include <algorithm>

#include "engine/core/log.hpp"

namespace engine::net {

namespace {

// Events handled in one serve(): enough for a burst of answers, bounded all the same.
constexpr int kIterationsPerServe = 16;
constexpr std::size_t kMaxLabel = 63;  // a DNS label's bytes
// A TXT string's length is sent in one byte, so the key, the "=" and the value share these 255
// bytes.
constexpr std::size_t kMaxTxtString = 255;

// [SECTION] the connection to the daemon

// A poll loop of its own and a client on it; the client's state changes go to `on_state`.
struct Connection {
    AvahiSimplePoll* poll = nullptr;
    AvahiClient* client = nullptr;
    // Set by lost() and not cleared again: serve() stops at it, and set_txt() and refresh() then
    // leave the daemon alone.
    bool failed = false;

    // The client goes first, since its watches and timers live on the poll loop.
    ~Connection() {
        if (client) avahi_client_free(client);  // frees its browsers, resolvers and groups too
        if (poll) avahi_simple_poll_free(poll);
    }
    // Avahi may call `on_state` from inside avahi_client_new(), before `client` is assigned:
    // callbacks use the client they are handed, and the State must be filled in before this call.
    // After a failure the destructor releases what was made.
    bool open(AvahiClientCallback on_state, void* userdata, std::string* error) {
        poll = avahi_simple_poll_new();
        if (!poll) {
            if (error) *error = "cannot make a poll loop for the Avahi client";
            return false;
        }
        int code = 0;
        // Without AVAHI_CLIENT_NO_FAIL: when no daemon answers, this fails at once.
        client = avahi_client_new(avahi_simple_poll_get(poll), AvahiClientFlags(0), on_state, userdata, &code);
        if (!client) {
            if (error) *error = std::string("no Avahi daemon answers (") + avahi_strerror(code) + ")";
            return false;
        }
        return true;
    }
    // A timeout of 0 makes a pass that does not wait; a nonzero result means the loop was told to
    // quit or failed. A client callback can set `failed` within a pass, which ends the loop too.
    void serve() {
        for (int i = 0; i < kIterationsPerServe && !failed; ++i)
            if (avahi_simple_poll_iterate(poll, 0) != 0) break;
    }
    void lost(AvahiClient* c, const char* what) {
        if (failed) return;
        failed = true;
        log_warning("net", std::string("dns-sd: the Avahi daemon went away (") + avahi_strerror(avahi_client_errno(c)) + "); no more " + what);
    }
};

// A name cut to one DNS label, at a character's edge.
std::string label(const std::string& name) {
    if (name.size() <= kMaxLabel) return name;
    // Only a longer name gets here, so name[63], the first byte to be cut off, exists. While that
    // byte is a UTF-8 continuation byte (10xxxxxx) the cut moves left: a two-byte character at 62
    // and 63 moves it to 62 and is left out whole.
    std::size_t n = kMaxLabel;
    while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    return name.substr(0, n);
}

// [SECTION] TXT entries

AvahiStringList* to_list(const TxtRecord& txt) {
    // Null is Avahi's empty list, which is what an empty record gives. The caller frees the
    // result.
    AvahiStringList* l = nullptr;
    // Each entry is prepended: the last is added first, so the list keeps the record's order.
    for (auto it = txt.rbegin(); it != txt.rend(); ++it) {
        // The value gets what the key and its "=" leave: 251 bytes after the key "map" (255 - 4).
        // The inner min() stops the unsigned subtraction from wrapping: a key of 300 bytes takes
        // off 254, not 301.
        std::string value = it->second.substr(0, kMaxTxtString - std::min(kMaxTxtString - 1, it->first.size() + 1));
        l = avahi_string_list_add_pair(l, it->first.c_str(), value.c_str());
    }
    return l;
}

TxtRecord from_list(AvahiStringList* l) {
    TxtRecord out;
    for (; l && out.size() < Browser::kMaxTxtEntries; l = avahi_string_list_get_next(l)) {
        char* key = nullptr;
        char* value = nullptr;
        std::size_t size = 0;
        if (avahi_string_list_get_pair(l, &key, &value, &size) != 0) continue;
        // An entry without "=" has a null value and comes out like one with an empty value. The
        // size is passed because a value may hold zero bytes.
        out.emplace_back(key ? key : "", value ? std::string(value, size) : std::string());
        avahi_free(key);
        avahi_free(value);
    }
    return out;
}

}  // namespace

// [SECTION] the advert

struct Advert::State {
    Connection net;
    AvahiEntryGroup* group = nullptr;
    std::string type;
    std::string name;
    std::uint16_t port = 0;
    TxtRecord txt;
    bool published = false;

    // Called when the client is running and again from rename(). Success here only hands the
    // service to the daemon: `published` waits for on_group() to report it established.
    void add(AvahiClient* c) {
        if (!group) group = avahi_entry_group_new(c, on_group, this);
        if (!group) {
            log_warning("net", std::string("dns-sd: cannot make an entry group: ") + avahi_strerror(avahi_client_errno(c)));
            return;
        }
        // A group that holds entries already has the service, so a repeated RUNNING adds nothing;
        // a reset empties the group and lets the add through.
        if (!avahi_entry_group_is_empty(group)) return;
        AvahiStringList* l = to_list(txt);
        int r = avahi_entry_group_add_service_strlst(group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AvahiPublishFlags(0), name.c_str(),
                                                     type.c_str(), nullptr, nullptr, port, l);
        avahi_string_list_free(l);
        // A name already taken on this machine is refused here at once; one taken elsewhere on the
        // network shows up later, in on_group().
        if (r == AVAHI_ERR_COLLISION) return rename(c);
        if (r < 0 || (r = avahi_entry_group_commit(group)) < 0)
            log_warning("net", "dns-sd: cannot publish \"" + name + "\": " + avahi_strerror(r));
    }
    void rename(AvahiClient* c) {
        char* other = avahi_alternative_service_name(name.c_str());
        log_info("net", "dns-sd: \"" + name + "\" is taken on the network; publishing as \"" + other + "\"");
        name = label(other);
        avahi_free(other);
        // Without the reset the group could still hold the old entry, and add() would return early
        // without publishing the new name.
        if (group) avahi_entry_group_reset(group);
        add(c);
    }
    static void on_client(AvahiClient* c, AvahiClientState state, void* userdata) {
        auto* s = static_cast<State*>(userdata);
        switch (state) {
            case AVAHI_CLIENT_S_RUNNING: s->add(c); break;
            case AVAHI_CLIENT_S_COLLISION:
            case AVAHI_CLIENT_S_REGISTERING:
                // The machine's own name changes: published again once it is settled.
                s->published = false;
                // Leaves the group empty, so the next RUNNING publishes the service again through
                // add().
                if (s->group) avahi_entry_group_reset(s->group);
                break;
            case AVAHI_CLIENT_FAILURE:
                s->published = false;
                s->net.lost(c, "adverts");
                break;
            case AVAHI_CLIENT_CONNECTING: break;
        }
    }
    static void on_group(AvahiEntryGroup* g, AvahiEntryGroupState state, void* userdata) {
        auto* s = static_cast<State*>(userdata);
        // Avahi may call this before avahi_entry_group_new() has returned, while `group` is still
        // null.
        s->group = g;
        switch (state) {
            case AVAHI_ENTRY_GROUP_ESTABLISHED:
                s->published = true;
                log_info("net", "dns-sd: published \"" + s->name + "\" (" + s->type + ") on port " + std::to_string(s->port));
                break;
            case AVAHI_ENTRY_GROUP_COLLISION:
                s->published = false;
                s->rename(avahi_entry_group_get_client(g));
                break;
            case AVAHI_ENTRY_GROUP_FAILURE:
                s->published = false;
                log_warning("net", std::string("dns-sd: publishing failed: ") +
                                       avahi_strerror(avahi_client_errno(avahi_entry_group_get_client(g))));
                break;
            case AVAHI_ENTRY_GROUP_UNCOMMITED:
            case AVAHI_ENTRY_GROUP_REGISTERING: break;
        }
    }
};

Advert::Advert(std::unique_ptr<State> s) : m_s(std::move(s)) {}
Advert::~Advert() = default;

std::unique_ptr<Advert> Advert::open(const std::string& type, const std::string& name, std::uint16_t port, const TxtRecord& txt,
                                     std::string* error) {
    auto s = std::make_unique<State>();
    s->type = type;
    s->name = label(name);
    s->port = port;
    s->txt = txt;
    // `s` is filled in first because the callback may run inside open(), and add() reads those
    // fields. Avahi keeps the raw State pointer, which stays valid when the unique_ptr moves into
    // the Advert.
    if (!s->net.open(State::on_client, s.get(), error)) return nullptr;
    return std::unique_ptr<Advert>(new Advert(std::move(s)));
}

void Advert::set_txt(const TxtRecord& txt) {
    if (txt == m_s->txt) return;
    m_s->txt = txt;
    if (!m_s->group || m_s->net.failed || avahi_entry_group_is_empty(m_s->group)) return;  // added with them later
    AvahiStringList* l = to_list(txt);
    // The interface, protocol, name and type repeat those given in add(), since they tell the
    // daemon which service to change. An update needs no new commit.
    int r = avahi_entry_group_update_service_txt_strlst(m_s->group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AvahiPublishFlags(0),
                                                         m_s->name.c_str(), m_s->type.c_str(), nullptr, l);
    avahi_string_list_free(l);
    if (r < 0) log_warning("net", std::string("dns-sd: cannot update \"") + m_s->name + "\": " + avahi_strerror(r));
}

void Advert::serve() { m_s->net.serve(); }
bool Advert::published() const { return m_s->published; }
const std::string& Advert::name() const { return m_s->name; }

// [SECTION] the browser

namespace {

// One service as heard on one interface and protocol, so the same name on two interfaces makes two
// of these. `service` means something only once `resolved` is set.
struct Found {
    AvahiIfIndex interface = AVAHI_IF_UNSPEC;
    AvahiProtocol protocol = AVAHI_PROTO_UNSPEC;
    std::string name, type, domain;
    AvahiServiceResolver* resolver = nullptr;
    bool resolved = false;
    Service service;
};

}  // namespace

struct Browser::State {
    Connection net;
    AvahiServiceBrowser* browser = nullptr;
    std::string type;
    // Each is allocated on its own because its resolver holds a pointer to it: growing or erasing
    // in the vector moves the unique_ptrs, not the Found.
    std::vector<std::unique_ptr<Found>> found;  // in the order they were first seen
    bool full_logged = false;

    void resolve(AvahiClient* c, Found& f) {
        // Ends the earlier query, so at most one resolver reports into `f`. An answer already
        // stored stays listed meanwhile.
        if (f.resolver) avahi_service_resolver_free(f.resolver);
        f.resolver = avahi_service_resolver_new(c, f.interface, f.protocol, f.name.c_str(), f.type.c_str(), f.domain.c_str(),
                                                AVAHI_PROTO_INET, AvahiLookupFlags(0), on_resolved, &f);
    }
    static void on_client(AvahiClient* c, AvahiClientState state, void* userdata) {
        auto* s = static_cast<State*>(userdata);
        // RUNNING can come again, for instance after the machine's name changed; the check keeps
        // it to one browser per State.
        if (state == AVAHI_CLIENT_S_RUNNING && !s->browser) {
            s->browser = avahi_service_browser_new(c, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, s->type.c_str(), nullptr, AvahiLookupFlags(0),
                                                   on_browse, s);
            if (!s->browser) log_warning("net", std::string("dns-sd: cannot browse ") + s->type + ": " + avahi_strerror(avahi_client_errno(c)));
        } else if (state == AVAHI_CLIENT_FAILURE) {
            s->net.lost(c, "services are found");
        }
    }
    static void on_browse(AvahiServiceBrowser* b, AvahiIfIndex interface, AvahiProtocol protocol, AvahiBrowserEvent event,
                          const char* name, const char* type, const char* domain, AvahiLookupResultFlags, void* userdata) {
        auto* s = static_cast<State*>(userdata);
        auto same = [&](const std::unique_ptr<Found>& f) {
            return f->interface == interface && f->protocol == protocol && f->name == name && f->type == type && f->domain == domain;
        };
        switch (event) {
            case AVAHI_BROWSER_NEW: {
                if (std::any_of(s->found.begin(), s->found.end(), same)) return;
                // Counts what is held now: with 64 held the next one is left out, and a removal
                // makes room for a later arrival. The warning is given once per browser.
                if (s->found.size() >= kMaxServices) {
                    if (!s->full_logged) log_warning("net", "dns-sd: more than " + std::to_string(kMaxServices) + " services of " + s->type + ": the rest are left out");
                    s->full_logged = true;
                    return;
                }
                auto f = std::make_unique<Found>();
                f->interface = interface;
                f->protocol = protocol;
                f->name = name;
                f->type = type;
                f->domain = domain;
                s->resolve(avahi_service_browser_get_client(b), *f);
                s->found.push_back(std::move(f));
                break;
            }
            case AVAHI_BROWSER_REMOVE: {
                auto it = std::find_if(s->found.begin(), s->found.end(), same);
                if (it == s->found.end()) return;
                // The resolver goes before the Found it points to, or a late answer would write
                // into freed memory.
                if ((*it)->resolver) avahi_service_resolver_free((*it)->resolver);
                s->found.erase(it);
                break;
            }
            case AVAHI_BROWSER_FAILURE:
                log_warning("net", std::string("dns-sd: browsing failed: ") + avahi_strerror(avahi_client_errno(avahi_service_browser_get_client(b))));
                break;
            case AVAHI_BROWSER_CACHE_EXHAUSTED:
            case AVAHI_BROWSER_ALL_FOR_NOW: break;
        }
    }
    static void on_resolved(AvahiServiceResolver* r, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event, const char* name,
                            const char*, const char*, const char*, const AvahiAddress* a, std::uint16_t port, AvahiStringList* txt,
                            AvahiLookupResultFlags, void* userdata) {
        auto* f = static_cast<Found*>(userdata);
        // The protocol is checked because the address is a union, read below as IPv4.
        if (event != AVAHI_RESOLVER_FOUND || !a || a->proto != AVAHI_PROTO_INET) {
            // Not reachable now (it timed out, or has no IPv4 address): asked again on refresh().
            avahi_service_resolver_free(r);
            // Cleared so that neither resolve() nor a removal frees the resolver a second time.
            f->resolver = nullptr;
            return;
        }
        f->service.name = name ? name : "";
        // Avahi gives the address in network byte order and the port in host order, while Address
        // holds both in host order.
        f->service.at = {ntohl(a->data.ipv4.address), port};
        f->service.txt = from_list(txt);
        f->resolved = true;
        // The resolver stays: the daemon tells it of changed entries.
    }
};

Browser::Browser(std::unique_ptr<State> s) : m_s(std::move(s)) {}
Browser::~Browser() = default;

std::unique_ptr<Browser> Browser::open(const std::string& type, std::string* error) {
    auto s = std::make_unique<State>();
    s->type = type;
    if (!s->net.open(State::on_client, s.get(), error)) return nullptr;
    return std::unique_ptr<Browser>(new Browser(std::move(s)));
}

void Browser::serve() { m_s->net.serve(); }

void Browser::refresh() {
    if (m_s->net.failed || !m_s->net.client) return;
    // Replaces resolvers that are still listening and starts new ones where the last query ended
    // without an address.
    for (auto& f : m_s->found) m_s->resolve(m_s->net.client, *f);
}

std::vector<Service> Browser::services() const {
    std::vector<Service> out;
    // Follows the order of first sight, whatever order the answers came in; services without an
    // answer so far are left out.
    for (const auto& f : m_s->found)
        if (f->resolved) out.push_back(f->service);
    return out;
}

}  // namespace engine::net
