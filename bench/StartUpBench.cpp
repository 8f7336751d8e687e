// Time from starting the program to its cover window drawn on screen, and its peak memory, each
// next to an empty Qt window started the same way. A window counts as drawn when its middle row
// and column of pixels are those it shows once settled, half a second after it appeared. Needs an X
// display with a window manager (tools/bench.sh provides Xvfb and openbox).
//
// Usage: StartUpBench [--pairs N] PROGRAM "WINDOW TITLE" BASELINE "BASELINE TITLE"
// judges the goals from N pairs of starts (91 unless told). With --ab, it compares two builds of
// one program instead (tools/startup-ab.sh): StartUpBench --ab [--pairs N] NEW OLD "WINDOW TITLE"
// prints the paired ratios new / old and their spread, with no goal.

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
    double secondsToMapped; // the window is on screen, perhaps not drawn yet
    double secondsToDrawn;  // it looks as it does once settled
    double peakMegabytes;
};

// A window's middle row and middle column of pixels: enough to tell a drawn window from one
// that shows whatever was on the screen before.
struct Sample {
    std::vector<uint8_t> row;
    std::vector<uint8_t> column;
    bool operator==(const Sample&) const = default;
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

bool isMapped(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    free(reply);
    return mapped;
}

// The program's window among those made and mapped since it started: the viewable one with
// that title, by either of its title properties (the legacy one and the UTF-8 one).
xcb_window_t titledWindow(xcb_connection_t* connection, const std::vector<xcb_window_t>& mapped,
                          const std::string& title, xcb_atom_t utf8Name)
{
    for (const xcb_window_t window : mapped) {
        const bool titled =
            textProperty(connection, window, XCB_ATOM_WM_NAME) == title ||
            (utf8Name != XCB_ATOM_NONE && textProperty(connection, window, utf8Name) == title);
        if (titled && isViewable(connection, window))
            return window;
    }
    return XCB_WINDOW_NONE;
}

std::vector<uint8_t> pixels(xcb_connection_t* connection, xcb_window_t window, int16_t x, int16_t y,
                            uint16_t width, uint16_t height)
{
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, width, height, ~0u),
        nullptr);
    if (!reply)
        return {};
    const uint8_t* data = xcb_get_image_data(reply);
    std::vector<uint8_t> bytes(data, data + xcb_get_image_data_length(reply));
    free(reply);
    return bytes;
}

Sample sample(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return {};
    const uint16_t width = geometry->width;
    const uint16_t height = geometry->height;
    free(geometry);
    return {pixels(connection, window, 0, int16_t(height / 2), width, 1),
            pixels(connection, window, int16_t(width / 2), 0, 1, height)};
}

// A benchmark, not a timed test: a slow machine only makes the figures larger, so each start
// may take up to a minute before it counts as failed.
constexpr auto windowTimeout = std::chrono::seconds(60);

// Starts the program and times its window's appearance: when it is mapped and, given the
// `drawn` look of a settled window, when it looks so. Without `drawn`, takes the settled look
// into `settled`. The times are negative when the window did not appear, with the reason in
// `failure`.
Run startAndMeasure(const char* program, const std::string& title, const Sample* drawn,
                    Sample* settled, std::string& failure)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot connect to the X display %s\n", std::getenv("DISPLAY"));
        std::exit(1);
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t utf8Name = atomNamed(connection, "_NET_WM_NAME");
    // Told of every window made on the screen from now on, and then of its mapping, rather than
    // asking about every window again and again: the X server's time goes to the program.
    const uint32_t substructure = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &substructure);
    xcb_flush(connection);
    std::vector<xcb_window_t> mapped;

    const Clock::time_point start = Clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    pid_t child = 0;
    char* arguments[] = {const_cast<char*>(program), nullptr};
    if (posix_spawn(&child, program, nullptr, nullptr, arguments, environ) != 0) {
        std::perror(program);
        std::exit(1);
    }
    Run run{-1, -1, 0};
    xcb_window_t window = XCB_WINDOW_NONE;
    int status = 0;
    rusage usage{};
    bool ended = false;
    while (Clock::now() - start < windowTimeout) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const uint8_t type = event->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                const xcb_window_t made =
                    reinterpret_cast<xcb_create_notify_event_t*>(event)->window;
                const uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(connection, made, XCB_CW_EVENT_MASK, &structure);
                if (isMapped(connection, made)) // mapped before it was watched
                    mapped.push_back(made);
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (map->event == map->window)
                    mapped.push_back(map->window);
            }
            free(event);
        }
        if (window == XCB_WINDOW_NONE) {
            window = titledWindow(connection, mapped, title, utf8Name);
            if (window != XCB_WINDOW_NONE)
                run.secondsToMapped = elapsed();
        }
        if (window != XCB_WINDOW_NONE && (!drawn || sample(connection, window) == *drawn)) {
            run.secondsToDrawn = elapsed();
            break;
        }
        if (wait4(child, &status, WNOHANG, &usage) == child) {
            ended = true;
            failure = "it ended (status " + std::to_string(status) + ") before its window " +
                      (window == XCB_WINDOW_NONE ? "appeared" : "was drawn");
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (run.secondsToDrawn < 0 && !ended) {
        failure = window == XCB_WINDOW_NONE
                      ? "no window titled \"" + title + "\" appeared within a minute"
                      : "its window did not come to look as it does once settled within a minute";
    }
    if (!ended) {
        // Let it settle (pictures decoded, first paint done) before reading its peak memory.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (settled && window != XCB_WINDOW_NONE) {
            *settled = sample(connection, window);
            // Without pixels to compare, every later start would count as drawn when mapped.
            if (settled->row.empty() || settled->column.empty()) {
                failure = "the pixels of its window could not be read";
                run.secondsToDrawn = -1;
            }
        }
        kill(child, SIGTERM);
        wait4(child, &status, 0, &usage);
    }
    xcb_disconnect(connection);
    run.peakMegabytes = double(usage.ru_maxrss) / 1024;
    return run;
}

// Up to three starts, so that one start lost to a busy machine does not end the benchmark.
Run measure(const char* program, const std::string& title, const Sample* drawn, Sample* settled)
{
    std::string failure;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const Run run = startAndMeasure(program, title, drawn, settled, failure);
        if (run.secondsToDrawn >= 0)
            return run;
        std::fprintf(stderr, "%s: %s (start %d of 3)\n", program, failure.c_str(), attempt);
    }
    std::fprintf(stderr, "Stopping: %s showed no drawn window in three starts.\n", program);
    std::exit(1);
}

struct Comparison {
    std::vector<Run> program;
    std::vector<Run> baseline;

    bench::Spread spread(double Run::*figure, bool ofProgram) const
    {
        std::vector<double> values;
        for (const Run& run : ofProgram ? program : baseline)
            values.push_back(run.*figure);
        return bench::spreadOf(std::move(values));
    }
    bench::Pairs pairs(double Run::*figure) const
    {
        bench::Pairs pairs;
        for (size_t i = 0; i < program.size(); ++i) {
            pairs.program.push_back(program[i].*figure);
            pairs.peer.push_back(baseline[i].*figure);
        }
        return pairs;
    }
};

// Starts the two programs in pairs, one right after the other, the one that goes first
// alternating (bench::pairedRuns), so that each pair sees the same machine conditions. A first
// start of each, not counted, warms the file cache and takes the look of its settled window.
Comparison compare(const char* program, const std::string& title, const char* baseline,
                   const std::string& baselineTitle, int pairs)
{
    Sample programLook;
    Sample baselineLook;
    measure(program, title, nullptr, &programLook);
    measure(baseline, baselineTitle, nullptr, &baselineLook);
    // Each start's figures are kept whole; the seconds pairedRuns keeps are not needed.
    Comparison comparison;
    bench::pairedRuns(
        pairs,
        [&] {
            comparison.program.push_back(measure(program, title, &programLook, nullptr));
            return 0.0;
        },
        [&] {
            comparison.baseline.push_back(measure(baseline, baselineTitle, &baselineLook, nullptr));
            return 0.0;
        });
    return comparison;
}

void printMedians(const char* what, const Comparison& comparison, double Run::*figure,
                  const char* programName, const char* baselineName)
{
    std::printf("%s: %s %.0f ms, %s %.0f ms (medians)\n", what, programName,
                comparison.spread(figure, true).median * 1000, baselineName,
                comparison.spread(figure, false).median * 1000);
}

int usage(const char* self)
{
    std::fprintf(stderr,
                 "usage: %s [--pairs N] PROGRAM TITLE BASELINE BASELINE_TITLE\n"
                 "       %s --ab [--pairs N] NEW_PROGRAM OLD_PROGRAM TITLE\n"
                 "(with DISPLAY set)\n",
                 self, self);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    bool ab = false;
    int pairs = 91;
    while (!arguments.empty() && arguments.front().starts_with("--")) {
        if (arguments.front() == "--ab") {
            ab = true;
            arguments.erase(arguments.begin());
        } else if (arguments.front() == "--pairs" && arguments.size() > 1) {
            pairs = std::atoi(arguments[1].c_str());
            arguments.erase(arguments.begin(), arguments.begin() + 2);
        } else {
            return usage(argv[0]);
        }
    }
    if (!std::getenv("DISPLAY") || pairs < 1 || arguments.size() != (ab ? 3 : 4))
        return usage(argv[0]);
    if (ab) {
        // Two builds of the same program: no goal, the paired ratio new over old and its spread.
        const Comparison comparison =
            compare(arguments[0].c_str(), arguments[2], arguments[1].c_str(), arguments[2], pairs);
        for (const auto& [what, figure] : {std::pair{"window mapped", &Run::secondsToMapped},
                                           std::pair{"window drawn", &Run::secondsToDrawn}}) {
            printMedians(what, comparison, figure, "new", "old");
            const bench::Spread ratios = comparison.pairs(figure).ratios();
            std::printf("%s, new / old: median paired ratio %.3f (95 %% interval %s of %d pairs)\n",
                        what, ratios.median, bench::interval(ratios, 3).c_str(), ratios.count);
        }
        const double memoryRatio = comparison.spread(&Run::peakMegabytes, true).median /
                                   comparison.spread(&Run::peakMegabytes, false).median;
        std::printf("peak memory, new / old: %.2f (medians)\n", memoryRatio);
        return 0;
    }

    const Comparison comparison =
        compare(arguments[0].c_str(), arguments[1], arguments[2].c_str(), arguments[3], pairs);
    // What the user waits for is the window drawn: a window only mapped shows whatever was on
    // the screen before. The mapping is shown too; Qt sets up its screen-reader link between
    // the two for a window with no controls, and before mapping for a window with controls.
    printMedians("window mapped", comparison, &Run::secondsToMapped, "the cover",
                 "the empty Qt window");
    printMedians("window drawn", comparison, &Run::secondsToDrawn, "the cover",
                 "the empty Qt window");
    bench::printGoal("start-up to the cover drawn on screen / an empty Qt window, paired ratio",
                     comparison.pairs(&Run::secondsToDrawn).ratios(), bench::atMost(1.2));
    const double programMemory = comparison.spread(&Run::peakMegabytes, true).median;
    const double baselineMemory = comparison.spread(&Run::peakMegabytes, false).median;
    const double memoryRatio = programMemory / baselineMemory;
    std::printf("peak memory: %.1f MiB; empty Qt window: %.1f MiB; ratio %.2f (goal <= 1.3): %s\n",
                programMemory, baselineMemory, memoryRatio, goalVerdict(memoryRatio <= 1.3));
    return 0;
}
