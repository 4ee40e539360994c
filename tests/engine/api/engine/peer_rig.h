#pragma once
// What an engine test against the web service peer stands on: the loop, the
// log, the peer and the deployment pointing at it, a scratch data folder and
// the recording host. A fixture keeps its engine as its own member, which goes
// before all of these.
#include "../../core/engine_process/engine_fixture.h"
#include "host_delegate.h"
#include "support/log_capture.h"

namespace engine_test {

struct PeerRig {
    zelto_test::TestLoop loop;
    zelto_test::LogCapture log;
    zelto_test::peers::WebServicePeer peer;
    PeerDeployment deployment{peer};
    ScratchFolder folder;
    RecordingHost host;
};

}  // namespace engine_test
