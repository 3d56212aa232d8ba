// startup_probe PROGRAM [ARGUMENTS...]
//
// Starts PROGRAM on the X display of $DISPLAY and measures, from the fork to
// the first drawing into one of its top-level windows, the time and the peak
// resident memory (VmHWM) the program has reached by then; then kills it.
// Prints "<seconds> <peak kilobytes> <start>", the start read on the monotonic
// clock, against which the program's own start-up marks (ADSR555_STARTUP_TRACE)
// are placed. The program is measured from outside, as it ships: no flag of
// its own is needed.
//
// "Drawn" is the X DAMAGE extension's first report of new contents in a
// top-level window of the display; the damage is watched from the moment the
// window is created, so that no drawing can slip by before it is mapped.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kTimeoutMs = 20000;

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long peak_kilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

int ignore_x_errors(Display *, XErrorEvent *) { return 0; } // windows may vanish under us

} // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_probe PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  Display *display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "startup_probe: cannot open the display\n");
    return 2;
  }
  int damage_event = 0, damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    std::fprintf(stderr, "startup_probe: the display has no DAMAGE extension\n");
    return 2;
  }
  XSetErrorHandler(ignore_x_errors);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double start = now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }

  double drawn = 0;
  while (drawn == 0 && now() - start < kTimeoutMs / 1000.0) {
    if (XPending(display) == 0) {
      pollfd connection{ConnectionNumber(display), POLLIN, 0};
      poll(&connection, 1, 100);
      if (waitpid(child, nullptr, WNOHANG) == child) {
        std::fprintf(stderr, "startup_probe: %s ended before drawing\n", argv[1]);
        return 1;
      }
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
      XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
      XFlush(display);
    } else if (event.type == damage_event + XDamageNotify) {
      const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(display, damage.drawable, &attributes) &&
          attributes.map_state == IsViewable) {
        drawn = now();
      }
    }
  }
  const long peak = peak_kilobytes(child);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  if (drawn == 0) {
    std::fprintf(stderr, "startup_probe: %s drew nothing within %d ms\n", argv[1], kTimeoutMs);
    return 1;
  }
  std::printf("%.6f %ld %.6f\n", drawn - start, peak, start);
  return 0;
}
