#!/usr/bin/python3
"""Reads the running program over the AT-SPI bus as a screen reader does, and checks what it
reads: File1 is a list named after its label whose entries are the folder's file names; Space and
Ctrl+A (real keys, through the X server) select entries, which the entries' states and the
bus's events show; Dir1, Drive1 and the meter have names, and the meter a value.

   usage: read_over_atspi.py FOLDER   (the folder the program shows)
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

folder = sys.argv[1]
events = []


def fail(message):
    print("FAILED:", message)
    sys.exit(1)


def pump(seconds):
    """Runs the main loop a while, so that the bus's events reach the listener."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        context.iteration(False)
        time.sleep(0.01)


def descendants(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    if node.getRole() == pyatspi.ROLE_LIST and node.childCount > 100:
        return  # the entries are read one by one below
    for index in range(node.childCount):
        yield from descendants(node.getChildAtIndex(index), depth + 1)


def find_window():
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for window in app:
                if window is not None and "Orvanta" in (window.name or ""):
                    return window
        time.sleep(0.2)
    fail("the program's window did not appear on the bus")


def control(window, role, name):
    for node in descendants(window):
        if node.getRole() == role and node.name == name:
            return node
    fail(f"no {pyatspi.Role(role)!r} named {name!r}; the window holds: " +
         ", ".join(f"{n.getRoleName()} {n.name!r}" for n in descendants(window)))


def selected(item):
    return item.getState().contains(pyatspi.STATE_SELECTED)


def marks(files):
    return "".join("X" if selected(files.getChildAtIndex(i)) else "."
                   for i in range(files.childCount))


def key(keys):
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Orvanta", "windowfocus", "--sync", "key",
                    "--clearmodifiers", keys], check=True, timeout=20)
    pump(1.0)


def listen(event):
    events.append((event.type, event.source.getRoleName(), event.source.name, event.detail1))


window = find_window()
print("window:", window.name)

files = control(window, pyatspi.ROLE_LIST, "选择文件")
names = [files.getChildAtIndex(i).name for i in range(files.childCount)]
print("File1:", files.getRoleName(), repr(files.name), "entries:", names)
on_disk = sorted(os.listdir(folder))
if sorted(names) != on_disk:
    fail(f"File1 reads {names}, the folder holds {on_disk}")
roles = {files.getChildAtIndex(i).getRoleName() for i in range(files.childCount)}
print("File1 entry roles:", roles)
if roles != {"list item"}:
    fail(f"the entries are {roles}")

pyatspi.Registry.registerEventListener(listen, "object:state-changed:selected",
                                       "object:state-changed:focused", "focus:",
                                       "object:selection-changed")
pump(0.5)
print("selection at the start:", marks(files))
if marks(files) != "...":
    fail("entries are selected before any key")

key("space")
print("after Space:", marks(files))
if marks(files) != "X..":
    fail("Space did not select the first entry alone")

key("ctrl+a")
print("after Ctrl+A:", marks(files))
if marks(files) != "XXX":
    fail("Ctrl+A did not select every entry")
print("events heard:", events)
if not any(e[0].startswith("object:state-changed:selected") and e[1] == "list item" and e[3] == 1
           for e in events):
    fail("no entry announced that it became selected")
if not any(e[0] == "focus:" and e[1] == "list item" for e in events):
    fail("the focus was never announced on an entry")

folders = control(window, pyatspi.ROLE_TREE, "选择目录")
drives = control(window, pyatspi.ROLE_COMBO_BOX, "驱动器")
meter = control(window, pyatspi.ROLE_PROGRESS_BAR, "转换进度")
value = meter.queryValue()
print("Dir1:", folders.getRoleName(), repr(folders.name))
print("Drive1:", drives.getRoleName(), repr(drives.name))
print("Picture1:", meter.getRoleName(), repr(meter.name), "value", value.currentValue,
      f"of {value.minimumValue}..{value.maximumValue}")
if (value.minimumValue, value.maximumValue, value.currentValue) != (0, 100, 0):
    fail("the meter's value is not 0 of 0..100 before a run")
print("PASSED")
