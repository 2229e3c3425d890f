/*
 * Builds a P-256 key and an X.509 certificate for it, and returns both as PEM text, so a caller
 * holds two strings and has no OpenSSL object to free. The result of one call can be the issuer of
 * the next: a test makes an authority first, then passes it in to sign a server's certificate. The
 * helpers in detail write the PEM text and attach the extensions, some of which are computed from
 * keys already set on the certificates.
 */
#pragma once
// Certificates made for a test with OpenSSL: a self-signed one for a server's name, or one signed
// by a test authority, within the dates asked for.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace testing_support {

struct TestCertificate {
    std::string cert_pem;
    std::string key_pem;
};

namespace detail {

inline std::string pem_of(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // The data belongs to the BIO and has no terminating zero, so it is copied by its length
    // before BIO_free releases it.
    std::string out(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    return out;
}

inline std::string pem_of(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    // With no cipher and no passphrase the key is written unencrypted, so it can be read back
    // below without a password prompt.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    std::string out(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    return out;
}

inline void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Values such as "hash" and "keyid" are computed from these two certificates, so the public
    // key must be set before this is called.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("test certificate: bad extension");
    X509_add_ext(cert, ext, -1);
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

}  // namespace detail

// A certificate naming `name` (its common name and its one DNS name), valid from `from_s` to
// `to_s` seconds from now; signed by `issuer` when given (else by itself). `authority` makes it a
// certificate authority's.
inline TestCertificate make_certificate(const std::string& name, long from_s = -3600, long to_s = 86400,
                                        const TestCertificate* issuer = nullptr, bool authority = false) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert, 2);
    // Shared by every call in the process, so two certificates of one issuer get different serial
    // numbers.
    static long serial = 1;
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    X509_gmtime_adj(X509_getm_notBefore(cert), from_s);
    X509_gmtime_adj(X509_getm_notAfter(cert), to_s);
    X509_set_pubkey(cert, key);
    X509_NAME* subject = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);

    X509* issuer_cert = cert;
    EVP_PKEY* issuer_key = key;
    if (issuer) {
        BIO* b = BIO_new_mem_buf(issuer->cert_pem.data(), static_cast<int>(issuer->cert_pem.size()));
        issuer_cert = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
        BIO_free(b);
        b = BIO_new_mem_buf(issuer->key_pem.data(), static_cast<int>(issuer->key_pem.size()));
        issuer_key = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
        BIO_free(b);
    }
    X509_set_issuer_name(cert, X509_get_subject_name(issuer_cert));
    // The order matters when the certificate signs itself: the authority key identifier is read
    // from the issuer's subject key identifier, which here is the one just added.
    detail::add_extension(cert, issuer_cert, NID_subject_key_identifier, "hash");
    detail::add_extension(cert, issuer_cert, NID_authority_key_identifier, "keyid:always");
    if (authority) {
        detail::add_extension(cert, issuer_cert, NID_basic_constraints, "critical,CA:TRUE");
        detail::add_extension(cert, issuer_cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        detail::add_extension(cert, issuer_cert, NID_subject_alt_name, ("DNS:" + name).c_str());
    }
    // The signature covers the names, dates and extensions, so it comes after all of them.
    X509_sign(cert, issuer_key, EVP_sha256());

    TestCertificate out{detail::pem_of(cert), detail::pem_of(key)};
    // Without an issuer these pointers are cert and key themselves, and freeing them here too
    // would be a double free.
    if (issuer) {
        X509_free(issuer_cert);
        EVP_PKEY_free(issuer_key);
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

}  // namespace testing_support
