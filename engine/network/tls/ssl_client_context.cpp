#include "engine/network/tls/ssl_client_context.h"

#include <openssl/err.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <system_error>

#include "engine/runtime/logging/engine_loggers.h"
#include "engine/runtime/settings/settings.h"

namespace network {

namespace {

struct ContextDeleter {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};

// Whether the folder (or any folder of a colon-separated list) holds a
// certificate under its subject-hash name ("1a2b3c4d.0").
bool holds_hashed_certificates(const char* folders) {
    std::string_view list(folders != nullptr ? folders : "");
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string folder(list.substr(0, colon));
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (name.size() == 10 && name[8] == '.' && name[9] == '0' &&
                name.find_first_not_of("0123456789abcdef") == 8) {
                return true;
            }
        }
    }
    return false;
}

// The system's authorities, as OpenSSL's default verify paths name them, but
// the hashed folder is searched per handshake for the issuer it needs instead
// of parsing the whole bundle (over a hundred certificates, tens of
// milliseconds) before the first connection. The bundle is still read when
// SSL_CERT_FILE names one, or when no folder holds hashed certificates.
void trust_system_store(SSL_CTX* context) {
    const char* dir_env = std::getenv(X509_get_default_cert_dir_env());
    const char* folders = dir_env != nullptr ? dir_env : X509_get_default_cert_dir();
    const bool hashed = holds_hashed_certificates(folders);
    // No system store is not fatal: an extra CA file may still be named.
    if (hashed && SSL_CTX_load_verify_dir(context, folders) != 1) {
        ERR_clear_error();
    }
    const char* file_env = std::getenv(X509_get_default_cert_file_env());
    if (file_env != nullptr || !hashed) {
        const char* file = file_env != nullptr ? file_env : X509_get_default_cert_file();
        if (SSL_CTX_load_verify_file(context, file) != 1) {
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
