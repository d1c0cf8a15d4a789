"""Reads the running program through AT-SPI, the way a screen reader on the desktop does.

Finds the application by name, checks the names of its controls, presses AutoStart and AutoStop
through their actions, waits for the first toss to be read in its cells, opens the runs window
by its button, opens the help window and reads its text. Prints one line for each check; exits 1 at the first that fails, or as soon
as the program, if its process id is given, has ended.
Usage: read_tree.py APPLICATION-NAME [PID]
"""

import sys
import time

import pyatspi

WAIT_S = 30  # for any one answer; a healthy run answers at once
PID = int(sys.argv[2]) if len(sys.argv) > 2 else None


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def running():
    """False once the program's process has ended (a zombie its shell has not reaped yet too)."""
    if PID is None:
        return True
    try:
        with open("/proc/%d/stat" % PID) as stat:
            state = stat.read().rpartition(")")[2].split()[0]
    except (FileNotFoundError, IndexError):
        return False
    return state not in ("Z", "X")


def until(what, probe):
    """Polls probe() until it returns something true, or fails after WAIT_S."""
    deadline = time.monotonic() + WAIT_S
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        if not running():
            fail("the program ended while waiting for " + what)
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in desktop if app is not None and app.name == name), None)


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def named(root, role, name):
    return next((n for n in descendants(root) if n.getRoleName() == role and n.name == name), None)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def check(what, condition):
    if not condition:
        fail(what)
    print("ok " + what)


def press(root, caption):
    button = until("button " + caption, lambda: named(root, "push button", caption))
    button.queryAction().doAction(0)


def main():
    app = until("the application on the bus", lambda: application(sys.argv[1]))
    title = "Morvane 1 （Simulation with coin toss）"
    main_window = until("the main window", lambda: named(app, "filler", title)
                        or named(app, "frame", title))
    print("ok main window: " + main_window.getRoleName() + " '" + title + "'")

    for caption, description in [
        ("Exit", "Ends the program"),
        ("Init", "Clears the table for a new run"),
        ("Help", "Opens the help window"),
        ("AutoStart", "Tosses the coin every 750 ms until toss 100 or AutoStop"),
        ("AutoStop", "Pauses the run"),
        ("Runs and chart", "Opens the chart and the histogram of the runs"),
    ]:
        button = named(main_window, "push button", caption)
        check("button '%s' described '%s'" % (caption, description),
              button is not None and button.description == description)
    for role, name in [
        ("label", "Morvane (part 1)"),
        ("label", "toss 7"),
        ("label", "toss 7: empty"),
        ("label", "toss 7 balance: empty"),
        ("label", "toss 100 balance: empty"),
    ]:
        check("%s '%s'" % (role, name), named(main_window, role, name) is not None)
    last = main_window[main_window.childCount - 1]
    check("the runs button read last",
          last is not None and last.getRoleName() == "push button"
          and last.name == "Runs and chart")
    front = named(main_window, "image", "coin: front (表)")
    back = named(main_window, "image", "coin: back (裏)")
    check("front coin shown, back coin hidden",
          front is not None and back is not None and showing(front) and not showing(back))

    press(main_window, "AutoStart")
    face = until("toss 1 to be read in its face cell",
                 lambda: named(main_window, "label", "toss 1: 表")
                 or named(main_window, "label", "toss 1: 裏"))
    press(main_window, "AutoStop")
    print("ok after one toss: '" + face.name + "' (" + face.description + ")")
    balance = "toss 1 balance: " + ("1" if face.name.endswith("表") else "-1")
    check("label '%s'" % balance, named(main_window, "label", balance) is not None)

    press(main_window, "Runs and chart")
    runs_title = "Morvane 1＿Runs"
    until("the runs window", lambda: named(app, "filler", runs_title)
          or named(app, "frame", runs_title))
    print("ok runs window opened by its button")

    press(main_window, "Help")
    help_title = "Morvane 1＿Help（Problem and Opperation method）"
    help_window = until("the help window", lambda: named(app, "filler", help_title)
                        or named(app, "frame", help_title))
    canvas = until("the help text", lambda: named(help_window, "text", "Help text"))
    text = canvas.queryText()
    printed = until("the help text to be printed",
                    lambda: text.getText(0, text.characterCount) or None)
    check("help text of 31 lines read through the text interface",
          len(printed.split("\n")) == 32 and "　【Problem】" in printed)
    check("help text is read-only", canvas.getState().contains(pyatspi.STATE_READ_ONLY))
    press(help_window, "Close")
    until("the help window to close", lambda: named(app, "filler", help_title) is None
          and named(app, "frame", help_title) is None)
    print("ok help window closed")


if __name__ == "__main__":
    main()
