#include "tests/support/virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "kit/ui/containers/web_view.h"

extern char** environ;

namespace testing_support {

namespace {

pid_t server = -1;

void stopServer() {
    if (server <= 0) return;
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    server = -1;
}

// Xvfb picks a free display number and writes it to the descriptor it is given.
std::string startServer(std::string& error) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = "no pipe";
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets the writing end as descriptor 3, without close-on-exec.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        error = "Xvfb is missing (scripts/install-deps.sh installs it)";
        return {};
    }
    server = pid;
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        stopServer();
        error = "Xvfb did not start";
        return {};
    }
    std::atexit(stopServer);
    return ":" + number;
}

}  // namespace

bool useVirtualDisplay(std::string* error) {
    static std::string reason;
    static const std::string display = startServer(reason);
    if (display.empty()) {
        if (error) *error = reason;
        return false;
    }
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    // The engine's GPU renderer probes the driver through the same EGL display as the map's and
    // terminates it after, which leaves every later map without GL.
    setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
    kit::WebView::setEngineEnabled(true);
    return true;
}

}  // namespace testing_support
