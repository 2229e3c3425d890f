/*
 * Holds a message to share and passes it to the clipboard or to a mail program. Open stores the
 * three texts first and then fills the panel from them. CopyToClipboard and EMail read those
 * stored texts and close the panel when done.
 */
#include "game/hub/share_chooser.hpp"

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/clipboard.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/graphic.hpp"
#include "game/hub/links.hpp"
#include "game/common/match_entry.hpp"

namespace game {

void ShareChooser::Open(const std::string& chooser_title, const std::string& s, const std::string& t,
                        const std::string& b) {
    subject = s;
    title = t;
    body = b;
    if (ChooserTitle) {
        ChooserTitle->text = chooser_title;
        // Only the ASCII letters a to z change, so the bytes of multi-byte UTF-8 characters stay
        // intact.
        for (char& c : ChooserTitle->text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (Title) Title->text = title;
    if (Preview) Preview->text = Message();
    if (Panel) Panel->set_active(true);
}

void ShareChooser::CopyToClipboard() {
    engine().clipboard().set_text(Message());
    Toast(engine(), engine::tr("Copied to clipboard"));
    Close();
}

// Works on a copy of the subject, since Message needs the line feed that parts it from the body. A
// subject with nothing but line breaks ends up empty and is replaced by the title.
void ShareChooser::EMail() {
    // A subject is one line: the line feed that ends the shared subject stays out of it.
    std::string line = subject;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!engine().platform().open_link(links::mailto(line.empty() ? title : line, title + "\n\n" + body))) {
        engine().clipboard().set_text(Message());
        Toast(engine(), engine::tr(kNoMail));
    }
    Close();
}

void ShareChooser::Close() {
    if (Panel) Panel->set_active(false);
}

const engine::Members<ShareChooser> ShareChooser::members{
    engine::field("subject", &ShareChooser::subject),
    engine::field("title", &ShareChooser::title),
    engine::field("body", &ShareChooser::body),
    engine::op("CopyToClipboard", &ShareChooser::CopyToClipboard),
    engine::op("EMail", &ShareChooser::EMail),
    engine::op("Close", &ShareChooser::Close),
};

void ShareChooser::inspect(engine::Inspector& in) { members.inspect(*this, in); }

}  // namespace game
