#!/usr/bin/python3
"""Uses the program by keyboard alone, as a blind user does, and checks what Orca says.

Run by orca-run.sh inside a private X server and D-Bus session. Starts a window manager, a
speech server with the dummy voice, Orca with a fresh preferences folder and its debug log,
then the program with Qt's accessibility bridge on. Each step presses keys and waits until Orca
has said what the user must hear next; then everything Orca said, its echo of the keys left
out, must be exactly the expected speech, in order: every window a frame with its caption, the
cover's picture by its description, each box by its label the first time Tab reaches it and
every time after, each new grade once right after Compute Grade, and no grade after Clear.
Prints what Orca said at each step; exits 1 on the first failure.
"""
import os
import re
import signal
import subprocess
import sys
import time

from gi.repository import Gio, GLib

# Everything Orca must say, its echo of the keys left out, from its start to the last step.
EXPECTED_SPEECH = [
    "Screen reader on.",
    # The cover, then the menu.
    "Quenmoor Course Vantelle frame.",
    "Grey mountain peaks with snow above a green pasture, under a blue sky image.",
    "Quenmoor Vantelle Home Page frame.",
    "Enter Grades push button.",
    # Return on Enter Grades: the grade entry window.
    "Quenmoor Course Vantelle frame.",
    "Student Name text.",
    # The name and the scores typed, Tab after each.
    "Exam scores panel.",
    "Exam 1 text.",
    "Exam 2 text.",
    "Exam 3 text.",
    "Compute Grade push button.",
    "notification Grade A.",
    # Return on Compute Grade again: the same grade is news again.
    "notification Grade A.",
    # Tab, Return on Clear, then Tab through the emptied boxes.
    "Clear push button.",
    "Student Name text.",
    "Exam scores panel.",
    "Exam 1 text.",
    "Exam 2 text.",
    "Exam 3 text.",
    "Compute Grade push button.",
    "notification Grade E.",
]
PATIENCE_SECONDS = 30  # how long to wait for something to be said; never a timing check
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'")

work = os.environ["ORCA_TEST_FOLDER"]
log_path = os.path.join(work, "orca-debug.log")
started = []  # (name, process), stopped in reverse order


def fail(message):
    print("FAILED:", message)
    print("Orca said, its echo of the keys left out:")
    for text in spoken_words():
        print("   ", repr(text))
    sys.exit(1)


def start(name, arguments, **options):
    process = subprocess.Popen(arguments, **options)
    started.append((name, process))
    return process


def stop_all():
    for name, process in reversed(started):
        if process.poll() is None:
            # Orca finishes its log on SIGINT; the others end on SIGTERM.
            process.send_signal(signal.SIGINT if name == "Orca" else signal.SIGTERM)
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class OrcaLog:
    """Orca's debug log, read as it grows: what it said, and whether it has worked off every
    event it queued."""

    def __init__(self):
        self.file = None
        self.pending = ""
        self.said = []
        self.queued = 0
        self.handled = 0
        self.busy = False

    def read(self):
        if self.file is None:
            if not os.path.exists(log_path):
                return
            self.file = open(log_path, encoding="utf-8", errors="replace")
        self.pending += self.file.read()
        *lines, self.pending = self.pending.split("\n")
        for line in lines:
            match = SPOKEN.search(line)
            if match:
                # The line goes on with the voice: "'text'{…}", "'text' {…}", "'text' voice=…".
                self.said.append(re.sub(r"'( voice=\w+)?\s*(ACSS|\{).*$", "", match.group(1)))
            elif "EVENT MANAGER: Queueing " in line:
                self.queued += 1
            elif "EVENT MANAGER: Dequeued " in line:
                self.handled += 1
                self.busy = True
            elif line.startswith("TOTAL PROCESSING TIME") or "TOTAL PROCESSING TIME:" in line:
                self.busy = False

    def idle(self):
        return self.queued == self.handled and not self.busy


orca_log = OrcaLog()


def speech():
    """Everything Orca has said so far, in order."""
    orca_log.read()
    return list(orca_log.said)


def orca_idle():
    orca_log.read()
    return orca_log.idle()


def is_key_echo(text):
    # Orca echoes each key by its name followed by a blank: "tab ", "A ", "left shift ".
    return text.endswith(" ")


def spoken_words():
    return [text for text in speech() if not is_key_echo(text)]


def wait_until(condition, what):
    end = time.monotonic() + PATIENCE_SECONDS
    while time.monotonic() < end:
        for name, process in started:
            if process.poll() is not None:
                fail("%s ended with status %d" % (name, process.returncode))
        if condition():
            return
        time.sleep(0.05)
    fail("%s: not within %d seconds" % (what, PATIENCE_SECONDS))


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "30", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


reported = 0  # how much of Orca's speech the steps have printed


def step(description, action, expected):
    """Waits until Orca has worked off every event, as a user listens to the end before the
    next key; runs action, waits until Orca has said expected, and prints what it said since
    the step before."""
    global reported
    wait_until(orca_idle, "Orca works off its events before %s" % description)
    action()
    wait_until(lambda: any(expected in text for text in speech()[reported:]),
               "after %s Orca says %r" % (description, expected))
    said = speech()[reported:]
    reported += len(said)
    print("%s: Orca said %s" % (description, " | ".join(repr(text) for text in said)))


def start_accessibility_bus():
    # Qt's bridge waits for org.a11y.Bus but never starts it; a desktop session would.
    try:
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                      GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 10000, None)
    except GLib.Error as error:
        fail("the accessibility bus cannot be reached: %s" % error.message)


def start_speech_server():
    config = os.path.join(work, "speech-dispatcher")
    os.makedirs(config)
    with open(os.path.join(config, "speechd.conf"), "w") as conf:
        # The dummy voice still opens a sound device: ALSA's null device takes the sound.
        conf.write('LogDir "%s"\nAudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                   'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n' % work)
    socket = os.path.join(work, "speechd.sock")
    start("the speech server", ["speech-dispatcher", "--run-single", "--timeout", "0",
                                "--config-dir", config, "--communication-method", "unix_socket",
                                "--socket-path", socket],
          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ["SPEECHD_ADDRESS"] = "unix_socket:" + socket
    wait_until(lambda: os.path.exists(socket), "the speech server listens")


# Orca refuses to start while another Orca of the same user runs anywhere on the machine, and
# takes the process name "orca" so that others find it. This starts it under its own launcher
# with both left out, so that tests and users running Orca at the same time do not meet, and
# with its debug log written line by line, so that it can be read while Orca runs.
ORCA_LAUNCHER = """
import builtins, importlib.machinery, importlib.util, sys
loader = importlib.machinery.SourceFileLoader("orca_launcher", "/usr/bin/orca")
launcher = importlib.util.module_from_spec(importlib.util.spec_from_loader("orca_launcher", loader))
loader.exec_module(launcher)
launcher.otherOrcas = lambda: []
launcher.setProcessName = lambda name: None
launcher.open = lambda path, mode: builtins.open(path, mode, buffering=1, encoding="utf-8")
sys.argv[0] = "orca"
sys.exit(launcher.main())
"""


def start_orca():
    preferences = os.path.join(work, "orca-preferences")
    os.makedirs(preferences)
    start("Orca", ["/usr/bin/python3", "-c", ORCA_LAUNCHER, "--debug-file", log_path,
                   "--user-prefs", preferences],
          stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "orca-errors.log"), "w"))
    wait_until(lambda: "Screen reader on." in speech(), "Orca says it is on")


def window_manager_ready():
    claim = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                           text=True)
    return "window id" in claim.stdout


def start_window_manager():
    # Windows become active, and Orca hears of them, through the window manager.
    start("the window manager", ["openbox"], stdout=subprocess.DEVNULL,
          stderr=subprocess.DEVNULL)
    wait_until(window_manager_ready, "the window manager takes the screen")


def main(program):
    start_window_manager()
    start_accessibility_bus()
    start_speech_server()
    start_orca()
    environment = dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       QT_QPA_PLATFORM="xcb")

    def start_program():
        start("the program", [program], env=environment)

    step("start the program", start_program, "Enter Grades push button")
    step("Return on Enter Grades", lambda: keys("Return"), "Student Name text")
    for typed, next_control in [("Ada Lovelace", "Exam 1 text"), ("89,5", "Exam 2 text"),
                                ("90,5", "Exam 3 text"), ("90", "Compute Grade push button")]:
        step("type %s, Tab" % typed, lambda: (type_text(typed), keys("Tab")), next_control)
    step("Return on Compute Grade", lambda: keys("Return"), "Grade A")
    step("Return on Compute Grade again", lambda: keys("Return"), "Grade A")
    step("Tab", lambda: keys("Tab"), "Clear push button")
    step("Return on Clear", lambda: keys("Return"), "Student Name text")
    for next_control in ["Exam 1 text", "Exam 2 text", "Exam 3 text", "Compute Grade push button"]:
        step("Tab", lambda: keys("Tab"), next_control)
    # Empty boxes count as 0: an E, which Orca must say as the new grade too.
    step("Return on Compute Grade", lambda: keys("Return"), "Grade E")

    # Anything Orca says late, a grade said twice for one, is heard before the comparison.
    wait_until(orca_idle, "Orca works off its events after the last step")
    if spoken_words() != EXPECTED_SPEECH:
        fail("Orca did not say exactly, in order: %r" % EXPECTED_SPEECH)
    print("ok: Orca says every window, the cover's picture, every box by its label and each "
          "new grade once")
    return 0


if __name__ == "__main__":
    try:
        status = main(sys.argv[1])
    finally:
        stop_all()
    sys.exit(status)
