/*
 * Hooks into gtest from a static initialiser, so a test program only has to link this code. The
 * environment creates the one QApplication before the tests and destroys it after them, while the
 * listener gives each test its own folder tree and points three variables into it. The tree's
 * paths sit in current(), which dataHome(), runtimeDir() and tempDir() read; outside a test they
 * return empty paths.
 */
#include "apps/support/qt_test_environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "apps/support/gl_driver_pin.h"
#include "support/peers/test_ca.h"

namespace zelto_gui_test {
namespace {

struct Folders {
    std::filesystem::path root;
    std::filesystem::path data;
    std::filesystem::path runtime;
    std::filesystem::path temp;
};

Folders& current() {
    static Folders folders;
    return folders;
}

// An unset variable gives nullopt, distinct from one set to an empty string, so that writeEnv can
// restore either state exactly.
std::optional<std::string> readEnv(const char* name) {
    if (const char* value = std::getenv(name)) {
        return std::string(value);
    }
    return std::nullopt;
}

void writeEnv(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

// The order matters: OnTestStart reads the saved TMPDIR as saved_[2].
constexpr std::array<const char*, 3> kVariables{"XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR"};

class FreshFolders : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            saved_[i] = readEnv(kVariables[i]);
        }
        // The new folder goes under the TMPDIR in force before the test, or under /tmp when there
        // is none.
        const std::filesystem::path base = saved_[2].value_or("/tmp");
        std::string pattern = (base / "zelto-gui-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so `pattern` holds the real folder name
        // afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        Folders& folders = current();
        folders.root = pattern;
        folders.data = folders.root / "data";
        folders.runtime = folders.root / "runtime";
        folders.temp = folders.root / "tmp";
        for (const auto& dir : {folders.data, folders.runtime, folders.temp}) {
            std::filesystem::create_directory(dir);
        }
        ::chmod(folders.runtime.c_str(), 0700);
        writeEnv("XDG_DATA_HOME", folders.data.string());
        writeEnv("XDG_RUNTIME_DIR", folders.runtime.string());
        writeEnv("TMPDIR", folders.temp.string());
    }

    void OnTestEnd(const testing::TestInfo&) override {
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            writeEnv(kVariables[i], saved_[i]);
        }
        // The overload with an error code does not throw when something in the folder cannot be
        // removed, so the test's result stands.
        std::error_code ignored;
        std::filesystem::remove_all(current().root, ignored);
        current() = {};
    }

private:
    std::array<std::optional<std::string>, 3> saved_;
};

class QtApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override {
        app_ = std::make_unique<QApplication>(argc_, argv_.data());
        // The shared test CA writes its PEM file into TMPDIR when first made;
        // made now, it lands in the program's folder, not in a test's.
        zelto_test::peers::TestCa::shared();
    }
    void TearDown() override {
        // Pinning reaches only drivers that are still loaded, so it must come before the
        // application is destroyed.
        pinLoadedGlDrivers();
        app_.reset();
    }

private:
    // QApplication keeps references to argc and argv, so they are members declared before app_ and
    // thus outlive it.
    int argc_ = 1;
    std::string name_ = "zelto_gui_tests";
    std::array<char*, 2> argv_{name_.data(), nullptr};
    std::unique_ptr<QApplication> app_;
};

// gtest owns both once registered.
[[maybe_unused]] const bool registered = [] {
    testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshFolders);
    return true;
}();

}  // namespace

std::filesystem::path dataHome() {
    return current().data;
}
std::filesystem::path runtimeDir() {
    return current().runtime;
}
std::filesystem::path tempDir() {
    return current().temp;
}

}  // namespace zelto_gui_test
