#include "engine/network/tls/ssl_client_context.h"

#include <openssl/err.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>

#include "engine/runtime/logging/engine_loggers.h"
#include "engine/runtime/settings/settings.h"

namespace network {

namespace {

struct ContextDeleter {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};

// The system's bundle file, read into the trust store by the first lookup
// that the store's cache and the hashed folder could not answer.
struct BundleOnDemand {
    std::string path;
    std::once_flag read;
};

int bundle_by_subject(X509_LOOKUP* lookup, X509_LOOKUP_TYPE type, const X509_NAME* name,
                      X509_OBJECT* found) {
    auto* bundle = static_cast<BundleOnDemand*>(X509_LOOKUP_get_method_data(lookup));
    X509_STORE* store = X509_LOOKUP_get_store(lookup);
    if (type != X509_LU_X509 || bundle == nullptr || store == nullptr) {
        return 0;
    }
    std::call_once(bundle->read, [&] {
        // A missing or unreadable bundle is not fatal: other authorities may
        // still be trusted.
        if (X509_load_cert_crl_file(lookup, bundle->path.c_str(), X509_FILETYPE_PEM) <= 0) {
            ERR_clear_error();
        }
    });
    if (X509_STORE_lock(store) != 1) {
        return 0;
    }
    X509_OBJECT* held =
        X509_OBJECT_retrieve_by_subject(X509_STORE_get0_objects(store), X509_LU_X509, name);
    X509* certificate = held != nullptr ? X509_OBJECT_get0_X509(held) : nullptr;
    const int result = certificate != nullptr && X509_OBJECT_set1_X509(found, certificate) == 1;
    // The caller takes its own reference, as from the other lookups, whose
    // answers the store keeps.
    if (result == 1) {
        X509_free(certificate);
    }
    X509_STORE_unlock(store);
    return result;
}

// The system's authorities, where OpenSSL's default verify paths name them
// (SSL_CERT_DIR and SSL_CERT_FILE first), without parsing the whole bundle
// (over a hundred certificates, tens of milliseconds) before the first
// request: the hashed folder is searched for the issuer that a handshake
// needs, and the bundle is read only when that search and the certificates
// already held (the extra CA file) find nothing.
void trust_system_store(SSL_CTX* context) {
    const char* dir_env = std::getenv(X509_get_default_cert_dir_env());
    if (SSL_CTX_load_verify_dir(context,
                                dir_env != nullptr ? dir_env : X509_get_default_cert_dir()) != 1) {
        ERR_clear_error();
    }
    static X509_LOOKUP_METHOD* const method = [] {
        X509_LOOKUP_METHOD* made = X509_LOOKUP_meth_new("system bundle on demand");
        if (made != nullptr) {
            X509_LOOKUP_meth_set_get_by_subject(made, bundle_by_subject);
        }
        return made;
    }();
    // Made before the context is kept, so it outlives the context.
    static BundleOnDemand bundle;
    const char* file_env = std::getenv(X509_get_default_cert_file_env());
    bundle.path = file_env != nullptr ? file_env : X509_get_default_cert_file();
    X509_LOOKUP* lookup = method != nullptr
                              ? X509_STORE_add_lookup(SSL_CTX_get_cert_store(context), method)
                              : nullptr;
    if (lookup == nullptr || X509_LOOKUP_set_method_data(lookup, &bundle) != 1) {
        ERR_clear_error();
        if (SSL_CTX_load_verify_file(context, bundle.path.c_str()) != 1) {
            ERR_clear_error();
        }
    }
}

std::unique_ptr<SSL_CTX, ContextDeleter> make_context() {
    // Made before the context, so destroyed after it.
    logging::loggers::ssl_socket();
    OPENSSL_init_ssl(0, nullptr);
    OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
    OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
    std::unique_ptr<SSL_CTX, ContextDeleter> context(SSL_CTX_new(TLS_client_method()));
    if (!context) {
        logging::loggers::ssl_socket()->error("failed to create ssl context");
        log_ssl_errors();
        return context;
    }
    trust_system_store(context.get());
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    // Writes are retried with the same bytes but possibly a fresh length
    // after a partial write (see the transfer's write loop).
    SSL_CTX_set_mode(context.get(),
                     SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    return context;
}

struct TrustedFiles {
    std::mutex mutex;
    std::set<std::string> paths;
};

TrustedFiles& trusted_files() {
    static TrustedFiles files;
    return files;
}

}  // namespace

SSL_CTX* ssl_client_context() {
    static const std::unique_ptr<SSL_CTX, ContextDeleter> context = make_context();
    return context.get();
}

bool trust_certificate_file(const std::string& path) {
    SSL_CTX* context = ssl_client_context();
    if (context == nullptr || path.empty()) {
        return false;
    }
    TrustedFiles& files = trusted_files();
    std::lock_guard lock(files.mutex);
    if (files.paths.contains(path)) {
        return true;
    }
    if (X509_STORE_load_file(SSL_CTX_get_cert_store(context), path.c_str()) != 1) {
        logging::loggers::ssl_socket()->error("failed to load certificates from {}", path);
        log_ssl_errors();
        return false;
    }
    files.paths.insert(path);
    return true;
}

void trust_extra_ca_file() {
    const std::string path = settings::extra_ca_file();
    if (!path.empty()) {
        trust_certificate_file(path);
    }
}

void log_ssl_errors() {
    while (const unsigned long code = ERR_get_error()) {
        logging::loggers::ssl_socket()->error("ssl error: {} {}", code,
                                              ERR_error_string(code, nullptr));
    }
}

}  // namespace network
