/*
 * Decides whether a certificate that failed the usual check may still be taken, for the one server
 * the settings single out. The checks run from the settings through parsing, self-signature and
 * name to the dates, and the first to fail leaves its reason in `why` and ends with false. Names
 * are brought to one form before they are compared or given to OpenSSL.
 */
#include "engine/net/xmpp/certificate.hpp"

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine::net::xmpp {

namespace {

// "Example.ORG." becomes "example.org"; a name of dots alone becomes empty.
std::string canonical(std::string name) {
    while (!name.empty() && name.back() == '.') name.pop_back();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Returns false so that a check can give its reason and its answer in one statement; `why` may be
// null.
bool fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

}  // namespace

// An empty name matches nothing, not even another empty one.
bool same_server_name(const std::string& a, const std::string& b) {
    const std::string ca = canonical(a);
    return !ca.empty() && ca == canonical(b);
}

bool accept_unverified(const std::string& pem, const std::string& server, const std::string& self_signed_for,
                       std::string* why) {
    if (self_signed_for.empty() || !same_server_name(server, self_signed_for))
        return fail(why, "nothing the system trusts vouches for it, and the settings allow no self-signed certificate for this server");
    // The BIO reads the string's memory in place, so `pem` must outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    if (!bio) return fail(why, "the certificate cannot be read");
    std::unique_ptr<X509, decltype(&X509_free)> cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free);
    if (!cert) return fail(why, "the certificate cannot be read");
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(X509_get_pubkey(cert.get()), EVP_PKEY_free);
    // X509_check_issued() compares names and key identifiers but not the signature, so the
    // certificate is also verified with its own key.
    if (X509_check_issued(cert.get(), cert.get()) != X509_V_OK || !key || X509_verify(cert.get(), key.get()) != 1)
        return fail(why, "the certificate is neither vouched for nor signed by itself");
    const std::string name = canonical(server);
    if (X509_check_host(cert.get(), name.data(), name.size(), X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS, nullptr) != 1)
        return fail(why, "the certificate names another server");
    // The comparison gives 0 for a date it cannot read; both tests count that as outside the
    // dates.
    if (X509_cmp_current_time(X509_get0_notBefore(cert.get())) >= 0 || X509_cmp_current_time(X509_get0_notAfter(cert.get())) <= 0)
        return fail(why, "the certificate is outside its dates");
    return true;
}

}  // namespace engine::net::xmpp
