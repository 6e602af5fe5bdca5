/*
 * Hands an address to the platform's launcher and keeps the launch record it returns. Update polls
 * that record until it reads Failed or Opened, and either result drops it, so a launch is settled
 * once. The address is kept apart in url_, because a failure may be noticed long after Open has
 * returned.
 */
#include "shell/OpenInBrowser.h"

#include "engine/Object.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "shell/InterfaceTexts.h"
#include "shell/Palette.h"
#include "shell/SoundManager.h"
#include "shell/TextKeys.h"

namespace hb {

namespace {

std::string WithAddress(std::string_view key, const std::string& url) {
    return InterfaceTexts::Fill(InterfaceTexts::Say(key), "{url}", url);
}

}  // namespace

std::string OpenInBrowser::OpeningText(const std::string& url) {
    return WithAddress(texts::kLinkOpening, url);
}

std::string OpenInBrowser::FailedText(const std::string& url) {
    return WithAddress(texts::kLinkFailed, url);
}

void OpenInBrowser::Open(const std::string& url) {
    url_ = url;
    launch_ = Platform::LaunchUrl(url);
    if (launch_->state == Platform::UrlOpening::Failed) {
        SayFailed();
        return;
    }
    Say(OpeningText(url));
}

void OpenInBrowser::Clear() {
    launch_.reset();
    if (Text* text = GetObject().GetComponent<Text>()) text->text.clear();
}

void OpenInBrowser::Update() {
    // The launcher answers from its own thread, a moment (or a browser's lifetime) later.
    if (launch_ && launch_->state == Platform::UrlOpening::Failed) SayFailed();
    // SayFailed has reset launch_ when the line above ran it, so the pointer is tested again
    // before its state is read.
    if (launch_ && launch_->state == Platform::UrlOpening::Opened) launch_.reset();
}

void OpenInBrowser::Say(const std::string& said) {
    if (Text* text = GetObject().GetComponent<Text>()) {
        text->text = said;
        text->color = palette::kLabel;
    }
}

void OpenInBrowser::SayFailed() {
    launch_.reset();
    Log::Error("OpenInBrowser: no browser could open " + url_);
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayMistake();
    Say(FailedText(url_));
    // Say paints the text in the label colour, so the red has to be set after it.
    if (Text* text = GetObject().GetComponent<Text>()) text->color = palette::kRed;
}

}  // namespace hb
