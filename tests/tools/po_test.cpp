// The catalogs' check: it reads what msgmerge and translators write (contexts, plurals, strings
// over several lines, flags, obsolete entries) and finds each way a catalog falls short of the
// template; and the pseudo-language keeps what gettext and the game need of a text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/po.hpp"

namespace {

// SHARE stands here twice, with and without a context, so the two must be told apart by more than
// their msgid. In this raw string \n is a backslash and an n, as in a file on disk, and the parser
// has to turn it into a line break.
const char* const kTemplate = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

#: game/common/match_entry.cpp
msgid "{coins} Coins Deducted"
msgstr ""

#: scenes/hub_scenes.cpp
msgctxt "part of all rolls"
msgid "SHARE"
msgstr ""

msgid "SHARE"
msgstr ""

msgid "Longest wait for a six: {n} roll"
msgid_plural "Longest wait for a six: {n} rolls"
msgstr[0] ""
msgstr[1] ""

msgid ""
"Prize claimed!\n"
"Come back tomorrow."
msgstr ""
)";

// nplurals=2 asks for msgstr[0] and msgstr[1] in each plural entry; the rule n > 1 gives 0 and 1
// the first form, and 2 and up the second.
const char* const kHeader = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=(n > 1);\n"
)";

// A complete French catalog, with an entry that left the sources.
std::string complete() {
    // The tests depend on this order and wording: the reading test picks entries by index, and the
    // check's cases replace exact pieces of the text.
    return std::string(kHeader) + R"(
#, c-format
msgid "{coins} Coins Deducted"
msgstr "{coins} pièces déduites"

msgctxt "part of all rolls"
msgid "SHARE"
msgstr "PART"

msgid "SHARE"
msgstr "PARTAGER"

msgid "Longest wait for a six: {n} roll"
msgid_plural "Longest wait for a six: {n} rolls"
msgstr[0] "Plus longue attente : {n} lancer"
msgstr[1] "Plus longue attente : {n} lancers"

msgid ""
"Prize claimed!\n"
"Come back tomorrow."
msgstr ""
"Prix récupéré !\n"
"Revenez demain."

#~ msgid "Gone"
#~ msgstr "Parti"
)";
}

// Changes the first match only. If the piece is not found the test fails, so a case whose text has
// drifted from complete() cannot pass on an unchanged catalog.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

TEST(PoFiles, ReadsContextsPluralsLongStringsAndObsoleteEntries) {
    po::File f = po::parse(complete());
    EXPECT_TRUE(f.errors.empty());
    // The header is entry 0, the five texts are 1 to 5 and the obsolete one is 6.
    ASSERT_EQ(f.entries.size(), 7u);
    EXPECT_EQ(f.header_field("Plural-Forms"), "nplurals=2; plural=(n > 1);");
    EXPECT_EQ(f.entries[2].context, "part of all rolls");
    EXPECT_TRUE(f.entries[2].has_context);
    EXPECT_FALSE(f.entries[3].has_context);
    EXPECT_NE(f.entries[2].key(), f.entries[3].key());
    EXPECT_EQ(f.entries[4].translations.size(), 2u);
    EXPECT_EQ(f.entries[5].id, "Prize claimed!\nCome back tomorrow.");
    EXPECT_EQ(f.entries[5].translations[0], "Prix récupéré !\nRevenez demain.");
    EXPECT_TRUE(f.entries[6].obsolete);
    // Only the first line lacks its closing quote, so exactly one error is expected: the sound
    // line after it must not add another.
    EXPECT_EQ(po::parse("msgid \"a\nmsgstr \"b\"\n").errors.size(), 1u);
}

TEST(PoFiles, TheCheckFindsEveryWayACatalogFallsShort) {
    const po::File pot = po::parse(kTemplate);
    // The unbroken catalog has to pass first, obsolete entry included, so that a problem found
    // below comes from the one piece its case replaced.
    ASSERT_TRUE(po::check(pot, po::parse(complete()), "fr.po").empty());
    // Each case breaks one thing; says is a fragment to be found in a reported problem, not the
    // whole message. The closing quote in a searched piece matters: msgstr "PART" finds the entry
    // with the context and not PARTAGER.
    const struct {
        const char* what;
        std::string catalog;
        const char* says;
    } cases[] = {
        {"a text missing", replaced(complete(), "msgid \"SHARE\"\nmsgstr \"PARTAGER\"\n", ""), "is missing"},
        {"a text untranslated", replaced(complete(), "msgstr \"PARTAGER\"", "msgstr \"\""), "is not translated"},
        {"a fuzzy text", replaced(complete(), "msgid \"SHARE\"\nmsgstr \"PARTAGER\"", "#, fuzzy\nmsgid \"SHARE\"\nmsgstr \"PARTAGER\""),
         "is fuzzy"},
        {"a placeholder renamed", replaced(complete(), "{coins} pièces", "{pieces} pièces"), "has {pieces} where the English has {coins}"},
        {"a placeholder lost", replaced(complete(), "{coins} pièces", "pièces"), "has none where the English has {coins}"},
        {"a placeholder twice", replaced(complete(), "{coins} pièces", "{coins} {coins} pièces"), "the English has {coins}"},
        {"a plural form missing", replaced(complete(), "msgstr[1] \"Plus longue attente : {n} lancers\"\n", ""),
         "in all its plural forms"},
        {"a plural form with another placeholder", replaced(complete(), ": {n} lancers", ": {m} lancers"), "has {m}"},
        {"no plural rule", replaced(complete(), "\"Plural-Forms: nplurals=2; plural=(n > 1);\\n\"\n", ""), "no Plural-Forms"},
        {"a malformed line", replaced(complete(), "msgstr \"PART\"", "msgstr \"PART"), "malformed"},
        {"a context lost", replaced(complete(), "msgctxt \"part of all rolls\"\nmsgid \"SHARE\"\nmsgstr \"PART\"\n\n", ""), "is missing"},
    };
    for (const auto& c : cases) {
        auto problems = po::check(pot, po::parse(c.catalog), "fr.po");
        // Stops here on an empty list, since front() is used below.
        ASSERT_FALSE(problems.empty()) << c.what;
        bool said = false;
        // One break may be reported in several ways, so it is enough that any of the problems has
        // the fragment.
        for (const std::string& p : problems) said = said || p.find(c.says) != std::string::npos;
        EXPECT_TRUE(said) << c.what << ": " << problems.front();
    }
    // One form of a plural may say "one" in words instead of the number.
    EXPECT_TRUE(po::check(pot, po::parse(replaced(complete(), "attente : {n} lancer\"", "attente : un lancer\"")), "fr.po").empty());
}

TEST(PoFiles, ThePseudoLanguageBracketsAndLengthensTextsAndKeepsWhatTheyNeed) {
    // Four letters become nine characters: two brackets, the four letters with their vowels
    // accented, a space and two tildes.
    EXPECT_EQ(po::pseudo("PLAY"), "[PLÁÝ ~~]");
    // gettext wants a text's leading and trailing line breaks kept.
    EXPECT_EQ(po::pseudo("\nHey!\n"), "\n[Héý! ~~]\n");
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx). Á is two
    // bytes but counts once, so accents alone do not pass for added length.
    auto code_points = [](const std::string& s) {
        std::size_t n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    // None of these starts or ends with a line break, so the brackets must be the outermost
    // characters. The last has the same placeholder twice.
    for (const char* in : {"{coins} Coins Deducted", "Prize claimed!\nCome back tomorrow.", "OK", "-{fee} ENTRY FEE {fee}"}) {
        const std::string got = po::pseudo(in);
        EXPECT_EQ(got.front(), '[') << got;
        EXPECT_EQ(got.back(), ']') << got;
        EXPECT_EQ(po::placeholders(got), po::placeholders(in)) << got;
        EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), std::count(in, in + std::string(in).size(), '\n')) << got;
        // At least a third longer, in whole numbers: "OK" has 2 characters, 4 * 2 = 8, so 3 are
        // enough (9) and 2 are not (6).
        EXPECT_GE(3 * code_points(got), 4 * code_points(in)) << got;
    }
    // The whole catalog compiles as gettext wants: every entry of the template, in brackets.
    po::File pseudo = po::parse(po::pseudo_catalog(po::parse(kTemplate)));
    EXPECT_TRUE(pseudo.errors.empty());
    // Held to the same check as a real translation, so it also needs a plural rule, every plural
    // form and the placeholders of each text.
    EXPECT_TRUE(po::check(po::parse(kTemplate), pseudo, "pseudo.po").empty());
}

}  // namespace
