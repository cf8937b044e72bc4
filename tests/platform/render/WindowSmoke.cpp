// The window's smoke test: starts the game under Xvfb, lets it boot for a few
// seconds (the boot bar fills and the main menu comes up), saves a
// screenshot and checks the picture shows something.
//
//   dogsim_window_smoke DOGSIM OUT.png SECONDS
// Exit 0 pass, 1 fail, 77 skipped (no xvfb-run on this machine).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Png.h"

// Runs the game as a child process and turns the outcome into an exit code. The steps depend on
// each other: find xvfb-run, delete any old picture, run the game to its end, then read the new
// picture and check its size and content. The first step that fails ends the test with its own
// message.
extern char** environ;

namespace {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    // Walks the colon-separated list. A last entry has no colon, so its end is capped at the
    // string's length; an empty PATH gives one empty entry, which is skipped.
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = std::min(dirs.find(':', start), dirs.size());
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

int Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    // These pointers lead into args, which has to stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // Death by a signal is reported the way shells do, so signal 11 gives 139. A child that could
    // not be started or waited for gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: dogsim_window_smoke DOGSIM OUT.png SECONDS\n");
        return 1;
    }
    const std::string dogsim = argv[1], out = argv[2], seconds = argv[3];
    if (!OnPath("xvfb-run")) {
        std::printf(
            "skipped: xvfb-run is not installed (Debian package xvfb; scripts/setup installs "
            "it)\n");
        return 77;
    }
    std::error_code ec;
    // A picture left by an earlier run could otherwise pass for this one. The error code keeps a
    // missing file from throwing.
    std::filesystem::remove(out, ec);
    // -a lets xvfb-run pick a free display number, so runs side by side do not collide. The
    // virtual screen has the size checked below.
    int code = Run({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", dogsim, "--screenshot", out,
                    "--after", seconds});
    if (code != 0) {
        std::fprintf(stderr, "fail: dogsim --screenshot under xvfb-run exited with %d\n", code);
        return 1;
    }
    dog::RgbaImage image;
    if (!dog::ReadPng(out, image)) {
        std::fprintf(stderr, "fail: %s is missing or not a PNG\n", out.c_str());
        return 1;
    }
    if (image.width != 1280 || image.height != 720) {
        std::fprintf(stderr, "fail: the screenshot is %dx%d, not the window's 1280x720\n",
                     image.width, image.height);
        return 1;
    }
    if (dog::LooksBlank(image)) {
        std::fprintf(stderr, "fail: the screenshot %s is one flat colour: nothing was drawn\n",
                     out.c_str());
        return 1;
    }
    std::printf("pass: %s shows a picture (%dx%d)\n", out.c_str(), image.width, image.height);
    return 0;
}
