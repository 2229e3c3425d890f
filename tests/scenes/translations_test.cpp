// Every screen in each language the game ships, and in the pseudo-language: the hub and its
// panels, the four matches with their panels, the wheel and the calendar, painted at 1280x720.
// In a shipped language no text is drawn cut (lines below its box, letters past its sides, an
// ellipsis); in the pseudo-language, where every translated text is in brackets, every text shown
// is in them, but for data (names, numbers, each language's own name): a text without them was
// shown without going through the catalogs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "art/art.hpp"
#include "engine/core/i18n.hpp"
#include "engine/runtime/backend.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/toast.hpp"
#include "engine/ui/translate.hpp"
#include "game/hub/dice_statistics.hpp"
#include "game/hub/hub_fixture.hpp"
#include "game/match/dice_base.hpp"
#include "game/match/pin_base.hpp"
#include "scenes/scenes.hpp"

namespace {

namespace i18n = engine::i18n;
using testing_support::HubFixture;

// A screen to look at: the scene, the objects shown over what the scene shows at its start (each
// with its parents; the other panels of the hub's canvas hidden), and what to do first.
struct View {
    const char* scene;
    std::vector<const char*> shown;
    std::function<void(HubFixture&)> prepare = nullptr;
};

void call(HubFixture& f, const std::string& path, const std::string& op, engine::Value arg = {}) {
    for (const auto& c : f.get(path).components()) {
        engine::Inspector in;
        c->inspect(in);
        if (const auto* found = in.find_op(op)) {
            found->call(arg);
            return;
        }
    }
    ADD_FAILURE() << path << " has no operation " << op;
}

const std::vector<View>& views() {
    static const std::vector<View> all = {
        {"SplashScreen", {"Splashpanel"}},
        {"SplashScreen", {"HomePanel"}},
        {"SplashScreen", {"backgroundforinterstital"}},
        {"SplashScreen", {"SelectionPanel"}},
        {"SplashScreen", {"PlayerSelectionPanel"}},
        {"SplashScreen", {"OfflineGameEnterPanel"}},
        {"SplashScreen", {"ComputerGameEnterPanel"}},
        {"SplashScreen", {"GameEnterPanel"}},
        {"SplashScreen", {"ConnectingPanel"}},
        {"SplashScreen", {"HomePanel", "ProfilePanel"}},
        {"SplashScreen", {"HomePanel", "DiceStatisticsPanel"},
         [](HubFixture& f) {
             f.store.set_string("DiceStatistics", "160 171 158 166 180 165 3 23");
             call(f, "DiceStatistics", "Refresh");
         }},
        {"SplashScreen", {"HomePanel", "DiceStatisticsPanel"},
         [](HubFixture& f) {
             f.store.set_string("DiceStatistics", "1 2 3 4 5 6 1 1");
             call(f, "DiceStatistics", "Refresh");
         }},
        {"SplashScreen", {"HomePanel", "Countrypanel"}},
        {"SplashScreen", {"HomePanel", "SettingPanel"}},
        {"SplashScreen", {"HomePanel", "LanguagePanel"}},
        {"SplashScreen", {"HomePanel", "RateUsPanel"}},
        {"SplashScreen", {"HomePanel", "MoreGamesPanel"}},
        {"SplashScreen", {"HomePanel", "PrivacyPanel"}},
        {"SplashScreen", {"HomePanel", "QuitPanel"}},
        {"SplashScreen", {"HomePanel", "ThemeSelectionPanel"}},
        {"SplashScreen", {"HomePanel"}, [](HubFixture& f) { call(f, "Hub", "OnAndroidTextSharingClick"); }},
        {"SplashScreen", {"FriendsRoomPanel"}},
        {"SplashScreen", {"FriendsRoomPanel"},
         [](HubFixture& f) { call(f, "FriendsRoomPanel", "JoinTyped"); }},  // with no code: it says what to write
        {"PlayerScene", {}},
        {"PlayerScene", {"QuitPanel"}},
        {"PlayerScene", {"ExtraTurn"}},
        {"PlayerScene", {"Pinkilled"}},
        {"PlayerScene", {},
         [](HubFixture& f) { call(f, "Dice", "ActiveQuickPanel", engine::Value(std::string(game::DiceBase::kTurnMissed))); }},
        {"PlayerScene", {},
         [](HubFixture& f) {
             call(f, "YellowPin1", "WinningPanelActive");
             f.run(3.1);
         }},
        {"ComputerPlay", {}},
        {"ComputerPlay", {"LosePanel"}},
        {"OnlinePlayer", {}},
        {"OnlinePlayer", {"Emojipanel"}},
        {"OnlinePlayer", {"GameEnterPanel"}},
        {"OnlinePlayer", {"ConnectingPanel"}},
        {"OnlinePlayer", {"ConnectionFailedPanel"}},
        {"OnlinePlayer", {}, [](HubFixture& f) { call(f, "Panels", "MiniprofilePanelActive"); }},
        // With no room behind it, the match with friends shows at once that it is over.
        {"FriendsPlay", {}},
        {"FriendsPlay", {"LosePanel"}},
        {"SpinWheel", {}},
        {"SpinWheel", {"ClaimPanel"}},
        {"SpinWheel", {"ClaimedNote"}},
        {"Daily Rewards Landscape", {}},
        {"Daily Rewards Landscape", {},
         [](HubFixture& f) {
             call(f, "DailyRewardsInterface", "OnClaimClick");
             f.frames(2);
         }},
        // Last, as the room stays open: a room of two seats on this machine, waiting for a friend.
        {"SplashScreen", {"FriendsRoomPanel"},
         [](HubFixture& f) {
             call(f, "FriendsRoomPanel", "HostRoom", engine::Value(2));
             call(f, "FriendsRoomPanel", "StartRoom");  // too soon: it says why
         }},
    };
    return all;
}

class Translations : public HubFixture, public ::testing::TestWithParam<const char*> {
public:
    Translations() {
        scenes::register_all_scenes(engine.scenes());
        i18n::bind_catalogs(LUDO_LOCALE_DIR);
    }
    ~Translations() override { i18n::use_language("en"); }

    // Loads the scene of a view as the game does, past its cover, and shows what the view shows.
    void look_at(const View& v) {
        engine.scenes().load_now(v.scene);
        frames(1);
        run(3.2);
        if (std::string(v.scene) == "SplashScreen") {
            engine::GameObject& canvas = get("Canvas");
            for (std::size_t i = 0; i < canvas.child_count(); ++i) canvas.child(i)->set_active(false);
        } else if (engine::GameObject* cover = find("backgroundforinterstital")) {
            cover->set_active(false);
        }
        for (const char* name : v.shown)
            for (engine::GameObject* o = &get(name); o; o = o->parent()) o->set_active(true);
        if (v.prepare) v.prepare(*this);
        frames(1);
    }

    // The texts shown now that are not in the pseudo-language's brackets and are no data.
    std::vector<std::string> unmarked() {
        std::vector<std::string> data = {store.get_string("username"), store.get_string("oppname")};
        for (const i18n::Language& l : i18n::languages()) data.push_back(l.name);
        // A room's code, drawn by the host.
        if (engine::GameObject* code = find("FriendsRoomPanel/Room/RoomCode")) data.push_back(code->require<engine::Text>().text);
        auto marked = [](std::string s) {
            while (!s.empty() && s.front() == '\n') s.erase(s.begin());
            while (!s.empty() && s.back() == '\n') s.pop_back();
            return s.size() >= 2 && s.front() == '[' && s.back() == ']';
        };
        auto no_words = [](const std::string& s) {
            for (unsigned char c : s)
                if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return false;
            return true;
        };
        // A number with its sign ("+300", "x10"), an address.
        auto number = [&](const std::string& s) { return s.size() > 1 && (s[0] == 'x' || s[0] == '+') && no_words(s.substr(1)); };
        auto address = [](const std::string& s) { return s.rfind("https://", 0) == 0 || s.rfind("mailto:", 0) == 0; };
        auto is_data = [&](const std::string& s) {
            return s.empty() || no_words(s) || number(s) || address(s) || std::find(data.begin(), data.end(), s) != data.end();
        };
        std::vector<std::string> out;
        auto check = [&](const std::string& s, const std::string& where) {
            if (marked(s) || is_data(s)) return;
            // A message and data on lines of their own (the shared text and its link).
            bool each = true;
            std::size_t begin = 0;
            while (each && begin <= s.size()) {
                std::size_t end = std::min(s.find('\n', begin), s.size());
                const std::string line = s.substr(begin, end - begin);
                each = marked(line) || is_data(line);
                begin = end + 1;
            }
            if (!each) out.push_back(where + ": \"" + s + "\"");
        };
        for (engine::Scene* scene : {engine.scenes().active(), &engine.scenes().persistent()})
            scene->visit_active([&](engine::GameObject& o) {
                if (auto* t = o.get<engine::Text>(); t && t->enabled()) check(t->text, o.name());
                if (auto* field = o.get<engine::InputField>(); field && field->text().empty()) check(field->placeholder, o.name());
            });
        check(engine.toasts().current(), "the toast");
        return out;
    }
};

TEST_P(Translations, EveryScreenShowsItsTextsTranslatedAndWhole) {
    const std::string code = GetParam();
    ASSERT_TRUE(i18n::use_language(code)) << "the catalog of " << code << " is not built";
    store.set_string("Language", code);  // as the settings panel keeps it: the hub starts in it
    auto backend = engine::make_offscreen_backend(1280, 720);
    ASSERT_TRUE(backend && backend->open(engine));
    for (const View& v : views()) {
        std::string where = std::string(v.scene);
        for (const char* s : v.shown) where += std::string(" / ") + s;
        SCOPED_TRACE(code + ": " + where);
        open_hub();
        look_at(v);
        if (code == i18n::kPseudo) {
            for (const std::string& u : unmarked()) ADD_FAILURE() << "shown without its catalog: " << u;
        } else {
            backend->repaint_all();
            backend->draw();
            for (const std::string& cut : backend->draw_stats().cut_texts) ADD_FAILURE() << "drawn cut: \"" << cut << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Translations,
                         ::testing::Values("en", "hi", "bn", "ur", "ar", "pt_BR", "es", "fr", "id", i18n::kPseudo),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
