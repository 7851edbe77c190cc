#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program as a screen reader reads it: its accessibility tree on
# the desktop's AT-SPI bus, under a real X server, driven by real keys with the
# Russian keyboard layout active. Linux only. Run on an X display with a window
# manager, inside a D-Bus session (dbus-run-session); ILVOR_PROGRAM names the
# program.

import ctypes
import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

MAIN_WINDOW = "Ormivo ILVOR Vidaz Software"
failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, timeout=20)


def wait_for(find, seconds=10.0):
    """find() until it gives something, for at most that long."""
    deadline = time.monotonic() + seconds
    while True:
        # The bus' events come in through the main context.
        while GLib.MainContext.default().iteration(False):
            pass
        found = find()
        if found or time.monotonic() > deadline:
            return found
        time.sleep(0.1)


def children(accessible):
    try:
        count = accessible.get_child_count()
    except GLib.Error:
        return []
    found = []
    for i in range(count):
        try:
            child = accessible.get_child_at_index(i)
        except GLib.Error:
            continue
        if child is not None:
            found.append(child)
    return found


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


def showing(accessible):
    return accessible.get_state_set().contains(Atspi.StateType.SHOWING)


def active(accessible):
    """Whether the window has the keyboard: keys sent before then are lost."""
    return accessible.get_state_set().contains(Atspi.StateType.ACTIVE)


def main_window():
    for application in children(Atspi.get_desktop(0)):
        application.clear_cache()
        for window in children(application):
            if MAIN_WINDOW in (window.get_name() or ""):
                return window
    return None


def find(root, role, name=None, only_showing=True):
    for accessible in descendants(root):
        if accessible.get_role() != role:
            continue
        if name is not None and accessible.get_name() != name:
            continue
        if only_showing and not showing(accessible):
            continue
        return accessible
    return None


def press_key_of(keysym):
    """A press and release of the key that carries the keysym, through the
    XTest extension as a keyboard sends it: xdotool would put back the layout
    that a layout key switches. False when no key carries it."""
    x11 = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    display = x11.XOpenDisplay(None)
    if not display:
        return False
    keycode = x11.XKeysymToKeycode(display, x11.XStringToKeysym(keysym.encode()))
    if keycode == 0:
        x11.XCloseDisplay(display)
        return False
    xtst.XTestFakeKeyEvent(display, keycode, 1, 0)
    xtst.XTestFakeKeyEvent(display, keycode, 0, 0)
    x11.XFlush(display)
    x11.XCloseDisplay(display)
    return True


def keyboard_group():
    """The active XKB group of the display's core keyboard: 0 the first layout."""

    class XkbStateRec(ctypes.Structure):
        _fields_ = [("group", ctypes.c_ubyte), ("locked_group", ctypes.c_ubyte),
                    ("base_group", ctypes.c_ushort), ("latched_group", ctypes.c_ushort),
                    ("mods", ctypes.c_ubyte), ("base_mods", ctypes.c_ubyte),
                    ("latched_mods", ctypes.c_ubyte), ("locked_mods", ctypes.c_ubyte),
                    ("compat_state", ctypes.c_ubyte), ("grab_mods", ctypes.c_ubyte),
                    ("compat_grab_mods", ctypes.c_ubyte), ("lookup_mods", ctypes.c_ubyte),
                    ("compat_lookup_mods", ctypes.c_ubyte), ("ptr_buttons", ctypes.c_ushort)]

    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XkbGetState.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(XkbStateRec)]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        return -1
    state = XkbStateRec()
    use_core_keyboard = 0x0100
    x11.XkbGetState(display, use_core_keyboard, ctypes.byref(state))
    x11.XCloseDisplay(display)
    return state.group


def dump(root, depth=0):
    for child in children(root):
        print("  " * depth, child.get_role_name(), repr(child.get_name()),
              [s.value_nick for s in child.get_state_set().get_states()])
        if depth < 6:
            dump(child, depth + 1)


def chart_description(window):
    chart = find(window, Atspi.Role.CHART, "График УПП")
    if chart is None:
        return None
    chart.clear_cache()
    return chart.get_description()


def run(program):
    # The layouts an operator in Russia has; the first, US, active at the start.
    # Caps Lock switches between them, as it often does on such desktops.
    subprocess.run(["setxkbmap", "-layout", "us,ru", "-option", "", "-option", "grp:caps_toggle"],
                   check=True, timeout=20)
    query = subprocess.run(["setxkbmap", "-query"], check=True, capture_output=True, text=True,
                           timeout=20).stdout
    check(any(line.split() == ["layout:", "us,ru"] for line in query.splitlines()), "layouts us,ru")

    work = tempfile.TemporaryDirectory()
    os.mkdir(os.path.join(work.name, "run"), 0o700)
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                       XDG_DATA_HOME=os.path.join(work.name, "data"),
                       XDG_CONFIG_HOME=os.path.join(work.name, "config"),
                       XDG_RUNTIME_DIR=os.path.join(work.name, "run"))
    process = subprocess.Popen([program], cwd=work.name, env=environment)
    try:
        window = wait_for(main_window, 30)
        if not check(window is not None, "the main window is on the accessibility bus"):
            return

        # The controls by name, each waited for, as a screen reader announces them.
        for role, name in [(Atspi.Role.TEXT, "Значение УПП"), (Atspi.Role.TEXT, "Коментарий"),
                           (Atspi.Role.SLIDER, "шаг"), (Atspi.Role.PUSH_BUTTON, "OK"),
                           (Atspi.Role.CHECK_BOX, "Зафиксировать График"), (Atspi.Role.CHART, "График УПП"),
                           (Atspi.Role.LABEL, "шаг")]:
            check(wait_for(lambda: find(window, role, name), 5) is not None,
                  "%s named %s" % (Atspi.role_get_name(role), name))
        slider = find(window, Atspi.Role.SLIDER, "шаг")
        if slider is not None:
            check(slider.get_current_value() == 1, "the slider's value is the step, 1")
        hidden = [a for a in descendants(window) if a.get_name() == "Redraw" and showing(a)]
        check(not hidden, "no Redraw button is shown")

        check((chart_description(window) or "").startswith("Шаг 1, 6 секунд от начала. Значения нет."),
              "the chart describes step 1: %s" % chart_description(window))

        # The Russian layout, by the key that switches it: Caps Lock.
        check(press_key_of("ISO_Next_Group"), "a key switches the layout")
        check(wait_for(lambda: keyboard_group() == 1, 5), "the Russian layout is active")

        # Alt+Ф opens "Файл"; О in it chooses "Открыть...", which opens its
        # dialog at once: nothing is unsaved yet.
        xdotool("key", "alt+Cyrillic_ef")
        item = wait_for(lambda: find(window, Atspi.Role.MENU_ITEM, "Открыть..."), 5)
        check(item is not None, "Alt+Ф opens Файл, its Открыть... showing")
        if os.environ.get("ILVOR_ATSPI_DUMP"):
            dump(window.get_application())
        xdotool("key", "Cyrillic_o")
        dialog = wait_for(lambda: next((w for w in children(window.get_application())
                                        if w.get_role() in (Atspi.Role.DIALOG, Atspi.Role.FILE_CHOOSER)
                                        and showing(w)), None), 10)
        check(dialog is not None, "О in Файл opens the open dialog")
        if dialog is not None:
            check(wait_for(lambda: active(dialog), 10), "the open dialog gets the keyboard")
            xdotool("key", "Escape")
            check(wait_for(lambda: not showing(dialog), 5), "Escape closes the open dialog")
            check(wait_for(lambda: active(window), 10), "the main window gets the keyboard back")
        check(keyboard_group() == 1, "the Russian layout is still active")

        # Back in the value field, a reading typed and stored: the description
        # follows the redraw, and the bus tells of the change.
        changes = []

        def on_change(event):
            if event.source is not None and event.source.get_name() == "График УПП":
                changes.append(event.type)

        listener = Atspi.EventListener.new(on_change)
        listener.register("object:property-change:accessible-description")
        xdotool("type", "--delay", "50", "12")
        xdotool("key", "Return")
        described = wait_for(lambda: (chart_description(window) or "").startswith("Шаг 2,"), 5)
        check(described, "after Enter the chart describes step 2: %s" % chart_description(window))
        check("Шкала УПП от 1 до 12" in (chart_description(window) or ""), "the range takes in the reading")
        check(wait_for(lambda: changes, 5), "the bus announces the chart's new description")
        listener.deregister("object:property-change:accessible-description")
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        work.cleanup()


def main():
    program = os.environ.get("ILVOR_PROGRAM", "")
    if not os.access(program, os.X_OK):
        print("ILVOR_PROGRAM must name the built program", file=sys.stderr)
        return 2
    run(program)
    if failures:
        print("%d check(s) failed" % len(failures), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
