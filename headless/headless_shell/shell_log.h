// The shell's own log: a line goes to standard error and, once the library's
// observer is connected, to the library as a browser log line.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace headless_shell {

class ShellLog {
public:
    void line(std::string_view text) const;
    // Where lines go besides standard error; empty: nowhere.
    void forward_to(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

private:
    std::function<void(const std::string&)> sink_;
};

}  // namespace headless_shell
