// One program per user: the local socket in the user's runtime folder, the
// "focus" message that brings the first window to the front, and other
// messages that only disconnect.
#include "app/startup/single_instance.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <optional>

#include "apps/support/qt_test_environment.h"
#include "support/scoped_env.h"

namespace {

TEST(SingleInstanceSocket, LivesInTheRuntimeFolderElseInTheTemporaryOneWithTheUserId) {
    EXPECT_EQ(app::singleInstanceSocketPath().toStdString(),
              (zelto_gui_test::runtimeDir() / "zelto-single-instance-app").string());

    zelto_test::ScopedEnv noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(app::singleInstanceSocketPath().toStdString(),
              (zelto_gui_test::tempDir() / "zelto-single-instance-app-").string() +
                  std::to_string(::getuid()));
}

TEST(SingleInstance, WithoutARunningInstanceNobodyTakesTheMessage) {
    EXPECT_FALSE(app::notifyRunningInstance());
}

TEST(SingleInstance, FocusBringsTheMinimisedWindowBack) {
    QWidget window;
    auto* server = new app::SingleInstanceServer(&window);
    ASSERT_TRUE(server->listening());
    window.showMinimized();
    QSignalSpy focused(server, &app::SingleInstanceServer::focused);

    EXPECT_TRUE(app::notifyRunningInstance());
    ASSERT_TRUE(focused.wait(5000));
    EXPECT_FALSE(window.windowState().testFlag(Qt::WindowMinimized));
    EXPECT_TRUE(window.isVisible());
}

TEST(SingleInstance, AnyOtherMessageOnlyDisconnects) {
    QWidget window;
    auto* server = new app::SingleInstanceServer(&window);
    window.showMinimized();
    QSignalSpy focused(server, &app::SingleInstanceServer::focused);

    QLocalSocket client;
    client.connectToServer(app::singleInstanceSocketPath());
    ASSERT_TRUE(client.waitForConnected(2000));
    QSignalSpy disconnected(&client, &QLocalSocket::disconnected);
    client.write("raise");
    client.flush();
    ASSERT_TRUE(disconnected.wait(5000));
    EXPECT_EQ(focused.count(), 0);
    EXPECT_TRUE(window.windowState().testFlag(Qt::WindowMinimized));
}

TEST(SingleInstance, AServerTakesOverTheSocketFileACrashedInstanceLeft) {
    QFile leftOver(app::singleInstanceSocketPath());
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();

    QWidget window;
    auto* server = new app::SingleInstanceServer(&window);
    EXPECT_TRUE(server->listening());
}

}  // namespace
