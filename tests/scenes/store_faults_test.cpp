// The settings file under failing writes, over what the game really does to it: a hub visit (the
// splash, the profile name, the sound slider) and a whole auto-played match.
//
// The game's calls to the store are recorded once, on a memory store. Because a write the file
// refuses is kept in memory, the game reads the same values whether or not its writes land, so the
// same calls are then replayed on the settings file with the n-th write failing, for every n:
// with a full disk, an I/O error or a busy lock, once or from then on. Each time, every read sees
// what the game last wrote, nothing throws, and after the store is closed and opened again every
// key holds what the game last wrote, except keys the store named as never saved, which hold what
// was saved before; nothing is ever reported saved that was not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/store/sqlite_store.hpp"
#include "engine/ui/controls.hpp"
#include "game/hub/profile_images.hpp"
#include "game/match/dice.hpp"
#include "game/hub/hub_fixture.hpp"
#include "support/faulty_vfs.hpp"
#include "support/temp_dir.hpp"

namespace {

using testing_support::Fault;
using testing_support::FaultyVfs;
using Value = std::variant<std::int32_t, float, std::string>;

// One call the game made, with what it got back.
struct Call {
    enum class Op { Has, GetInt, GetFloat, GetString, SetInt, SetFloat, SetString, Remove, Frame } op;
    std::string key;
    Value value;  // written, or read back
    bool present = false;
    bool is_write() const { return op == Op::SetInt || op == Op::SetFloat || op == Op::SetString || op == Op::Remove; }
};

// A store that records every call on its way to the store under it.
class RecordingStore : public engine::SettingsStore {
public:
    explicit RecordingStore(engine::SettingsStore& inner) : m_inner(inner) {}
    bool has(const std::string& k) const override {
        bool r = m_inner.has(k);
        calls.push_back({Call::Op::Has, k, {}, r});
        return r;
    }
    std::int32_t get_int(const std::string& k) const override {
        auto r = m_inner.get_int(k);
        calls.push_back({Call::Op::GetInt, k, r});
        return r;
    }
    float get_float(const std::string& k) const override {
        float r = m_inner.get_float(k);
        calls.push_back({Call::Op::GetFloat, k, r});
        return r;
    }
    std::string get_string(const std::string& k) const override {
        std::string r = m_inner.get_string(k);
        calls.push_back({Call::Op::GetString, k, r});
        return r;
    }
    void set_int(const std::string& k, std::int32_t v) override {
        calls.push_back({Call::Op::SetInt, k, v});
        m_inner.set_int(k, v);
    }
    void set_float(const std::string& k, float v) override {
        calls.push_back({Call::Op::SetFloat, k, v});
        m_inner.set_float(k, v);
    }
    void set_string(const std::string& k, const std::string& v) override {
        calls.push_back({Call::Op::SetString, k, v});
        m_inner.set_string(k, v);
    }
    void remove(const std::string& k) override {
        calls.push_back({Call::Op::Remove, k, {}});
        m_inner.remove(k);
    }
    mutable std::vector<Call> calls;

private:
    engine::SettingsStore& m_inner;
};

// A hub visit and a whole match, as a player would make them, on the given store.
class Visit : public testing_support::HubFixture {
public:
    explicit Visit(engine::SettingsStore& s, std::vector<Call>* frames_into = nullptr) : m_frames(frames_into) {
        engine.set_store(&s);
        engine.random().seed(11);
        scenes::register_match_scenes(engine.scenes());
        game::Dice::specificvalue = 0;
    }
    void play() {
        open_home();
        hub().ProfilePanelActive();
        step(2);
        get("Field").require<engine::InputField>().set_text("Ann");
        hub().ProfilePanelDeActive();
        step(2);
        engine.scenes().load_now("PlayerScene");
        step(1);  // the match starts: its class-wide counters are reset
        for (int n = 0; n < 200000 && game::Dice::fields().winners() == 0; ++n) step(1, 0.1);
        ASSERT_GT(game::Dice::fields().winners(), 0) << "the match ended";
        step(5, 0.1);  // the winner's prize
    }
    void step(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            engine.frame(dt);
            if (m_frames) m_frames->push_back({Call::Op::Frame, "", {}});
        }
    }

private:
    std::vector<Call>* m_frames;
};

struct Trace {
    std::vector<Call> calls;
    std::map<std::string, std::optional<Value>> final;  // each key's last write
};

const Trace& game_trace() {
    static const Trace trace = [] {
        Trace t;
        engine::MemoryStore memory;
        RecordingStore recorder(memory);
        {
            Visit visit(recorder, &recorder.calls);
            visit.play();
        }
        t.calls = recorder.calls;
        for (const Call& c : t.calls)
            if (c.op == Call::Op::Remove)
                t.final[c.key] = std::nullopt;
            else if (c.is_write())
                t.final[c.key] = c.value;
        return t;
    }();
    return trace;
}

bool QuietLogHasStoreError() { return engine::Log::instance().contains("error store: "); }

std::optional<Value> read_back(engine::SettingsStore& s, const std::string& key, const Value& like) {
    if (!s.has(key)) return std::nullopt;
    if (std::holds_alternative<std::int32_t>(like)) return Value(s.get_int(key));
    if (std::holds_alternative<float>(like)) return Value(s.get_float(key));
    return Value(s.get_string(key));
}

struct Mode {
    const char* name;
    Fault fault;
    bool lasting;  // from the n-th write on, instead of that write alone
};

void apply_write(engine::SettingsStore& store, const Call& c) {
    if (c.op == Call::Op::SetInt) store.set_int(c.key, std::get<std::int32_t>(c.value));
    if (c.op == Call::Op::SetFloat) store.set_float(c.key, std::get<float>(c.value));
    if (c.op == Call::Op::SetString) store.set_string(c.key, std::get<std::string>(c.value));
    if (c.op == Call::Op::Remove) store.remove(c.key);
}

// The settings file as the game left it after some of its writes, made once by a run without
// faults, so that each replay starts close to its failing write.
struct Checkpoint {
    std::size_t call = 0;  // the next call to replay
    int writes = 0;        // writes made before it
    std::string file;      // a copy of the settings file then
    std::map<std::string, std::optional<Value>> written;
};

std::vector<Checkpoint> checkpoints(const Trace& trace, const std::string& dir, int every) {
    std::vector<Checkpoint> out;
    std::map<std::string, std::optional<Value>> written;
    std::string path = dir + "/settings.db";
    auto store = engine::SqliteStore::open(path, FaultyVfs::name());
    int writes = 0;
    for (std::size_t i = 0; i <= trace.calls.size(); ++i) {
        if (writes % every == 0 && (out.empty() || out.back().writes != writes)) {
            store.reset();
            std::string copy = dir + "/at-" + std::to_string(writes) + ".db";
            std::filesystem::copy_file(path, copy);
            out.push_back({i, writes, copy, written});
            store = engine::SqliteStore::open(path, FaultyVfs::name());
        }
        if (i == trace.calls.size()) break;
        const Call& c = trace.calls[i];
        if (!c.is_write()) continue;
        apply_write(*store, c);
        written[c.key] = c.op == Call::Op::Remove ? std::nullopt : std::optional<Value>(c.value);
        ++writes;
    }
    return out;
}

// Replays the game's calls on a settings file whose n-th write fails, from the checkpoint before
// it to a while after it (every read and frame of that stretch included); returns a description
// of the first thing that went wrong, or "".
std::string replay(const Trace& trace, const Checkpoint& from, const Mode& mode, int n, const std::string& path) {
    constexpr int kCallsAfterTheFault = 200;
    FaultyVfs& vfs = FaultyVfs::instance();
    vfs.set(Fault::None);
    std::filesystem::copy_file(from.file, path);
    std::map<std::string, std::optional<Value>> written = from.written;  // each key's last write
    std::map<std::string, std::optional<Value>> saved_before;             // the same before the fault
    std::vector<std::string> unsaved_at_close;
    {
        auto store = engine::SqliteStore::open(path, FaultyVfs::name());
        int writes = from.writes, after = -1;
        for (std::size_t i = from.call; i < trace.calls.size(); ++i) {
            const Call& c = trace.calls[i];
            if (after >= 0 && ++after > kCallsAfterTheFault) break;
            if (after < 0 && !c.is_write()) continue;  // the stretch without faults was checked once
            switch (c.op) {
                case Call::Op::Frame: store->retry_unsaved(); break;
                case Call::Op::Has:
                    if (store->has(c.key) != c.present) return "has(" + c.key + ") differs after the fault";
                    break;
                case Call::Op::GetInt:
                    if (Value(store->get_int(c.key)) != c.value) return "get_int(" + c.key + ") differs";
                    break;
                case Call::Op::GetFloat:
                    if (Value(store->get_float(c.key)) != c.value) return "get_float(" + c.key + ") differs";
                    break;
                case Call::Op::GetString:
                    if (Value(store->get_string(c.key)) != c.value) return "get_string(" + c.key + ") differs";
                    break;
                default: {
                    if (++writes == n) {
                        saved_before = written;
                        vfs.set(mode.fault);
                        after = 0;
                    }
                    apply_write(*store, c);
                    written[c.key] = c.op == Call::Op::Remove ? std::nullopt : std::optional<Value>(c.value);
                    if (!mode.lasting && writes == n) vfs.set(Fault::None);
                }
            }
        }
        // A lock is let go by the time the game closes; a full disk or a failing one is not.
        if (mode.fault == Fault::Busy) vfs.set(Fault::None);
        store->save_unsaved_now();
        unsaved_at_close = store->unsaved_keys();
    }
    vfs.set(Fault::None);

    auto reopened = engine::SqliteStore::open(path);
    if (!reopened->moved_aside_to().empty()) return "the file was damaged";
    for (const auto& [key, value] : written) {
        bool unsaved = std::find(unsaved_at_close.begin(), unsaved_at_close.end(), key) != unsaved_at_close.end();
        std::optional<Value> found = read_back(*reopened, key, value ? *value : Value(std::int32_t{0}));
        if (!unsaved && found != value) return "\"" + key + "\" was not reported unsaved, yet the file lost its last write";
        if (unsaved) {
            if (!engine::Log::instance().contains("never saved to " + path) ||
                !engine::Log::instance().contains("\"" + key + "\""))
                return "\"" + key + "\" was lost without a log line naming it";
            auto before = saved_before.find(key);
            std::optional<Value> earlier = before == saved_before.end() ? std::nullopt : before->second;
            if (found != earlier && found != value) return "\"" + key + "\" lost what was written before the fault";
        }
    }
    if (!mode.lasting && !unsaved_at_close.empty()) return "a write failing once was never saved";
    return "";
}

TEST(StoreFaults, EveryFailingWriteOverAHubVisitAndAMatchIsKeptOrReportedAndEarlierWritesSurvive) {
    const Trace& trace = game_trace();
    int writes = 0;
    for (const Call& c : trace.calls) writes += c.is_write() ? 1 : 0;
    ASSERT_GT(writes, 20) << "the visit and the match write their progress";
    ASSERT_TRUE(trace.final.count("username") && trace.final.count("DatabaseforDice") && trace.final.count("Coins"));

    const Mode modes[] = {
        {"full disk once", Fault::Full, false},    {"full disk from then on", Fault::Full, true},
        {"I/O error once", Fault::IoError, false}, {"I/O error from then on", Fault::IoError, true},
        {"busy once", Fault::Busy, false},         {"busy until the game closes", Fault::Busy, true},
    };
    engine::Log::instance().set_echo_stderr(false);
    // What earlier cases in this process logged is not this run's.
    engine::Log::instance().clear_history();
    constexpr int kEvery = 10;
    testing_support::TempDir dir("ludo-faults");
    std::vector<Checkpoint> starts = checkpoints(trace, dir.path, kEvery);
    ASSERT_FALSE(QuietLogHasStoreError()) << "the run without faults";
    for (const Mode& mode : modes) {
        for (int n = 1; n <= writes; ++n) {
            engine::Log::instance().clear_history();
            std::string path = dir.file("replay.db");
            std::string problem = replay(trace, starts[static_cast<std::size_t>((n - 1) / kEvery)], mode, n, path);
            for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
            ASSERT_EQ(problem, "") << mode.name << ", write " << n << " of " << writes;
        }
    }
    engine::Log::instance().set_echo_stderr(true);
}

// The same with the game itself on the failing file: it plays on to the end, and after the file
// recovers, the next launch has its progress.
TEST(StoreFaults, TheGamePlaysOnWhileItsWritesFail) {
    // (A lock held throughout is the replay's "busy until the game closes", and the store's own
    // test with another process holding it.)
    for (Fault fault : {Fault::Full, Fault::IoError}) {
        engine::Log::instance().set_echo_stderr(false);
        testing_support::TempDir dir("ludo-faults");
        std::string path = dir.file("settings.db");
        std::vector<std::string> told;
        {
            auto file = engine::SqliteStore::open(path, FaultyVfs::name());
            file->set_trouble_reporter([&](const std::string& m) { told.push_back(m); });
            Visit visit(*file);
            FaultyVfs::instance().set(fault);
            visit.play();
            FaultyVfs::instance().set(Fault::None);
            visit.step(40);  // retries, twice a second of real time at most
            file->save_unsaved_now();
            EXPECT_TRUE(file->unsaved_keys().empty());
        }
        auto reopened = engine::SqliteStore::open(path);
        EXPECT_EQ(reopened->get_string("username"), "Ann");
        EXPECT_EQ(reopened->get_int("Coins"), std::get<std::int32_t>(*game_trace().final.at("Coins")));
        EXPECT_EQ(told, std::vector<std::string>{"Progress cannot be saved right now"});
        engine::Log::instance().set_echo_stderr(true);
    }
}

}  // namespace
