// Time from starting the program to its cover window on screen, and its peak memory, each next
// to an empty Qt window started the same way. Needs an X display with a window manager
// (tools/bench.sh provides Xvfb and openbox).
//
// Usage: StartUpBench PROGRAM "WINDOW TITLE" BASELINE "BASELINE TITLE"

#include "Goal.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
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

std::string textProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr);
    if (!reply)
        return {};
    std::string text(static_cast<const char*>(xcb_get_property_value(reply)),
                     size_t(xcb_get_property_value_length(reply)));
    free(reply);
    return text;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

bool isViewable(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    free(reply);
    return viewable;
}

// Searches the whole window tree, so that a window is found however a window manager has
// framed it, by either of its title properties (the legacy one and the UTF-8 one).
bool windowOnScreen(xcb_connection_t* connection, xcb_window_t parent, const std::string& title,
                    xcb_atom_t utf8Name, int depth)
{
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr);
    if (!tree)
        return false;
    bool found = false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        const bool titled =
            textProperty(connection, children[i], XCB_ATOM_WM_NAME) == title ||
            (utf8Name != XCB_ATOM_NONE && textProperty(connection, children[i], utf8Name) == title);
        found = (titled && isViewable(connection, children[i])) ||
                (depth > 0 && windowOnScreen(connection, children[i], title, utf8Name, depth - 1));
    }
    free(tree);
    return found;
}

// A benchmark, not a timed test: a slow machine only makes the figures larger, so each start
// may take up to a minute before it counts as failed.
constexpr auto windowTimeout = std::chrono::seconds(60);

// Starts the program and times its window's appearance; seconds is negative when no window
// appeared, with the reason in `failure`.
Run startAndMeasure(const char* program, const std::string& title, std::string& failure)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot connect to the X display %s\n", std::getenv("DISPLAY"));
        std::exit(1);
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t utf8Name = atomNamed(connection, "_NET_WM_NAME");

    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    char* arguments[] = {const_cast<char*>(program), nullptr};
    if (posix_spawn(&child, program, nullptr, nullptr, arguments, environ) != 0) {
        std::perror(program);
        std::exit(1);
    }
    double seconds = -1;
    int status = 0;
    rusage usage{};
    bool ended = false;
    while (Clock::now() - start < windowTimeout) {
        if (windowOnScreen(connection, root, title, utf8Name, 4)) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        if (wait4(child, &status, WNOHANG, &usage) == child) {
            ended = true;
            failure = "it ended (status " + std::to_string(status) + ") before its window appeared";
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (seconds < 0 && !ended)
        failure = "no window titled \"" + title + "\" appeared within a minute";
    if (!ended) {
        // Let it settle (pictures decoded, first paint done) before reading its peak memory.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(child, SIGTERM);
        wait4(child, &status, 0, &usage);
    }
    xcb_disconnect(connection);
    return {seconds, usage.ru_maxrss};
}

// Up to three starts, so that one start lost to a busy machine does not end the benchmark.
Run measure(const char* program, const std::string& title)
{
    std::string failure;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const Run run = startAndMeasure(program, title, failure);
        if (run.secondsToWindow >= 0)
            return run;
        std::fprintf(stderr, "%s: %s (start %d of 3)\n", program, failure.c_str(), attempt);
    }
    std::fprintf(stderr, "Stopping: %s showed no window in three starts.\n", program);
    std::exit(1);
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
            const Run run = measure(path, name);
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
    const double timeRatio = program.secondsToWindow / baseline.secondsToWindow;
    std::printf("start-up to the cover on screen: %.0f ms; empty Qt window: %.0f ms; ratio %.2f "
                "(goal <= 1.1): %s\n",
                program.secondsToWindow * 1000, baseline.secondsToWindow * 1000, timeRatio,
                goalVerdict(timeRatio <= 1.1));
    const double memoryRatio = double(program.peakKilobytes) / double(baseline.peakKilobytes);
    std::printf("peak memory: %.1f MiB; empty Qt window: %.1f MiB; ratio %.2f (goal <= 1.3): %s\n",
                program.peakKilobytes / 1024.0, baseline.peakKilobytes / 1024.0, memoryRatio,
                goalVerdict(memoryRatio <= 1.3));
    return 0;
}
