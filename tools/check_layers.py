#!/usr/bin/env python3
"""Fails when a folder under src/ includes a folder that includes it back,
directly or through others, and prints the loop. Folders stand in layers:
each may include only folders below it."""
import os
import re
import sys

src = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
folders = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
include = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')
edges = {f: {} for f in folders}  # folder -> {included folder: first file that includes it}
for folder in folders:
    for root, _, files in os.walk(os.path.join(src, folder)):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8") as f:
                for line in f:
                    m = include.match(line)
                    if m and m.group(1) in edges and m.group(1) != folder:
                        edges[folder].setdefault(m.group(1), os.path.relpath(path, src))


def path_between(start, goal):
    """A chain of folders from start to goal, or None."""
    seen, stack = {start}, [(start, [start])]
    while stack:
        node, chain = stack.pop()
        for nxt in edges[node]:
            if nxt == goal:
                return chain + [nxt]
            if nxt not in seen:
                seen.add(nxt)
                stack.append((nxt, chain + [nxt]))
    return None


loops = []
for folder in folders:
    chain = path_between(folder, folder)
    if chain and not any(set(chain) == set(loop) for loop in loops):
        loops.append(chain)
for loop in loops:
    print("loop: " + " -> ".join(loop))
    for a, b in zip(loop, loop[1:]):
        print(f"  {a} includes {b} in {edges[a][b]}")
if loops:
    sys.exit(1)
print(f"no folder under src/ reaches one that reaches it back ({len(folders)} folders)")
