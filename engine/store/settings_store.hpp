#pragma once
// The settings store: one table of typed keys (32-bit integer, 32-bit float, string). Absent keys
// read as 0, 0.0 or "". Every write is durable when the call returns.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual bool has(const std::string& key) const = 0;
    virtual std::int32_t get_int(const std::string& key) const = 0;
    virtual float get_float(const std::string& key) const = 0;
    virtual std::string get_string(const std::string& key) const = 0;
    virtual void set_int(const std::string& key, std::int32_t value) = 0;
    virtual void set_float(const std::string& key, float value) = 0;
    virtual void set_string(const std::string& key, const std::string& value) = 0;
    virtual void remove(const std::string& key) = 0;
};

// A store in memory, for tests that do not need a file.
class MemoryStore : public SettingsStore {
public:
    bool has(const std::string& key) const override { return m_values.count(key) != 0; }
    std::int32_t get_int(const std::string& key) const override { return get<std::int32_t>(key); }
    float get_float(const std::string& key) const override { return get<float>(key); }
    std::string get_string(const std::string& key) const override { return get<std::string>(key); }
    void set_int(const std::string& key, std::int32_t v) override { m_values[key] = v; }
    void set_float(const std::string& key, float v) override { m_values[key] = v; }
    void set_string(const std::string& key, const std::string& v) override { m_values[key] = v; }
    void remove(const std::string& key) override { m_values.erase(key); }

private:
    template <class T>
    T get(const std::string& key) const {
        auto it = m_values.find(key);
        if (it == m_values.end()) return T{};
        if (auto p = std::get_if<T>(&it->second)) return *p;
        return T{};
    }
    std::map<std::string, std::variant<std::int32_t, float, std::string>> m_values;
};

}  // namespace engine
