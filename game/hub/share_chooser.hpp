#pragma once
// The "Share Via" chooser of the desktop: a panel that offers the shared text to the clipboard or
// to a new e-mail (a mailto: link opened by the system; without a mail program the message goes to
// the clipboard instead). Its title shows in capitals, as every panel title does.

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/i18n.hpp"
#include "engine/core/members.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class ShareChooser : public engine::Behaviour {
public:
    engine::GameObject* Panel = nullptr;  // shown while the chooser is open
    engine::Text* ChooserTitle = nullptr;
    engine::Text* Title = nullptr;
    engine::Text* Preview = nullptr;

    std::string subject, title, body;

    static constexpr const char* kNoMail = N_("Could not open a mail program. The message is copied to the clipboard.");

    void Open(const std::string& chooser_title, const std::string& subject, const std::string& title,
              const std::string& body);
    // The whole message: subject, then body (the subject ends its own line).
    std::string Message() const { return subject + body; }
    void CopyToClipboard();
    void EMail();
    void Close();

    void inspect(engine::Inspector& in) override;
    static const engine::Members<ShareChooser> members;
};

}  // namespace game
