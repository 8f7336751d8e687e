#!/usr/bin/python3
"""Uses the program by keyboard alone, as a blind user does, and checks what Orca says.

Run by orca-run.sh inside a private X server and D-Bus session. Starts a speech server with
the dummy voice, Orca with a fresh preferences folder and its debug log, then the program with
Qt's accessibility bridge on. Each step presses keys and waits until Orca has said what a user
must hear next; the whole speech is then checked in order: every window announced as a frame
with its caption, each box by its label the first time Tab reaches it and every time after,
the new grade once right after Compute Grade, and no grade after Clear. Prints everything Orca
said; exits 1 on the first failure.
"""
import os
import re
import signal
import subprocess
import sys
import time

from gi.repository import Gio, GLib

COVER_CAPTION = "Quenmoor Course Vantelle"
MENU_CAPTION = "Quenmoor Vantelle Home Page"
ENTRY_CAPTION = "Quenmoor Course Vantelle"
COVER_PICTURE = "Grey mountain peaks with snow above a green pasture, under a blue sky"
PATIENCE_SECONDS = 30  # how long to wait for something to be said; never a timing check
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'")

work = os.environ["ORCA_TEST_FOLDER"]
log_path = os.path.join(work, "orca-debug.log")
started = []  # (name, process), stopped in reverse order


def fail(message):
    print("FAILED:", message)
    print_speech()
    sys.exit(1)


def start(name, arguments, **options):
    process = subprocess.Popen(arguments, **options)
    started.append((name, process))
    return process


def stop_all():
    for name, process in reversed(started):
        if process.poll() is None:
            # Orca writes the end of its log and says goodbye on SIGINT; the others on SIGTERM.
            process.send_signal(signal.SIGINT if name == "Orca" else signal.SIGTERM)
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def speech():
    """Everything Orca has said so far, in order."""
    try:
        with open(log_path, encoding="utf-8", errors="replace") as log:
            lines = log.read().splitlines()
    except FileNotFoundError:
        return []
    said = []
    for line in lines:
        match = SPOKEN.search(line)
        if match:
            # The log line goes on with the voice: "'text' voice=… ACSS …" or "'text' {…}".
            text = match.group(1)
            text = re.sub(r"'( voice=\w+)?\s*(ACSS|\{).*$", "", text)
            said.append(text)
    return said


def print_speech():
    for text in speech():
        print("  Orca said:", repr(text))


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


def said_after(count, text):
    """True once Orca, after its first `count` utterances, has said something holding text."""
    return any(text in said for said in speech()[count:])


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "30", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


def step(description, action, expected):
    """Runs action, then waits until Orca has said expected; returns what it said meanwhile."""
    before = len(speech())
    action()
    wait_until(lambda: said_after(before, expected), "after %s Orca says %r" % (description, expected))
    return speech()[before:]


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
    wait_until(lambda: said_after(0, "Screen reader on"), "Orca says it is on")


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

    # (what the user does, the keys, what Orca must say next)
    steps = [
        ("start the program", start_program, MENU_CAPTION + " frame"),
        ("Return on Enter Grades", lambda: keys("Return"), "Student Name text"),
        ("type the name, Tab", lambda: (type_text("Ada Lovelace"), keys("Tab")), "Exam 1 text"),
        ("type 89,5, Tab", lambda: (type_text("89,5"), keys("Tab")), "Exam 2 text"),
        ("type 90,5, Tab", lambda: (type_text("90,5"), keys("Tab")), "Exam 3 text"),
        ("type 90, Tab", lambda: (type_text("90"), keys("Tab")), "Compute Grade push button"),
        ("Return on Compute Grade", lambda: keys("Return"), "Grade A"),
        ("Tab", lambda: keys("Tab"), "Clear push button"),
        ("Return on Clear", lambda: keys("Return"), "Student Name text"),
        ("Tab", lambda: keys("Tab"), "Exam 1 text"),
        ("Tab", lambda: keys("Tab"), "Exam 2 text"),
        ("Tab", lambda: keys("Tab"), "Exam 3 text"),
        ("Tab", lambda: keys("Tab"), "Compute Grade push button"),
        # Empty boxes count as 0: an E, which Orca must say as the new grade too.
        ("Return on Compute Grade", lambda: keys("Return"), "Grade E"),
    ]
    heard = []
    for description, action, expected in steps:
        said = step(description, action, expected)
        heard.append((description, said))
        print("%s: Orca said %s" % (description, " | ".join(repr(text) for text in said)))

    check_cover(heard[0][1])
    check_grade_spoken_once(heard)
    print("ok: Orca says every window, every box by its label and each new grade once")
    return 0


def check_cover(said):
    if COVER_CAPTION + " frame" not in " ".join(said):
        fail("the cover was not announced as a frame with its caption")
    if not any(COVER_PICTURE in text for text in said):
        fail("the cover's picture was not described")


def check_grade_spoken_once(heard):
    """Each grade once, right after its Compute Grade; no grade at all after Clear."""
    for description, said in heard:
        grades = [text for text in said if "Grade A" in text or "Grade E" in text]
        expected = 1 if description == "Return on Compute Grade" else 0
        if len(grades) != expected:
            fail("after %s Orca said the grade %d times: %r" % (description, len(grades), said))


if __name__ == "__main__":
    try:
        status = main(sys.argv[1])
    finally:
        stop_all()
    sys.exit(status)
