#!/usr/bin/python3
"""Prints the named controls that a program shows, as a screen reader finds them: `list_controls.py PROGRAM`.

The output is a JSON list of [name, x, y, width, height]. It is a program of its own because the accessibility library
serves one desktop for the life of a process.
"""
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# Their children are many, and nobody asks for them.
CLOSED_ROLES = {Atspi.Role.COMBO_BOX, Atspi.Role.LIST, Atspi.Role.TABLE, Atspi.Role.TREE, Atspi.Role.MENU_BAR}


def children(parent):
    return filter(None, (parent.get_child_at_index(index) for index in range(parent.get_child_count())))


def controls(parent):
    for child in children(parent):
        if not child.get_state_set().contains(Atspi.StateType.VISIBLE):
            continue
        if name := child.get_name():
            place = child.get_extents(Atspi.CoordType.SCREEN)
            yield name, place.x, place.y, place.width, place.height
        if child.get_role() not in CLOSED_ROLES:
            yield from controls(child)


if __name__ == "__main__":
    programs = [program for program in children(Atspi.get_desktop(0)) if program.get_name() == sys.argv[1]]
    print(json.dumps([control for program in programs for control in controls(program)]))
