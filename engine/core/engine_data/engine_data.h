// core::EngineData: the engine's one data record. Every component holds it by
// reference and reads or writes it in place on the engine's loop thread; the
// public getters hand out views of these members.
#pragma once

#include <optional>
#include <string>

#include "engine/api/info/device_data.h"
#include "engine/api/info/environment_data.h"
#include "engine/api/info/info_data.h"
#include "engine/api/info/location_data.h"
#include "engine/api/network/network_data.h"
#include "engine/api/test/test_data.h"
#include "engine/api/test_result/test_result_data.h"
#include "engine/core/engine_data/stream_document_values.h"

namespace core {

struct EngineData {
    std::string userIdentity;    // written by Engine::setUser
    std::string userCredential;  // never logged
    std::string packageName;     // "zelto.desktop" once the engine process is built

    zelto::pimpl::Info info;  // infraCheck.alive starts true
    zelto::pimpl::Device device;

    std::optional<zelto::pimpl::Location> location;  // current
    std::optional<zelto::pimpl::Location> locationStart;
    std::optional<zelto::pimpl::Location> locationEnd;
    std::optional<zelto::pimpl::Location> locationUser;
    std::optional<zelto::pimpl::LocationGeocoding> geocoding;

    zelto::pimpl::Network network;  // current; interface type 2000 until detected
    zelto::pimpl::Network networkStart;
    zelto::pimpl::Network networkEnd;
    zelto::pimpl::Network networkBest;

    zelto::pimpl::Environment environmentStart;
    zelto::pimpl::Environment environmentEnd;

    std::optional<zelto::pimpl::TestResult> lastResult;
    std::optional<zelto::pimpl::Test> test;  // the live test of a running series

    StreamDocumentValues streamDocument;  // left by the streaming test for the result document
};

}  // namespace core
