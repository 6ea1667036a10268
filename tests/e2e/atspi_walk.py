"""Walks the exercise window through AT-SPI, as a screen reader does: finds the named boxes and
the diagram's description, types a wrong statement with xdotool and waits to hear its message on
the focused statement box. Prints what it found; exits 1 on the first thing missing."""
import subprocess
import sys

import pyatspi
from gi.repository import GLib


def fail(why):
    print("FAIL: " + why, file=sys.stderr)
    sys.exit(1)


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name in ("brenvals-sql", "Brenvals SQL"):
            return app
    return None


def walk(node, found, depth=0):
    if node is None or depth > 40:
        return
    try:
        name = node.name
    except Exception:
        return
    if name and name not in found:
        found[name] = node
    for child in node:
        walk(child, found, depth + 1)


app = None
for _ in range(100):
    app = find_app()
    if app is not None:
        break
    GLib.usleep(100000)
if app is None:
    names = [a.name for a in pyatspi.Registry.getDesktop(0) if a is not None]
    fail("the program is not on the accessibility bus; there are %r" % names)

found = {}
walk(app, found)
for name in ("Question", "SQL statement", "Error message", "Database diagram"):
    if name not in found:
        fail("no object named %r; names: %s" % (name, sorted(found)[:60]))
    print("found %r (%s)" % (name, found[name].getRoleName()))
diagram = found["Database diagram"].description
if "has many" not in diagram or "Table " not in diagram:
    fail("the diagram's description lacks its tables or links: %r" % diagram)
print("diagram: " + diagram[:120] + "...")

heard = []


def on_event(event):
    try:
        heard.append((event.type, event.source.name, event.source.description))
    except Exception:
        pass


pyatspi.Registry.registerEventListener(on_event,
                                       "object:property-change:accessible-description")


def type_statement():
    subprocess.run(["xdotool", "type", "--delay", "20", "SELECT nothing FROM nowhere"],
                   check=True)
    subprocess.run(["xdotool", "key", "Return"], check=True)
    return False


def stop():
    pyatspi.Registry.stop()
    return False


GLib.timeout_add(300, type_statement)
GLib.timeout_add(6000, stop)
pyatspi.Registry.start()

message = found["Error message"].queryText()
text = message.getText(0, message.characterCount)
if not text:
    fail("the message box stayed empty")
print("message: " + text)
said = [d for (kind, name, d) in heard if name == "SQL statement"]
if text not in said:
    fail("the message was not heard on the statement box; heard: %r" % heard)
print("heard on the statement box: " + text)
