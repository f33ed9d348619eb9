// Starts a program on the X display, waits until it maps its first top-level
// window, then ends it. Prints the time from before the start to the map in
// milliseconds and the peak resident memory of the program in KiB.
// Usage: startup_probe PROGRAM [ARGS...]
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

int main(int argc, char *argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  Display *display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "startup_probe: no X display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  if (pid < 0)
    return 2;

  bool mapped = false;
  const auto deadline = start + std::chrono::seconds(30);
  while (!mapped && std::chrono::steady_clock::now() < deadline) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect)
        mapped = true;
    }
    if (!mapped) {
      int status;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        std::fprintf(stderr, "startup_probe: the program ended before it showed a window\n");
        return 1;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  const auto shown = std::chrono::steady_clock::now();
  // Let the first paint finish before the peak memory is taken.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, SIGTERM);
  int status;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  XCloseDisplay(display);
  if (!mapped) {
    std::fprintf(stderr, "startup_probe: no window within 30 s\n");
    return 1;
  }
  std::printf("%.2f %ld\n", std::chrono::duration<double, std::milli>(shown - start).count(),
              usage.ru_maxrss);
  return 0;
}
