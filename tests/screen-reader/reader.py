#!/usr/bin/python3
"""Starts the program and reads its grade entry window as a screen reader does, over AT-SPI.

Run by run.sh inside a private X server and D-Bus session. Checks that the four boxes are
named by their labels and linked to them, that the exam frame is a named group, that the
grade is linked to its caption "Grade", and that Compute Grade tells a listening screen
reader the new letter (and Clear the empty grade). Prints what a screen reader hears; exits 1
on the first failure.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

MENU_TITLE = "Quenmoor Vantelle Home Page"
BOX_NAMES = ["Student Name", "Exam 1", "Exam 2", "Exam 3"]
# Decimal commas: 89,5 + 90,5 + 90 makes 270, an A.
TYPED = ["Ada Lovelace", "89,5", "90,5", "90"]
EXPECTED_LETTER = "A"
PATIENCE_SECONDS = 30  # how long to wait for the program before failing; never a timing check


def fail(message):
    print("FAILED:", message)
    sys.exit(1)


def start_accessibility_bus():
    # Qt's bridge waits for org.a11y.Bus but never starts it; a desktop session would.
    try:
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                              None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 10000, None)
    except GLib.Error as error:
        fail("the accessibility bus cannot be reached: %s" % error.message)
    print("accessibility bus:", reply.unpack()[0])


def pump(seconds):
    """Lets libatspi deliver queued events."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


running = None  # the program under test


def wait_for(find, what):
    end = time.monotonic() + PATIENCE_SECONDS
    while time.monotonic() < end:
        if running.poll() is not None:
            fail("the program ended with status %d" % running.returncode)
        try:
            found = find()
        except GLib.Error:  # a window being closed leaves stale children for a moment
            found = None
        if found:
            return found
        pump(0.1)
    fail("no %s after %d seconds" % (what, PATIENCE_SECONDS))


def children(accessible):
    return [c for c in (accessible.getChildAtIndex(i) for i in range(accessible.childCount)) if c]


def walk(accessible):
    yield accessible
    for child in children(accessible):
        yield from walk(child)


def labelled_by(accessible):
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def read():
    def find_program():
        desktop = pyatspi.Registry.getDesktop(0)
        return next((a for a in children(desktop) if a.name == "vantelle"), None)

    def find_in(root, role, name):
        return next((a for a in walk(root) if a.getRole() == role and a.name == name), None)

    app = wait_for(find_program, "program on the AT-SPI desktop")
    menu = wait_for(lambda: next((w for w in children(app) if w.name == MENU_TITLE), None),
                    "menu window")
    press(find_in(menu, pyatspi.ROLE_PUSH_BUTTON, "Enter Grades"))
    entry = wait_for(lambda: next((w for w in children(app)
                                   if find_in(w, pyatspi.ROLE_PUSH_BUTTON, "Compute Grade")), None),
                     "grade entry window")

    for name, text in zip(BOX_NAMES, TYPED):
        box = find_in(entry, pyatspi.ROLE_TEXT, name)
        if box is None:
            fail("no text box named %r" % name)
        if labelled_by(box) != [name]:
            fail("the box %r is labelled by %r" % (name, labelled_by(box)))
        print("heard: text box %r, labelled by %r" % (box.name, labelled_by(box)[0]))
        box.queryEditableText().setTextContents(text)

    group = next((a for a in walk(entry) if a.name == "Exam scores"), None)
    if group is None or [c.name for c in children(group) if c.getRole() == pyatspi.ROLE_TEXT] \
            != BOX_NAMES[1:][::-1]:
        fail("the exam boxes are not in a group named 'Exam scores'")
    print("heard: %s %r around the three exam boxes" % (group.getRoleName(), group.name))

    grade = next((a for a in walk(entry)
                  if a.getRole() == pyatspi.ROLE_LABEL and labelled_by(a) == ["Grade"]), None)
    if grade is None:
        fail("no label is labelled by 'Grade'")
    print("heard: label %r, labelled by 'Grade', before Compute Grade" % grade.name)

    heard = []

    def on_name_change(event):
        if event.source == grade:
            heard.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
    pump(0.5)  # the registration reaches the program through the registry
    press(find_in(entry, pyatspi.ROLE_PUSH_BUTTON, "Compute Grade"))
    wait_for(lambda: EXPECTED_LETTER in heard, "name change to %r from the grade" % EXPECTED_LETTER)
    print("heard: the grade's name changed to %r after Compute Grade" % heard[-1])
    press(find_in(entry, pyatspi.ROLE_PUSH_BUTTON, "Clear"))
    wait_for(lambda: heard[-1] == "Grade", "name change back to 'Grade' from the grade")
    print("heard: the grade's name changed back to %r after Clear" % heard[-1])

    stored = os.path.join(os.environ["VANTELLE_DRIVE_A"], "grades.dat")
    with open(stored, "rb") as grades:
        print("grades file:", grades.read())


def main(program):
    start_accessibility_bus()
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    global running
    running = subprocess.Popen([program], env=environment)
    try:
        read()
    finally:
        running.terminate()
        running.wait()
    print("ok: a screen reader hears the four boxes by name and the new grade")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
