// zelto::Info: the engine's own state as the host reads it: the versions of the
// host application and of the engine (InfoApp), the known server pools, the
// progress of the current test series, the queue of results still to send and
// the outcome of the infrastructure check (InfoInfraCheck). Engine::info() is a
// read-only view on the engine's Info, changed only on the engine's loop thread
// and announced by its events. Members common to all records:
// engine/api/record/record.h.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/api/export.h"
#include "engine/api/info/info_pool.h"
#include "engine/api/record/record.h"
#include "engine/api/test_type.h"

namespace zelto {

class ZELTO_EXPORT InfoApp : public Record<InfoApp> {
public:
    using Record::Record;

    const std::string& appPlatform() const;         // platform of the host ("desktop")
    const std::string& appVersion() const;          // host version, as given at start
    const std::string& appVersionShort() const;     // host short version, as given at start
    const std::string& engineVersion() const;       // "4.15.11.1"
    const std::string& engineVersionShort() const;  // "4.15.11"
};

class ZELTO_EXPORT InfoInfraCheck : public Record<InfoInfraCheck> {
public:
    using Record::Record;

    // False once the infrastructure reported itself down; true by default and
    // again after the engine restarts.
    bool alive() const;
    // The text members of the infrastructure's status document, by key.
    const std::map<std::string, std::string>& messages() const;
};

class ZELTO_EXPORT Info : public Record<Info> {
public:
    using Record::Record;

    InfoApp app() const;                 // a view into this Info's data
    bool hniUpdating() const;            // carried only; the engine never sets it
    double hniUpdatingProgress() const;  // carried only; the engine never sets it
    const std::vector<std::string>& databasesPaths() const;  // carried only
    // The known measurement-server pools, one view per pool in list order, in
    // a new vector on every call. The views die when the list is replaced (a
    // refresh of the pools, fromJson): keep copy() of a pool that must last.
    std::vector<InfoPool> serversPoolsList() const;
    bool testsActive() const;                 // a test series runs
    std::uint32_t testsTotal() const;         // runs in the current series
    std::uint32_t testsCurrentIndex() const;  // run in progress, from 0
    // Type of the test about to run, None when none is announced; values read
    // from JSON are kept even when they are no TestType.
    TestType nextTestType() const;
    const std::string& scenarioMetadata() const;  // the host's text for the series
    bool queueFlushing() const;                   // stored results are being sent
    std::uint32_t queueSize() const;              // stored results still to send
    InfoInfraCheck infraCheck() const;            // a view into this Info's data
};

extern template class Record<InfoApp>;
extern template class Record<InfoInfraCheck>;
extern template class Record<Info>;

}  // namespace zelto
