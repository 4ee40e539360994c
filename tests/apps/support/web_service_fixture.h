// The program's web-service layer against the local web service: a
// WebServiceControllerApp and an AuthenticationControllerApp over a recording
// host, with the service's URL, trust and connectivity host set for the test.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <chrono>
#include <memory>
#include <string>

#include "app/auth/authentication_controller_app.h"
#include "app/web_service/web_service_controller_app.h"
#include "apps/support/fake_app_host.h"
#include "apps/support/qt_printers.h"
#include "support/peers/app_service/app_service_peer.h"
#include "support/scoped_env.h"

namespace zelto_gui_test {

class WebServiceFixture : public testing::Test {
protected:
    explicit WebServiceFixture(bool networkUp = true)
        : url_("ZELTO_WEB_SERVICE_URL", peer.base_url()),
          trust_("ZELTO_EXTRA_CA_FILE", peer.ca_pem_path()),
          connectivityHost_("ZELTO_CONNECTIVITY_HOST", std::string("127.0.0.1")),
          connectivityPort_(
              "ZELTO_CONNECTIVITY_PORT",
              std::to_string(networkUp ? peer.connectivity_port()
                                       : zelto_test::peers::AppServicePeer::closed_port())) {
        webServices = std::make_unique<app::WebServiceControllerApp>(host);
        webServices->setRequestTimeout(std::chrono::seconds(5));
        authentication = std::make_unique<app::AuthenticationControllerApp>(*webServices, host);
        host.setAuthentication(authentication.get());
    }

    // Runs the Qt loop until `condition` holds; false after 10 s.
    template <typename Condition>
    static bool waitFor(Condition condition) {
        return QTest::qWaitFor(condition, 10000);
    }
    // Until the host saw `n` calls starting with `prefix`.
    bool waitForCall(const QString& prefix, int n = 1) {
        return waitFor([&] { return host.count(prefix) >= n; });
    }
    // Until the service has answered `n` requests of `service` and the
    // program has handled the last answer (its request id released).
    bool waitForAnswered(const std::string& service, std::size_t n = 1) {
        return waitFor([&] {
            return peer.requests_of(service).size() >= n && webServices->calls().isEmpty();
        });
    }

    zelto_test::peers::AppServicePeer peer;

private:
    zelto_test::ScopedEnv url_;
    zelto_test::ScopedEnv trust_;
    zelto_test::ScopedEnv connectivityHost_;
    zelto_test::ScopedEnv connectivityPort_;

protected:
    FakeAppHost host;
    std::unique_ptr<app::WebServiceControllerApp> webServices;
    std::unique_ptr<app::AuthenticationControllerApp> authentication;
};

}  // namespace zelto_gui_test
