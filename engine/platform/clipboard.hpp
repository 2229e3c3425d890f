#pragma once
// The system clipboard. The window backend installs the real one; without it, copies are kept in
// memory (headless runs and tests can read them back, and a paste gets the last copy).

#include <functional>
#include <string>

namespace engine {

class Clipboard {
public:
    static void set_text(const std::string& text) {
        last() = text;
        if (sink()) sink()(text);
    }
    // What a paste gets: the system clipboard's text when one is installed, else the last copy.
    static std::string text() { return source() ? source()() : last(); }
    static const std::string& last_text() { return last(); }
    static void install(std::function<void(const std::string&)> set, std::function<std::string()> get = {}) {
        sink() = std::move(set);
        source() = std::move(get);
    }

private:
    static std::string& last() {
        static std::string s;
        return s;
    }
    static std::function<void(const std::string&)>& sink() {
        static std::function<void(const std::string&)> f;
        return f;
    }
    static std::function<std::string()>& source() {
        static std::function<std::string()> f;
        return f;
    }
};

}  // namespace engine
