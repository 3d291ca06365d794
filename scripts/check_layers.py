#!/usr/bin/env python3
"""Fails when a source file includes a folder above its own.

The stack of folders is the ```layers block of CONVENTIONS.md at the root:
    engine: platform core ...      (bottom first; engine never includes game)
    game: bridge config ...        (game may include any engine folder)
    server: engine/platform        (a layer that may include only the folders named)
Usage: check_layers.py [ROOT]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE = ('.cpp', '.h', '.hpp', '.cc')

def read_stack(root):
    text = open(os.path.join(root, 'CONVENTIONS.md'), encoding='utf-8').read()
    block = re.search(r'^```layers\n(.*?)^```', text, re.S | re.M)
    if not block:
        sys.exit('check_layers: CONVENTIONS.md has no ```layers block')
    stacks = {}
    for line in block.group(1).splitlines():
        if ':' in line:
            layer, folders = line.split(':', 1)
            stacks[layer.strip()] = folders.split()
    return stacks


def folder_of(path):
    """('game', 'frame') for game/frame/Utils.h; (layer, None) for a file at a layer's root."""
    parts = path.split('/')
    return parts[0], (parts[1] if len(parts) > 2 else None)


def check_file(root, rel, stacks, problems):
    layer, folder = folder_of(rel)
    order = stacks[layer]
    fixed = all('/' in f for f in order)   # a layer that names what it may use, not a stack
    if not fixed and folder not in order:
        where = f'folder {layer}/{folder}' if folder else f'the root of {layer}/'
        problems.append(f'{rel}: {where} is not in the stack of CONVENTIONS.md')
        return
    with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            if not target.split('/')[0] in stacks:
                # A path relative to the file itself ("Foo.h", "../x/Foo.h").
                resolved = os.path.normpath(os.path.join(os.path.dirname(rel), target))
                if not os.path.exists(os.path.join(root, resolved)):
                    continue
                target = resolved.replace(os.sep, '/')
            their_layer, their_folder = folder_of(target)
            if their_layer not in stacks:
                continue
            here = f'{rel}:{number}:'
            if fixed:
                if their_layer != layer and not any(target.startswith(f + '/') for f in order):
                    problems.append(f'{here} {layer} includes {their_layer}/{their_folder} ({target}); '
                                    f'{layer} may use only {", ".join(order)}')
                continue
            if their_layer != layer:
                if list(stacks).index(their_layer) > list(stacks).index(layer):
                    problems.append(f'{here} {layer} includes {their_layer} ({target}); '
                                    f'{layer} sits below {their_layer}')
                continue
            if their_folder not in order:
                problems.append(f'{here} {layer}/{folder} includes {layer}/{their_folder} ({target}), '
                                f'a folder not in the stack')
            elif order.index(their_folder) > order.index(folder):
                problems.append(f'{here} {layer}/{folder} includes {layer}/{their_folder} ({target}); '
                                f'{their_folder} sits above {folder}')


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    stacks = read_stack(root)
    problems = []
    for layer in stacks:
        top = os.path.join(root, layer)
        for folder, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE):
                    rel = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, '/')
                    check_file(root, rel, stacks, problems)
    for p in problems:
        print(p)
    if problems:
        print(f'check_layers: {len(problems)} wrong-way include(s); the stack is in CONVENTIONS.md')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
