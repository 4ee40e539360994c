// network::ssl_client_context: the one TLS client context of the process,
// shared by every thread. It trusts the system CA store (OpenSSL's default
// verify paths, SSL_CERT_DIR and SSL_CERT_FILE included) and the PEM file
// named by the setting ZELTO_EXTRA_CA_FILE, and verifies the peer of every
// connection.
//
// The system's authorities are looked up in its hashed folder as a handshake
// needs them, and the bundle is read only when neither the folder nor the
// certificates already held know the issuer: parsing the whole bundle costs
// tens of milliseconds on the path of the first TLS request. The context is
// made at its first use (the first TLS socket), once, whichever thread gets
// there first. Making it makes the "SSLSocket" logger first, so the logger
// outlives the context at exit and its errors can always be logged. After
// that it only serves SSL_new, which OpenSSL allows from any thread.
#pragma once

#include <openssl/ssl.h>

#include <string>

namespace network {

// The context, made on first use (thread-safe). Null only when OpenSSL cannot allocate one
// ("failed to create ssl context" is logged); TLS sockets then fail.
SSL_CTX* ssl_client_context();

// Adds the certificates of a PEM file to the context's trust store, once per
// path. False when the file cannot be read (its errors are logged).
bool trust_certificate_file(const std::string& path);

// Trusts the file named by ZELTO_EXTRA_CA_FILE, when set and not yet trusted.
// Called for every new TLS socket, so a file named after the library loaded
// (as tests do) still counts.
void trust_extra_ca_file();

// Writes every entry of the calling thread's OpenSSL error queue to the
// "SSLSocket" logger ("ssl error: <code> <text>") and empties the queue.
void log_ssl_errors();

}  // namespace network
