#pragma once
// The system clipboard, one an engine. The window backend installs the real one; without it,
// copies are kept in memory (headless runs and tests can read them back, and a paste gets the last
// copy).

#include <functional>
#include <string>

namespace engine {

class Clipboard {
public:
    void set_text(const std::string& text) {
        m_last = text;
        if (m_sink) m_sink(text);
    }
    // What a paste gets: the system clipboard's text when one is installed, else the last copy.
    std::string text() const { return m_source ? m_source() : m_last; }
    const std::string& last_text() const { return m_last; }
    void install(std::function<void(const std::string&)> set, std::function<std::string()> get = {}) {
        m_sink = std::move(set);
        m_source = std::move(get);
    }

private:
    std::string m_last;
    std::function<void(const std::string&)> m_sink;
    std::function<std::string()> m_source;
};

}  // namespace engine
