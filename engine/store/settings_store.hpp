#pragma once
// The settings store: one table of typed keys (32-bit integer, 32-bit float, string). Absent keys
// read as 0, 0.0 or "". Every write is durable when the call returns.
//
// Writes that belong together (a claim and its payment) are made inside a SettingsTransaction:
// they reach the file in one transaction, all of them or none, and reads in the meantime already
// see them, so the game's view and the file never disagree about half of them.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

enum class ValueType { Int, Float, String };

// What the game knows of a key: the type it reads it with, and for a number the range it uses.
struct KeyRule {
    ValueType type = ValueType::String;
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
};
using KeyRules = std::function<std::optional<KeyRule>(const std::string& key)>;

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

    // The writes between a begin and its end land together; pairs nest, the outermost end saves.
    // A store in memory has nothing to do here. Use SettingsTransaction rather than these.
    virtual void begin_together() {}
    virtual void end_together() {}
};

// The writes made to `store` while it lives land in one transaction (see above).
class SettingsTransaction {
public:
    explicit SettingsTransaction(SettingsStore& store) : m_store(store) { m_store.begin_together(); }
    ~SettingsTransaction() { m_store.end_together(); }
    SettingsTransaction(const SettingsTransaction&) = delete;
    SettingsTransaction& operator=(const SettingsTransaction&) = delete;

private:
    SettingsStore& m_store;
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
