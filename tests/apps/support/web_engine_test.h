// For a test program that runs the embedded web engine (a chromium of its own
// in the test process): the sanitizer settings it needs and the record of the
// addresses the engine asks for. Include it in one file of the program only:
// it defines the sanitizer hooks.
#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>

// The web engine is not built for AddressSanitizer: its own sized deletes do
// not match and it keeps objects until the process ends. Neither is ours.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n";
}

namespace zelto_gui_test {

// The addresses the web engine asks for, in order, on the default profile
// while it lives.
class AskedAddresses : public QWebEngineUrlRequestInterceptor {
public:
    AskedAddresses() { QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(this); }
    ~AskedAddresses() override {
        QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(nullptr);
    }
    AskedAddresses(const AskedAddresses&) = delete;
    AskedAddresses& operator=(const AskedAddresses&) = delete;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QMutexLocker lock(&mutex_);
        asked_.append(info.requestUrl().toString());
    }
    bool contains(const QString& address) const { return count(address) > 0; }
    qsizetype count(const QString& address) const {
        const QMutexLocker lock(&mutex_);
        return asked_.count(address);
    }

private:
    mutable QMutex mutex_;
    QStringList asked_;
};

}  // namespace zelto_gui_test
