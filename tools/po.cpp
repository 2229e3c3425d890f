/*
 * Reads PO text into entries, compares a catalog with its template, and writes a catalog generated
 * from the English texts alone. read loads a file and passes it to parse, which notes malformed
 * lines in File::errors and carries on, so check can list them beside its own findings. check
 * pairs entries of the two files by Entry::key and then compares their plural forms and
 * placeholders. pseudo_catalog sends each text through pseudo and then quote. No state is kept
 * between calls.
 */
#include "tools/po.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace po {

bool Entry::fuzzy() const { return std::find(flags.begin(), flags.end(), "fuzzy") != flags.end(); }

// The header is the entry with an empty msgid and no context; an empty msgid under a context is an
// ordinary entry. The pointer leads into entries, so it is valid only while that vector is
// unchanged.
const Entry* File::header() const {
    for (const Entry& e : entries)
        if (e.id.empty() && !e.has_context && !e.obsolete) return &e;
    return nullptr;
}

// The header's translation is a list of "Name: value" lines. The colon is part of the prefix, so
// "Language" does not match "Language-Team:". A missing header or field gives an empty string.
std::string File::header_field(std::string_view name) const {
    const Entry* h = header();
    if (!h || h->translations.empty()) return {};
    std::istringstream lines(h->translations.front());
    std::string line;
    const std::string prefix = std::string(name) + ":";
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) == 0) {
            std::string value = line.substr(prefix.size());
            // With nothing but spaces, find_first_not_of returns npos and erase clears the whole
            // value.
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
    return {};
}

// [SECTION] reading

namespace {

// The string literal that starts at `s` (after optional spaces); false on a malformed one.
bool unquote(std::string_view s, std::string* out) {
    // Characters are appended to *out as they are read, so the caller keeps what it already had
    // there, and after a failure also the part before the error.
    std::size_t i = s.find_first_not_of(" \t");
    if (i == std::string_view::npos || s[i] != '"') return false;
    ++i;
    for (; i < s.size(); ++i) {
        char c = s[i];
        // The closing quote ends the literal, and only blanks may follow it.
        if (c == '"') return s.find_first_not_of(" \t\r", i + 1) == std::string_view::npos;
        if (c != '\\') {
            *out += c;
            continue;
        }
        if (++i >= s.size()) return false;
        switch (s[i]) {
            case 'n': *out += '\n'; break;
            case 't': *out += '\t'; break;
            case 'r': *out += '\r'; break;
            case '"': *out += '"'; break;
            case '\\': *out += '\\'; break;
            default: return false;
        }
    }
    return false;
}

}  // namespace

File parse(std::string_view text) {
    File file;
    Entry entry;
    bool any = false;             // the entry under way has a keyword line
    // Points into entry, so finish must clear it when the entry is moved away.
    std::string* target = nullptr;  // where continuation lines go
    int number = 0;
    std::string last;  // the entry's last keyword
    // Stores the entry under way and starts a fresh one. Without a keyword line nothing is stored,
    // so comments standing alone before a blank line are dropped.
    auto finish = [&] {
        if (any) file.entries.push_back(std::move(entry));
        entry = Entry{};
        any = false;
        last.clear();
        target = nullptr;
    };
    std::size_t pos = 0;
    // The bound is inclusive because pos is one past the line break: text ending in '\n' gets one
    // last empty line, which closes its last entry.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto error = [&](const std::string& what) { file.errors.push_back("line " + std::to_string(number) + ": " + what); };

        bool obsolete = line.rfind("#~", 0) == 0;
        // An obsolete entry is an ordinary one behind "#~". With the mark and spaces removed, the
        // code below reads its keywords as usual; min covers a bare "#~", where the search returns
        // npos.
        if (obsolete) {
            line.remove_prefix(2);
            line.remove_prefix(std::min(line.size(), line.find_first_not_of(' ')));
        }
        if (line.empty()) {
            // A blank line ends the entry, but a bare "#~" does not.
            if (!obsolete) finish();
            if (pos > text.size()) break;
            continue;
        }
        if (line[0] == '#') {
            // A comment after the keywords starts the next entry.
            if (any && target) finish();
            if (line.rfind("#,", 0) == 0) {
                std::string flags(line.substr(2));
                // Commas become spaces so that words can be split by stream: "#, fuzzy, c-format"
                // gives "fuzzy" and "c-format".
                std::replace(flags.begin(), flags.end(), ',', ' ');
                std::istringstream words(flags);
                std::string flag;
                while (words >> flag) entry.flags.push_back(flag);
            } else if (line.rfind("#.", 0) == 0) {
                // Skips the mark and the space after it, three characters; min keeps a bare "#."
                // from throwing.
                entry.comments.emplace_back(line.substr(std::min<std::size_t>(3, line.size())));
            } else if (line.rfind("#:", 0) == 0) {
                entry.references.emplace_back(line.substr(std::min<std::size_t>(3, line.size())));
            }
            // Other comments, such as the translator's own "# ", are not kept.
            continue;
        }
        if (line[0] == '"') {
            // There is no target at the start of an entry or after an unknown keyword.
            if (!target) {
                error("a string with no keyword before it");
                continue;
            }
            if (!unquote(line, target)) error("a malformed string");
            continue;
        }
        // With no blank after the keyword, rest is empty and unquote reports it as a malformed
        // string.
        std::size_t space = line.find_first_of(" \t");
        std::string_view keyword = line.substr(0, space);
        std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space);
        // msgctxt, or a msgid not right after one, starts a new entry.
        if (any && (keyword == "msgctxt" || (keyword == "msgid" && last != "msgctxt"))) finish();
        last = std::string(keyword);
        // The entry's line is that of its first keyword, not of the comments above it.
        if (!any) entry.line = number;
        any = true;
        entry.obsolete = entry.obsolete || obsolete;
        if (keyword == "msgctxt") {
            entry.has_context = true;
            target = &entry.context;
        } else if (keyword == "msgid") {
            target = &entry.id;
        } else if (keyword == "msgid_plural") {
            target = &entry.plural;
        } else if (keyword == "msgstr" || keyword.rfind("msgstr[", 0) == 0) {
            std::size_t index = 0;
            if (keyword != "msgstr") {
                try {
                    // stoul stops at the bracket, so "msgstr[1]" passes "1]" and gives 1. If no
                    // number can be read, the index stays 0.
                    index = std::stoul(std::string(keyword.substr(7)));
                } catch (...) {
                    error("a malformed plural index");
                }
            }
            // The index sets the size of the vector below, so the cap keeps a typing error from
            // allocating a huge one.
            if (index > 16) {
                error("a plural index out of range");
                index = 16;
            }
            // Resize before taking the address, since growing the vector may move its strings.
            // Skipped indices are left as empty strings, which check counts as untranslated.
            if (entry.translations.size() <= index) entry.translations.resize(index + 1);
            target = &entry.translations[index];
        } else {
            error("an unknown keyword \"" + std::string(keyword) + "\"");
            target = nullptr;
            continue;
        }
        std::string value;
        if (!unquote(rest, &value)) error("a malformed string");
        *target += value;
    }
    // Stores the last entry when no blank line follows it; otherwise this does nothing.
    finish();
    return file;
}

// An unreadable file comes back as a File with one error and no entries, so callers find the
// failure in errors.
File read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        File f;
        f.errors.push_back("cannot read " + path);
        return f;
    }
    std::stringstream all;
    all << in.rdbuf();
    return parse(all.str());
}

// [SECTION] checking

std::vector<std::string> placeholders(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while ((i = text.find('{', i)) != std::string_view::npos) {
        std::size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos) break;
        std::string_view name = text.substr(i + 1, close - i - 1);
        bool word = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        });
        if (word) out.emplace_back(name);
        // After a brace that opens no placeholder, the search moves on by one character only, so
        // "{a {name}}" still yields "name".
        i = word ? close + 1 : i + 1;
    }
    // Sorting lets a translation put its placeholders in another order and still compare equal.
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

std::string shown(const Entry& e) {
    std::string s = "\"" + e.id + "\"";
    if (e.has_context) s += " (context \"" + e.context + "\")";
    // Keeps each problem on one line even when the text has line breaks.
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

std::string joined(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "{" : ", {") + n + "}";
    return s.empty() ? "none" : s;
}

// From "nplurals=3; plural=..." stoi reads 3 and stops at the semicolon. A missing or unreadable
// count gives 0, which check reports.
int plural_count(const File& f) {
    std::string forms = f.header_field("Plural-Forms");
    std::size_t at = forms.find("nplurals=");
    if (at == std::string::npos) return 0;
    try {
        return std::stoi(forms.substr(at + 9));
    } catch (...) {
        return 0;
    }
}

}  // namespace

std::vector<std::string> check(const File& pot, const File& catalog, const std::string& name) {
    std::vector<std::string> problems;
    auto at = [&](const Entry& e) { return name + ":" + std::to_string(e.line) + ": "; };
    for (const std::string& e : catalog.errors) problems.push_back(name + ": " + e);
    // Points into catalog.entries. When a key appears twice, the later entry replaces the earlier
    // one.
    std::map<std::string, const Entry*> found;
    for (const Entry& e : catalog.entries)
        if (!e.obsolete) found[e.key()] = &e;
    const int forms = plural_count(catalog);
    if (forms < 1) problems.push_back(name + ": no Plural-Forms in the header");
    for (const Entry& wanted : pot.entries) {
        if (wanted.id.empty() || wanted.obsolete) continue;
        auto it = found.find(wanted.key());
        if (it == found.end()) {
            problems.push_back(name + ": " + shown(wanted) + " is missing (run scripts/update-po)");
            continue;
        }
        const Entry& e = *it->second;
        if (e.fuzzy()) problems.push_back(at(e) + shown(e) + " is fuzzy: check the translation and drop the flag");
        // A text without a plural needs one translation, one with a plural needs as many as the
        // language has forms. The minimum of 1 keeps the check going when the header gave no
        // count.
        const std::size_t needed = wanted.plural.empty() ? 1 : static_cast<std::size_t>(std::max(forms, 1));
        if (!wanted.plural.empty() && e.plural != wanted.plural)
            problems.push_back(at(e) + shown(e) + " has another plural than the sources");
        bool complete = e.translations.size() >= needed;
        for (std::size_t i = 0; i < e.translations.size() && i < needed; ++i) complete = complete && !e.translations[i].empty();
        if (!complete) {
            problems.push_back(at(e) + shown(e) + " is not translated" + (needed > 1 ? " in all its plural forms" : ""));
            // Going on to the next text here is what makes indexing translations up to needed
            // valid below.
            continue;
        }
        // Each form keeps the placeholders of the English text it stands for; a form of a plural may
        // leave out the number where the language says "one" or "two" in words, but adds none.
        const std::vector<std::string> singular = placeholders(wanted.id);
        const std::vector<std::string> plural = placeholders(wanted.plural.empty() ? wanted.id : wanted.plural);
        for (std::size_t i = 0; i < needed; ++i) {
            const std::vector<std::string> got = placeholders(e.translations[i]);
            // Form 0 is measured against the msgid, the later forms against the plural.
            const std::vector<std::string>& english = (i == 0 || wanted.plural.empty()) ? singular : plural;
            bool same = got == english;
            if (!same && !wanted.plural.empty()) {
                // The looser rule for plurals: no name that both English texts lack, and at most
                // one distinct name left out. With {n} and {name} allowed, a form with only {name}
                // passes (1 + 1 >= 2), while one with neither fails (0 + 1 < 2).
                std::set<std::string> allowed(plural.begin(), plural.end());
                allowed.insert(singular.begin(), singular.end());
                same = std::all_of(got.begin(), got.end(), [&](const std::string& n) { return allowed.count(n) > 0; }) &&
                       std::set<std::string>(got.begin(), got.end()).size() + 1 >= allowed.size();
            }
            if (!same)
                problems.push_back(at(e) + shown(e) + ": the translation has " + joined(got) + " where the English has " +
                                   joined(english));
        }
    }
    return problems;
}

// [SECTION] the pseudo-language

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

std::string pseudo(std::string_view text) {
    // gettext keeps a text's leading and trailing line breaks: they stay outside the brackets.
    std::size_t lead = 0, trail = 0;
    while (lead < text.size() && text[lead] == '\n') ++lead;
    while (trail < text.size() - lead && text[text.size() - 1 - trail] == '\n') ++trail;
    // Recurses once at most, since the inner text no longer starts or ends with a line break.
    // "\nHi\n" becomes "\n[Hí ~]\n".
    if (lead || trail)
        return std::string(lead, '\n') + pseudo(text.substr(lead, text.size() - lead - trail)) + std::string(trail, '\n');
    // Letters with a mark above, so that a text pieced together from English words shows too.
    static const std::map<char, const char*> marked = {
        {'a', "á"}, {'e', "é"}, {'i', "í"}, {'o', "ó"}, {'u', "ú"}, {'y', "ý"}, {'n', "ñ"}, {'c', "ç"},
        {'A', "Á"}, {'E', "É"}, {'I', "Í"}, {'O', "Ó"}, {'U', "Ú"}, {'Y', "Ý"}, {'N', "Ñ"}, {'C', "Ç"},
    };
    std::string body;
    std::size_t letters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
        // skipped.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++letters;
        if (c == '{') {
            std::size_t close = text.find('}', i);
            if (close != std::string_view::npos) {
                // Copied unmarked, because a changed name would no longer match its placeholder.
                // The length counts in full: for "{name}" the brace added 1 above and close - i
                // adds 5. A brace that is never closed is treated as plain text.
                body.append(text.substr(i, close - i + 1));
                letters += close - i;
                i = close;
                continue;
            }
        }
        auto m = marked.find(c);
        if (m != marked.end())
            body += m->second;
        else
            body += c;
    }
    // A third longer: filler after the text, on its last line.
    std::string filler(std::max<std::size_t>(1, (letters + 2) / 3), '~');
    // "Hello" has 5 letters, so the filler is (5 + 2) / 3 = 2 long and the result is "[Hélló ~~]".
    // Even an empty text gets one "~".
    return "[" + body + " " + filler + "]";
}

std::string pseudo_catalog(const File& pot) {
    std::string out =
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Project-Id-Version: ludo-zorvane\\n\"\n"
        "\"PO-Revision-Date: 2026-12-25 12:00+0000\\n\"\n"
        "\"Last-Translator: the build\\n\"\n"
        "\"Language-Team: none\\n\"\n"
        "\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n"
        "\"Language: pseudo\\n\"\n"
        "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n";
    for (const Entry& e : pot.entries) {
        // The template's header is skipped because the one above takes its place.
        if (e.id.empty() || e.obsolete) continue;
        out += "\n";
        if (e.has_context) out += "msgctxt " + quote(e.context) + "\n";
        out += "msgid " + quote(e.id) + "\n";
        if (e.plural.empty()) {
            out += "msgstr " + quote(pseudo(e.id)) + "\n";
        } else {
            out += "msgid_plural " + quote(e.plural) + "\n";
            // The header declares two forms with form 0 for n = 1, so the msgid fills form 0 and
            // the plural form 1.
            out += "msgstr[0] " + quote(pseudo(e.id)) + "\n";
            out += "msgstr[1] " + quote(pseudo(e.plural)) + "\n";
        }
    }
    return out;
}

}  // namespace po
