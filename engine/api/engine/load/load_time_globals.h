// The engine state built while the library loads, before the host can make its
// first call: the named loggers (and with the first of them the default logger
// and the SPDLOG_LEVEL settings), the event catalogue and its index, the
// per-loop type keys (the runtime's and the network client's), the status URL
// of the infrastructure check, the browser warm-up page and the (empty) table
// of socket creators.
//
// Each of these objects is a function-local static behind its own accessor, so
// it exists before its first use whatever the order of static initialisation
// across files; load_time_globals.cpp makes all of them at load in one fixed
// sequence, and they die at unload in reverse order. The sequence guarantees:
//   1. the first logger reads SPDLOG_LEVEL, so it governs every logger;
//   2. the type keys are drawn before any event loop is used.
// What costs time and not every host needs stays out of it: the TLS client
// context reads the system's CA store at the first TLS connection
// (ssl_client_context.h), the cipher descriptors are fetched by the first
// envelope or database file that needs them (fetching one initialises OpenSSL,
// which reads its configuration file, builds its provider's tables and frees
// them at exit: a quarter of the run of a host that refuses its command line),
// and the native stream player's media libraries are opened by the first
// stream it plays.
#pragma once

namespace load {

// True once the load-time sequence has run. Referring to it also keeps the
// sequence in programs that link the engine's static archive.
bool load_time_globals_built();

}  // namespace load
