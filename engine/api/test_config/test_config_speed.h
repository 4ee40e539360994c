// zelto::TestConfigSpeed: the speed test's settings (server pool, IP version,
// protocol, TCP statistics) and its three phases. Held inside a TestConfig and
// reached as a view through its speed(); can also be built on its own. How
// settings, their Auto flags and setters behave:
// engine/api/test_config/test_config.h. Members common to all records:
// engine/api/record/record.h.
#pragma once

#include <cstdint>

#include "engine/api/export.h"
#include "engine/api/protocol_type.h"
#include "engine/api/record/record.h"
#include "engine/api/test_config/test_config_speed_phases.h"

namespace zelto {

class ZELTO_EXPORT TestConfigSpeed : public Record<TestConfigSpeed> {
public:
    using Record::Record;

    // Server pool to test against (default 0; with the flag set the web
    // service chooses).
    std::uint32_t poolId() const;
    bool poolIdAuto() const;
    void setPoolId(std::uint32_t value);
    void setPoolIdAuto(bool automatic);

    // IP version of the test: 4 or 6, any other value leaves it open (default 0).
    std::uint8_t poolIpVersion() const;
    bool poolIpVersionAuto() const;
    void setPoolIpVersion(std::uint8_t value);
    void setPoolIpVersionAuto(bool automatic);

    // Transfer protocol (default Http; with the flag set the web service
    // chooses).
    ProtocolType protocol() const;
    bool protocolAuto() const;
    void setProtocol(ProtocolType value);
    void setProtocolAuto(bool automatic);

    // Whether the servers may be asked for their TCP statistics (default true).
    bool allowTcpInfoRequest() const;
    bool allowTcpInfoRequestAuto() const;
    void setAllowTcpInfoRequest(bool value);
    void setAllowTcpInfoRequestAuto(bool automatic);

    // Views on the phases inside this record's data.
    TestConfigSpeedDownload download() const;
    TestConfigSpeedUpload upload() const;
    TestConfigSpeedLatency latency() const;
    // Replace a phase with the argument's data, its editable flag included: a
    // view on read-only data leaves that phase read-only here.
    void setDownload(const TestConfigSpeedDownload& download);
    void setUpload(const TestConfigSpeedUpload& upload);
    void setLatency(const TestConfigSpeedLatency& latency);
};

extern template class Record<TestConfigSpeed>;

}  // namespace zelto
