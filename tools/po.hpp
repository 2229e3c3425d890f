#pragma once
// GNU gettext's PO files, as far as the game's catalogs use them: read into entries, checked
// against the template that xgettext makes from the sources, and the pseudo-language written.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace po {

struct Entry {
    std::string context;
    bool has_context = false;
    std::string id;
    std::string plural;
    std::vector<std::string> translations;  // msgstr, or msgstr[0], msgstr[1], ...
    std::vector<std::string> flags;         // "fuzzy", "c-format", ...
    std::vector<std::string> comments;      // "#." lines, for translators
    std::vector<std::string> references;    // "#:" lines
    bool obsolete = false;                  // "#~": kept by msgmerge, no longer in the sources
    int line = 0;                           // where it starts in its file

    bool fuzzy() const;
    // The key gettext finds it by: context, a separator, the English text.
    std::string key() const { return has_context ? context + '\x04' + id : id; }
};

struct File {
    std::vector<Entry> entries;  // the header (msgid "") first when there is one
    std::vector<std::string> errors;
    const Entry* header() const;
    std::string header_field(std::string_view name) const;  // "Plural-Forms", "Language"
};

File parse(std::string_view text);
File read(const std::string& path);

// The {name} placeholders of a text, sorted, each as often as it appears.
std::vector<std::string> placeholders(std::string_view text);

// What is wrong with a translated catalog against the template: a text of the template missing or
// untranslated, a fuzzy entry, a translation whose placeholders differ from its English text's, a
// plural without the language's forms. One line each, "file:line: ..." where it has a line.
std::vector<std::string> check(const File& pot, const File& catalog, const std::string& name);

// The pseudo-language: every text in brackets and about a third longer, its letters marked, its
// placeholders and line breaks kept as they are.
std::string pseudo(std::string_view text);
std::string pseudo_catalog(const File& pot);

// A text as a PO string literal, with escapes.
std::string quote(std::string_view text);

}  // namespace po
