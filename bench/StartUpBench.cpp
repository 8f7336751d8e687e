// Time from starting the program to its cover window on screen, and its peak memory, each next
// to an empty Qt window started the same way. Needs an X display with a window manager
// (tools/bench.sh provides Xvfb and openbox).
//
// Usage: StartUpBench PROGRAM "WINDOW TITLE" BASELINE "BASELINE TITLE"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    double secondsToWindow;
    long peakKilobytes;
};

std::string windowName(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                               nullptr);
    if (!reply)
        return {};
    std::string name(static_cast<const char*>(xcb_get_property_value(reply)),
                     size_t(xcb_get_property_value_length(reply)));
    free(reply);
    return name;
}

bool isViewable(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    free(reply);
    return viewable;
}

// Looks two levels down from the root, so that windows a window manager has framed are found.
bool windowOnScreen(xcb_connection_t* connection, xcb_window_t parent, const std::string& title,
                    int depth)
{
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr);
    if (!tree)
        return false;
    bool found = false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        found =
            (windowName(connection, children[i]) == title && isViewable(connection, children[i])) ||
            (depth > 0 && windowOnScreen(connection, children[i], title, depth - 1));
    }
    free(tree);
    return found;
}

Run startAndMeasure(const char* program, const std::string& title)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    char* arguments[] = {const_cast<char*>(program), nullptr};
    if (posix_spawn(&child, program, nullptr, nullptr, arguments, environ) != 0) {
        std::perror(program);
        std::exit(1);
    }
    double seconds = -1;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        if (windowOnScreen(connection, root, title, 2)) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Let it settle (pictures decoded, first paint done) before reading its peak memory.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    xcb_disconnect(connection);
    return {seconds, usage.ru_maxrss};
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Comparison {
    Run program;
    Run baseline;
};

// Alternates the two programs so that both see the same machine conditions.
Comparison compare(const char* program, const std::string& title, const char* baseline,
                   const std::string& baselineTitle, int runs)
{
    std::vector<double> times[2];
    std::vector<double> memory[2];
    for (int i = 0; i < runs; ++i) {
        for (int which = 0; which < 2; ++which) {
            const char* path = which == 0 ? program : baseline;
            const std::string& name = which == 0 ? title : baselineTitle;
            const Run run = startAndMeasure(path, name);
            if (run.secondsToWindow < 0) {
                std::fprintf(stderr, "%s: no window titled \"%s\" appeared\n", path, name.c_str());
                std::exit(1);
            }
            times[which].push_back(run.secondsToWindow);
            memory[which].push_back(double(run.peakKilobytes));
        }
    }
    return {{medianOf(times[0]), long(medianOf(memory[0]))},
            {medianOf(times[1]), long(medianOf(memory[1]))}};
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 5 || !std::getenv("DISPLAY")) {
        std::fprintf(stderr, "usage: %s PROGRAM TITLE BASELINE BASELINE_TITLE (with DISPLAY set)\n",
                     argv[0]);
        return 2;
    }
    compare(argv[1], argv[2], argv[3], argv[4], 1); // warm the file cache
    const auto [program, baseline] = compare(argv[1], argv[2], argv[3], argv[4], 15);
    std::printf("start-up to the cover on screen: %.0f ms; empty Qt window: %.0f ms; ratio %.2f "
                "(goal <= 1.2)\n",
                program.secondsToWindow * 1000, baseline.secondsToWindow * 1000,
                program.secondsToWindow / baseline.secondsToWindow);
    std::printf("peak memory: %.1f MiB; empty Qt window: %.1f MiB; ratio %.2f (goal <= 1.3)\n",
                program.peakKilobytes / 1024.0, baseline.peakKilobytes / 1024.0,
                double(program.peakKilobytes) / double(baseline.peakKilobytes));
    return 0;
}
