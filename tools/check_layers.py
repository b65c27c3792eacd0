#!/usr/bin/env python3
"""Checks that every #include runs along the layer graph of cmake/layers.cmake.

A file belongs to the layer whose folder holds it (the longest folder wins). It may include files
of its own layer and of the layers its layer links, directly or through them. Every other include
is reported with its file, line and the rule it breaks, and so is a source file inside a layer's
top folder that lies under no layer's folder (the build would not compile it). Within a layer, a
pair of folders named by kovra_one_way(<upper> <lower>) includes one way: a file under the lower one
including a file under the upper one is reported too. Includes listed in tools/layer_debt.txt are
known debt, still to be paid: they are tolerated, and an entry that no longer occurs is an error,
so the list only shrinks.

  check_layers.py [--root DIR]        check; exit 1 on any finding
  check_layers.py --report            also print the include graph between layers
  check_layers.py --write-debt        record today's violations as the debt
"""
import argparse, collections, os, re, sys

INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')
SOURCE_ENDINGS = ('.h', '.hpp', '.cpp', '.c')


def read_layers(path):
    text = re.sub(r'#[^\n]*', '', open(path, encoding='utf-8').read())
    layers = {}
    for m in re.finditer(r'kovra_layer\(([^)]*)\)', text):
        words = m.group(1).split()
        name, part, spec = words[0], None, {'FOLDERS': [], 'LINKS': [], 'SOURCES': []}
        for w in words[1:]:
            if w in spec: part = w
            else: spec[part].append(w)
        for link in spec['LINKS']:
            if link not in layers:
                sys.exit(f'{path}: layer {name} links {link}, which is not declared above it')
        layers[name] = spec
    return layers


def read_one_way(path):
    """(upper, lower) folder pairs: files under lower never include files under upper."""
    text = re.sub(r'#[^\n]*', '', open(path, encoding='utf-8').read())
    pairs = [tuple(m.group(1).split()) for m in re.finditer(r'kovra_one_way\(([^)]*)\)', text)]
    for pair in pairs:
        if len(pair) != 2: sys.exit(f'{path}: kovra_one_way takes two folders, not {" ".join(pair)!r}')
    return pairs


def under(path, folder):
    return path == folder or path.startswith(folder + '/')


def closure(layers):
    below = {}
    for name, spec in layers.items():  # declaration order: links come first
        s = set()
        for link in spec['LINKS']:
            s.add(link); s |= below[link]
        below[name] = s
    return below


def owner(path, prefixes):
    best = None
    for prefix, layer in prefixes:
        if path == prefix or path.startswith(prefix + '/'):
            if best is None or len(prefix) > len(best[0]): best = (prefix, layer)
    return best[1] if best else None


def unplaced(root, layers):
    """Sources inside the top folders that hold layers but under no layer's folder."""
    prefixes = [(f, n) for n, s in layers.items() for f in s['FOLDERS'] + s['SOURCES']]
    tops = sorted({f.split('/')[0] for n, s in layers.items() for f in s['FOLDERS']})
    for top in tops:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for f in sorted(files):
                rel = os.path.relpath(os.path.join(dirpath, f), root)
                if f.endswith(SOURCE_ENDINGS) and owner(rel, prefixes) is None: yield rel


def scan(root, layers):
    prefixes = [(f, n) for n, s in layers.items() for f in s['FOLDERS'] + s['SOURCES']]
    for n, s in layers.items():
        for folder in s['FOLDERS']:
            for dirpath, _, files in os.walk(os.path.join(root, folder)):
                for f in sorted(files):
                    if not f.endswith(SOURCE_ENDINGS): continue
                    rel = os.path.relpath(os.path.join(dirpath, f), root)
                    if owner(rel, prefixes) != n: continue
                    with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as fh:
                        for number, line in enumerate(fh, 1):
                            m = INCLUDE.match(line)
                            if m:
                                target = owner(m.group(1), prefixes)
                                if target: yield rel, number, m.group(1), n, target


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--root', default=os.path.join(os.path.dirname(__file__), '..'))
    ap.add_argument('--report', action='store_true')
    ap.add_argument('--write-debt', action='store_true')
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    layers = read_layers(os.path.join(root, 'cmake/layers.cmake'))
    below = closure(layers)
    debt_path = os.path.join(root, 'tools/layer_debt.txt')
    debt = set()
    if os.path.exists(debt_path) and not args.write_debt:
        for line in open(debt_path, encoding='utf-8'):
            line = line.strip()
            if line and not line.startswith('#'): debt.add(line)

    one_way = read_one_way(os.path.join(root, 'cmake/layers.cmake'))
    edges = collections.Counter()
    found, seen = [], set()
    for rel, number, inc, layer, target in scan(root, layers):
        if target != layer: edges[(layer, target)] += 1
        for upper, lower in one_way:
            if under(rel, lower) and under(inc, upper):
                found.append(f'{rel}:{number}: includes "{inc}", but {lower} lies below {upper} '
                             f'(kovra_one_way, cmake/layers.cmake)')
        if target == layer or target in below[layer]: continue
        key = f'{rel} -> {inc}'
        seen.add(key)
        if key in debt: continue
        allowed = ', '.join(sorted(below[layer])) or 'nothing'
        found.append(f'{rel}:{number}: includes "{inc}" of layer {target}, but layer {layer} '
                     f'links only {allowed} (cmake/layers.cmake)')

    # A source under no layer's folder escapes the check (and the build); it is reported too.
    for rel in unplaced(root, layers):
        key = f'{rel} -> (no layer)'
        seen.add(key)
        if key not in debt:
            found.append(f'{rel}: lies in no layer\'s folder (cmake/layers.cmake)')

    if args.write_debt:
        with open(debt_path, 'w', encoding='utf-8') as out:
            out.write('# Includes that still cross the layer graph, to be removed; never added to.\n')
            for key in sorted(seen): out.write(key + '\n')
        print(f'{len(seen)} entries written to {debt_path}')
        return 0
    stale = sorted(debt - seen)
    for key in stale:
        found.append(f'tools/layer_debt.txt: "{key}" no longer occurs: remove the line')

    if args.report:
        two_way = sorted({tuple(sorted(e)) for e in edges if (e[1], e[0]) in edges})
        crossing = sum(1 for _ in seen)
        print(f'layers: {len(layers)}; includes against the graph: {crossing} '
              f'(debt {len(debt)}); two-way pairs: {len(two_way)}')
        for a, b in two_way: print(f'  two-way: {a} <-> {b}')
        for scc in cycles(edges):
            print(f'  in one cycle: {" ".join(sorted(scc))}')
        sizes = collections.Counter()
        for n, s in layers.items():
            for folder in s['FOLDERS']:
                for dirpath, _, files in os.walk(os.path.join(root, folder)):
                    sizes[os.path.relpath(dirpath, root)] += sum(f.endswith(SOURCE_ENDINGS) for f in files)
        print('largest folders: ' + ', '.join(f'{d} {c}' for d, c in sizes.most_common(8)))
    for line in found: print(line)
    return 1 if found else 0


def cycles(edges):
    """Strongly connected groups of more than one layer in the include graph (Tarjan)."""
    graph = collections.defaultdict(set)
    for a, b in edges: graph[a].add(b)
    index, low, stack, on, out, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]; counter[0] += 1
        stack.append(v); on.add(v)
        for w in graph[v]:
            if w not in index:
                visit(w); low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = set()
            while True:
                w = stack.pop(); on.discard(w); group.add(w)
                if w == v: break
            if len(group) > 1: out.append(group)

    for v in list(graph):
        if v not in index: visit(v)
    return out


if __name__ == '__main__':
    sys.exit(main())
