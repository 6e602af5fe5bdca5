#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/PlatformServices.h"

extern char** environ;

namespace hb::Platform {

void StartBrowser(const std::string& address, const std::shared_ptr<UrlLaunch>& launch) {
    // Started directly (no shell): the address is exactly one argument.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("OpenUrl: cannot start xdg-open: " + std::string(std::strerror(rc)));
        launch->state = UrlOpening::Failed;
        return;
    }
    // Reaped in the background so no zombie is left; its exit says whether a browser took it.
    std::thread([pid, launch] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Nothing is logged here: this thread may outlive the game's log at exit.
        launch->state =
            WIFEXITED(status) && WEXITSTATUS(status) == 0 ? UrlOpening::Opened : UrlOpening::Failed;
    }).detach();
}

std::string PageOrigin() {
    return {};
}

void WantTextEntry(bool) {}

bool CanStartPrograms() {
    return true;
}

bool StartThisProgram(const std::vector<std::string>& args) {
    std::string self = "/proc/self/exe";
    std::vector<std::string> words{self};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Error("StartThisProgram: " + std::string(std::strerror(rc)));
        return false;
    }
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace hb::Platform
