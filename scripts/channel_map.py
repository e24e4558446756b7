#!/usr/bin/env python3
"""Prints the game's event channel map (who raises each channel, who listens, what it carries),
read from the code, as the Markdown table game/README.md holds.

  scripts/channel_map.py           print the table
  scripts/channel_map.py --check   fail unless game/README.md holds exactly this table
  scripts/channel_map.py --write   put the table into game/README.md

The channels are declared in game/frame/ (EventManager.h, FeedbackEvents.h and the headers
beside them); a raise is `Holder::X.Raise(` or `X::Channel().Raise(`, a listener is
`Holder::X, &Type::Method` or `X::Channel(), &Type::Method` (the form ListeningBehaviour's lists
take). Places
outside game/ (the app's console, benchmarks) are named with their folder.
"""
import os
import re
import sys

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
README = os.path.join(TOP, "game", "README.md")
BEGIN = "<!-- channel map: scripts/channel_map.py --write -->"
END = "<!-- end of channel map -->"

DECLARATION = re.compile(r"class (\w+Event) : public engine::EventChannel<(.*)> \{")
# A channel is reached as Holder::X, or as X::Channel() where it holds itself.
CHANNEL = r"(?:\b\w+::(\w+Event)|\b(\w+Event)::Channel\(\))"
RAISE = re.compile(CHANNEL + r"\.Raise\(")
LISTEN = re.compile(CHANNEL + r",\s*&(\w+)::(\w+)")


def sources(folder):
    for root, _, names in os.walk(os.path.join(TOP, folder)):
        for name in sorted(names):
            if name.endswith((".cpp", ".h")):
                yield os.path.join(root, name)


def place(path):
    rel = os.path.relpath(path, TOP).replace(os.sep, "/")
    stem = os.path.splitext(os.path.basename(rel))[0]
    return stem if rel.startswith("game/") else f"{rel.split('/')[0]}/{stem}"


def channel_map():
    channels = {}
    frame = os.path.join(TOP, "game", "frame")
    for header in ["EventManager.h"] + sorted(n for n in os.listdir(frame) if n.endswith(".h") and n != "EventManager.h"):
        for name, payload in DECLARATION.findall(open(os.path.join(frame, header)).read()):
            channels[name] = (payload.replace("const ", "").replace("&", "") or "nothing", set(), set())
    for folder in ("game", "app", "bench"):
        for path in sources(folder):
            text = open(path).read()
            for held, holding in RAISE.findall(text):
                if (held or holding) in channels:
                    channels[held or holding][1].add(place(path))
            for held, holding, receiver, method in LISTEN.findall(text):
                if (held or holding) in channels:
                    channels[held or holding][2].add(f"{receiver}::{method}")
    return channels


def table():
    rows = ["| channel | carries | raised by | heard by |", "|---|---|---|---|"]
    for name, (payload, raisers, listeners) in channel_map().items():
        rows.append(f"| `{name}` | {payload} | {', '.join(sorted(raisers)) or 'none'} | "
                    f"{', '.join(sorted(listeners)) or 'none'} |")
    return "\n".join(rows) + "\n"


def readme_parts():
    text = open(README).read()
    if BEGIN not in text or END not in text:
        sys.exit(f"{README}: no channel map markers ({BEGIN} ... {END})")
    head, rest = text.split(BEGIN, 1)
    current, tail = rest.split(END, 1)
    return head, current.strip("\n") + "\n", tail


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else ""
    if mode == "--check":
        if readme_parts()[1] != table():
            sys.exit("game/README.md: the channel map differs from the code; run scripts/channel_map.py --write")
    elif mode == "--write":
        head, _, tail = readme_parts()
        with open(README, "w") as f:
            f.write(head + BEGIN + "\n" + table() + END + tail)
    elif mode == "":
        sys.stdout.write(table())
    else:
        sys.exit("usage: scripts/channel_map.py [--check | --write]")


main()
