// zelto::TestConfigSpeedDownload, TestConfigSpeedUpload and
// TestConfigSpeedLatency: the settings of the speed test's three phases, held
// inside a TestConfigSpeed and reached as views through its download(),
// upload() and latency(); each can also be built on its own with the same
// defaults. How settings, their Auto flags and setters behave:
// engine/api/test_config/test_config.h. Members common to all records:
// engine/api/record/record.h.
#pragma once

#include <cstdint>
#include <string>

#include "engine/api/export.h"
#include "engine/api/latency_protocol_type.h"
#include "engine/api/record/record.h"

namespace zelto {

class ZELTO_EXPORT TestConfigSpeedDownload : public Record<TestConfigSpeedDownload> {
public:
    using Record::Record;

    // Length of the measured period in ms (default 5000).
    std::uint32_t duration() const;
    bool durationAuto() const;
    void setDuration(std::uint32_t value);
    void setDurationAuto(bool automatic);

    // Ramp-up before the measured period in ms (default 0).
    std::uint16_t slowStartPeriod() const;
    bool slowStartPeriodAuto() const;
    void setSlowStartPeriod(std::uint16_t value);
    void setSlowStartPeriodAuto(bool automatic);

    // Bytes per transfer of the file tests (default 10485760).
    std::uint64_t fileSize() const;
    bool fileSizeAuto() const;
    void setFileSize(std::uint64_t value);
    void setFileSizeAuto(bool automatic);

    // File type asked of the server (default "dat").
    const std::string& fileType() const;
    bool fileTypeAuto() const;
    void setFileType(const std::string& value);
    void setFileTypeAuto(bool automatic);

    // Parallel transfer threads, one connection each (default 8).
    std::uint8_t threads() const;
    bool threadsAuto() const;
    void setThreads(std::uint8_t value);
    void setThreadsAuto(bool automatic);
};

class ZELTO_EXPORT TestConfigSpeedUpload : public Record<TestConfigSpeedUpload> {
public:
    using Record::Record;

    // Length of the measured period in ms (default 5000).
    std::uint32_t duration() const;
    bool durationAuto() const;
    void setDuration(std::uint32_t value);
    void setDurationAuto(bool automatic);

    // Ramp-up before the measured period in ms (default 1500).
    std::uint16_t slowStartPeriod() const;
    bool slowStartPeriodAuto() const;
    void setSlowStartPeriod(std::uint16_t value);
    void setSlowStartPeriodAuto(bool automatic);

    // Bytes per transfer of the file tests (default 10485760).
    std::uint64_t fileSize() const;
    bool fileSizeAuto() const;
    void setFileSize(std::uint64_t value);
    void setFileSizeAuto(bool automatic);

    // File type asked of the server (default "dat").
    const std::string& fileType() const;
    bool fileTypeAuto() const;
    void setFileType(const std::string& value);
    void setFileTypeAuto(bool automatic);

    // Parallel transfer threads, one connection each (default 8).
    std::uint8_t threads() const;
    bool threadsAuto() const;
    void setThreads(std::uint8_t value);
    void setThreadsAuto(bool automatic);
};

class ZELTO_EXPORT TestConfigSpeedLatency : public Record<TestConfigSpeedLatency> {
public:
    using Record::Record;

    // Number of latency samples (default 10).
    std::uint8_t samples() const;
    bool samplesAuto() const;
    void setSamples(std::uint8_t value);
    void setSamplesAuto(bool automatic);

    // Pause between two samples in ms (default 10).
    std::uint16_t samplesInterval() const;
    bool samplesIntervalAuto() const;
    void setSamplesInterval(std::uint16_t value);
    void setSamplesIntervalAuto(bool automatic);

    // Time allowed for one sample in ms (default 3000).
    std::uint16_t samplesTimeout() const;
    bool samplesTimeoutAuto() const;
    void setSamplesTimeout(std::uint16_t value);
    void setSamplesTimeoutAuto(bool automatic);

    // Latency method (default TcpOc).
    LatencyProtocolType protocol() const;
    bool protocolAuto() const;
    void setProtocol(LatencyProtocolType value);
    void setProtocolAuto(bool automatic);
};

extern template class Record<TestConfigSpeedDownload>;
extern template class Record<TestConfigSpeedUpload>;
extern template class Record<TestConfigSpeedLatency>;

}  // namespace zelto
