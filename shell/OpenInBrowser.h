#pragma once
// OpenInBrowser: opens a web address in the player's browser and says on screen, in the
// Text on its own object, how that went: the address while the browser starts (so that
// a player whose browser never shows has it to type), and, once no browser could be
// opened, that and the address, with the mistake sound. The text is cleared by Clear()
// (a dialog opened again starts without the last visit's news).

#include <memory>
#include <string>

#include "engine/Component.h"

namespace hb {

namespace Platform {
struct UrlLaunch;
}

class OpenInBrowser : public Component {
public:
    /// Hands `url` to the browser and says so.
    void Open(const std::string& url);
    void Clear();
    void Update() override;

    static std::string OpeningText(const std::string& url);
    static std::string FailedText(const std::string& url);

private:
    void Say(const std::string& text);
    void SayFailed();

    std::shared_ptr<const Platform::UrlLaunch> launch_;
    std::string url_;
};

}  // namespace hb
