// Starts programs alternately on the X display and measures, for each start, the time from the
// fork to the map of the program's first top-level window. Prints the median of each program and
// the ratio of each to the first.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Takes the times by value so sorting leaves the caller's vector unchanged; an even count averages
// the two middle values, e.g. {1, 2, 3, 9} gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Waits for a top-level window to be mapped; false after the timeout.
bool WaitForMap(xcb_connection_t* connection, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      // Masking with 0x7F clears the bit marking events sent by another client, so those maps
      // match too; override-redirect maps such as menus and tooltips are not taken as the
      // program's window.
      const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                          !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
      std::free(event);
      if (mapped) return true;
    }
    // Rounded down to whole milliseconds, so under one millisecond left counts as the deadline
    // reached.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    // Sleeps until the connection has data or the time left runs out; the loop then reads events
    // again and checks the deadline.
    poll(&fd, 1, static_cast<int>(left.count()));
  }
}

// Drops events left over from the previous start, so a late map from that program is not counted
// for the next one.
void Drain(xcb_connection_t* connection) {
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) std::free(event);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 9;
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) {
      // A value that is not a number gives 0, which the check below rejects.
      rounds = std::atoi(argv[++i]);
    } else {
      programs.push_back(arg);
    }
  }
  // A baseline and at least one program to compare with it are needed.
  if (programs.size() < 2 || rounds < 1) {
    std::fprintf(stderr, "usage: window_timer [--rounds N] BASELINE PROGRAM...\n");
    return 2;
  }
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "window_timer: no X display\n");
    return 1;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  // Substructure notification on the root reports the maps of its children, which are the
  // top-level windows.
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, screens.data->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);

  std::vector<std::vector<double>> times(programs.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t p = 0; p < programs.size(); ++p) {
      Drain(connection);
      const auto start = Clock::now();
      const pid_t pid = fork();
      // The child runs the program with no arguments and its output silenced; if exec fails,
      // _exit(127) ends it, no window maps and the start fails at the timeout.
      if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(programs[p].c_str(), programs[p].c_str(), static_cast<char*>(nullptr));
        _exit(127);
      }
      const bool mapped = WaitForMap(connection, std::chrono::seconds(20));
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      if (!mapped) {
        std::fprintf(stderr, "window_timer: %s showed no window\n", programs[p].c_str());
        return 1;
      }
      times[p].push_back(ms);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the server settle
    }
  }
  // Programs alternate within each round, so a change in machine load falls on all of them alike;
  // each median is then divided by the first program's.
  const double baseline = Median(times[0]);
  for (std::size_t p = 0; p < programs.size(); ++p) {
    const auto [low, high] = std::minmax_element(times[p].begin(), times[p].end());
    std::printf("%-50s median %7.1f ms  (min %7.1f, max %7.1f, %d starts)  x%.2f\n", programs[p].c_str(),
                Median(times[p]), *low, *high, rounds, Median(times[p]) / baseline);
  }
  xcb_disconnect(connection);
  return 0;
}
