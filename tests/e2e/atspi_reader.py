#!/usr/bin/python3
"""A screen reader's view of a running program, read over AT-SPI.

  atspi_reader.py tree APPNAME          prints the application's accessible tree as JSON
  atspi_reader.py announce APPNAME TEXT prints "listening", then waits for the program to
                                        announce TEXT as a new name or text of one of its
                                        objects and prints "announced ROLE"

Each waits up to 20 seconds for the application to join the accessibility bus and exits
with status 1 when it never does (or, for announce, when TEXT never comes).
"""

import json
import sys
import time

import pyatspi
from gi.repository import GLib

WAIT_SECONDS = 20


def find_application(name):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.1)
    return None


def describe(node):
    states = node.getState().getStates()
    entry = {
        "role": node.getRoleName(),
        "name": node.name,
        "description": node.description,
        "states": sorted(pyatspi.stateToString(s) for s in states),
        "children": [],
    }
    try:
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        entry["extents"] = [extents.x, extents.y, extents.width, extents.height]
    except NotImplementedError:
        pass
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            entry["children"].append(describe(child))
    return entry


def tree(name):
    app = find_application(name)
    if app is None:
        print("no application named %r on the accessibility bus" % name, file=sys.stderr)
        return 1
    json.dump(describe(app), sys.stdout)
    print()
    return 0


def announce(name, text):
    app = find_application(name)
    if app is None:
        print("no application named %r on the accessibility bus" % name, file=sys.stderr)
        return 1
    heard = []

    def on_event(event):
        source = event.source
        said = None
        if event.type.startswith("object:property-change:accessible-name"):
            said = source.name
        elif event.type.startswith("object:text-changed:insert"):
            said = event.any_data
        if said == text and not heard:
            heard.append(source.getRoleName())
            pyatspi.Registry.stop()

    def give_up():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(
        on_event, "object:property-change:accessible-name", "object:text-changed:insert")
    GLib.timeout_add_seconds(WAIT_SECONDS, give_up)
    # Told once the listener is in place, so that the caller changes the text only then.
    GLib.idle_add(lambda: print("listening", flush=True) and False)
    pyatspi.Registry.start()
    if not heard:
        print("never announced: %r" % text, file=sys.stderr)
        return 1
    print("announced " + heard[0], flush=True)
    return 0


def main(argv):
    if len(argv) == 3 and argv[1] == "tree":
        return tree(argv[2])
    if len(argv) == 4 and argv[1] == "announce":
        return announce(argv[2], argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
