#pragma once
// The system clipboard. The window backend installs the real one; without it, copies are kept in
// memory (headless runs and tests can read them back).

#include <functional>
#include <string>

namespace engine {

class Clipboard {
public:
    static void set_text(const std::string& text) {
        last() = text;
        if (sink()) sink()(text);
    }
    static const std::string& last_text() { return last(); }
    static void install(std::function<void(const std::string&)> fn) { sink() = std::move(fn); }

private:
    static std::string& last() {
        static std::string s;
        return s;
    }
    static std::function<void(const std::string&)>& sink() {
        static std::function<void(const std::string&)> f;
        return f;
    }
};

}  // namespace engine
