#!/usr/bin/env python3
"""Checks the screen tour's view trees (screen_tour --dump) for screens that do not look finished.

    check_screens.py DIR [--allow FILE]
    check_screens.py --tour SCREEN_TOUR --resources DIR [--allow FILE] [--keep DIR]

Each NAME.txt of DIR is one stop's tree: a line per visible view, indented by depth, "Class
(x,y,w,h) what it shows | facts" (frames in window coordinates; the facts are written by
tests/support/view_facts.cpp), and a last "StatusStrip" line. The rules:

  cut       a text ellipsised, with lines left out or drawn past its edges, while its container
            holds it whole (a list scrolled past it is not a cut)
  outside   a text or a control lying partly outside its parent (the content of a scroll view)
  covered   a text or a control under a later view that takes touches and shows something;
            views under a screen-wide mask, alert backdrop or sheet are not compared with it
  stretch   an image stretched with caps smaller than its rounded corners
  word      a button showing neither a title nor anything drawn on its plate
  strip     an empty status strip of another colour than the navigation bar under it

The allow file names findings that stay, one a line: "stop | view | rule | reason", with shell
wildcards in stop and view (a view is its path from its screen, as findings print it).
Exits 1 when a finding is not allowed.
"""
import argparse
import fnmatch
import os
import re
import subprocess
import sys
import tempfile

EPS = 1.0  # points a frame may stray before it counts

LINE = re.compile(r'^(?P<indent> *)(?P<cls>\S+) \((?P<rect>[-0-9.e,]+)\)(?P<desc>.*?)(?: \|(?P<facts>[^|]*))?$')


class Rect:
    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = float(x), float(y), float(w), float(h)

    @staticmethod
    def parse(text):
        return Rect(*text.strip('()').split(','))

    @property
    def right(self):
        return self.x + self.w

    @property
    def bottom(self):
        return self.y + self.h

    def area(self):
        return max(0.0, self.w) * max(0.0, self.h)

    def intersection(self, o):
        x, y = max(self.x, o.x), max(self.y, o.y)
        r, b = min(self.right, o.right), min(self.bottom, o.bottom)
        return Rect(x, y, max(0.0, r - x), max(0.0, b - y))

    def contains(self, o, eps=EPS):
        return (o.x >= self.x - eps and o.y >= self.y - eps and o.right <= self.right + eps
                and o.bottom <= self.bottom + eps)

    def __repr__(self):
        return '(%g,%g,%g,%g)' % (self.x, self.y, self.w, self.h)


class Node:
    def __init__(self, depth, cls, rect, desc, facts, order):
        self.depth, self.cls, self.rect, self.desc, self.order = depth, cls, rect, desc.strip(), order
        self.facts = facts
        self.parent = None
        self.children = []
        self.end = order  # order of the last node of its subtree

    def flag(self, name):
        return self.facts.get(name) is True

    def rect_of(self, name):
        v = self.facts.get(name)
        return Rect.parse(v) if isinstance(v, str) else None

    def size_of(self, name):
        v = self.facts.get(name)
        if not isinstance(v, str):
            return None
        w, h = v.split('x')
        return float(w), float(h)

    def numbers(self, name):
        v = self.facts.get(name)
        return [float(n) for n in v.split(',')] if isinstance(v, str) else None

    def title(self):
        m = re.match(r'"((?:[^"\\]|\\.)*)"', self.desc)
        return m.group(1) if m else None

    def is_text(self):
        return 'text' in self.facts

    def ancestors(self):
        n = self.parent
        while n:
            yield n
            n = n.parent

    def contains_node(self, other):
        return self.order <= other.order <= self.end

    def path(self):
        parts = []
        n = self
        while n:
            parts.append(n.name())
            if 'screen' in n.facts and n is not self:
                parts[-1] = n.facts['screen']
                break
            n = n.parent
        return '/'.join(reversed(parts))

    def name(self):
        t = self.title()
        if t:
            return '%s"%s"' % (self.cls, t[:16])
        siblings = self.parent.children if self.parent else [self]
        same = [s for s in siblings if s.cls == self.cls]
        return self.cls if len(same) == 1 else '%s[%d]' % (self.cls, same.index(self))


def parse_facts(text):
    facts = {}
    for token in (text or '').split():
        if '=' in token:
            k, v = token.split('=', 1)
            facts[k] = v
        else:
            facts[token] = True
    return facts


def parse_tree(text):
    """The nodes of a dump in paint order, and the status strip's facts."""
    nodes, stack, strip = [], [], None
    for raw in text.splitlines():
        if not raw.strip():
            continue
        m = LINE.match(raw)
        if not m:
            raise ValueError('unreadable dump line: %r' % raw)
        if m.group('cls') == 'StatusStrip':
            strip = parse_facts(m.group('facts'))
            continue
        depth = len(m.group('indent')) // 2
        node = Node(depth, m.group('cls'), Rect.parse(m.group('rect')), m.group('desc'),
                    parse_facts(m.group('facts')), len(nodes))
        while stack and stack[-1].depth >= depth:
            stack.pop()
        if stack:
            node.parent = stack[-1]
            stack[-1].children.append(node)
        for a in stack:
            a.end = node.order
        stack.append(node)
        nodes.append(node)
    return nodes, strip


def area_of(node):
    """Where a node's children may lie: its scrolled content, or its frame."""
    return node.rect_of('scroll') or node.rect


def container(node, vertical):
    """The nearest ancestor with room beyond the node's own size along the axis."""
    for a in node.ancestors():
        r = area_of(a)
        size, own = (r.h, node.rect.h) if vertical else (r.w, node.rect.w)
        if size > own + EPS:
            return a
    return None


def screen_rect(nodes):
    return nodes[0].rect if nodes else Rect(0, 0, 320, 568)


def visible_rect(node):
    """The node's frame within the clipping ancestors (scroll views clip)."""
    r = node.rect
    for a in node.ancestors():
        if a.flag('clip') or 'scroll' in a.facts:
            r = r.intersection(a.rect)
    return r


def check_cut(nodes):
    for n in nodes:
        if not n.flag('cut'):
            continue
        need = n.size_of('need')
        if not need:
            continue
        vertical = need[1] > n.rect.h + 0.5 and need[0] <= n.rect.w + 0.5
        c = container(n, vertical)
        if not c:
            continue
        r = area_of(c)
        if vertical:
            room = r.bottom - n.rect.y
            if need[1] <= room + 0.5:
                yield n, 'cut', 'needs %g high, has %g; its container has %g' % (need[1], n.rect.h, room)
        else:
            room = max(r.right - n.rect.x, n.rect.right - r.x)
            if need[0] <= room + 0.5:
                yield n, 'cut', 'needs %g wide, has %g; its container has %g' % (need[0], n.rect.w, room)


def shown_rect(n):
    """What a node shows: a label's text where it is drawn, else its frame."""
    return n.rect_of('text') if n.cls.endswith('Label') and 'text' in n.facts else n.rect


def check_outside(nodes):
    screen = screen_rect(nodes)
    for n in nodes:
        if not (n.is_text() or (is_control(n) and shows_something(n))) or not n.parent:
            continue
        parent = next((a for a in n.ancestors() if a.rect.area() > 0), None)
        if not parent:
            continue
        # What lies past the screen's edge is not seen.
        r = shown_rect(n).intersection(screen)
        if r.area() == 0 or visible_rect(n).intersection(screen).area() == 0:
            continue
        if not area_of(parent).contains(r):
            yield n, 'outside', '%r outside %s %r' % (r, parent.cls, area_of(parent))


def modal_level(nodes):
    """How many screen-wide covers lie under each node (a cover counts for itself and what follows)."""
    covers = [n for n in nodes if n.flag('cover')]
    return {n.order: sum(1 for c in covers if c.order <= n.order) for n in nodes}


def shows_something(n):
    return (n.flag('paints') or n.is_text() or any(k in n.facts for k in ('img.size', 'bg.size')))


def is_control(n):
    """Takes touches itself and is not a list (a list holds what it shows; it is not one thing)."""
    return n.flag('touch') and 'scroll' not in n.facts


def check_covered(nodes):
    level = modal_level(nodes)
    # A list or a picker's list laid over a screen is a popup; the controls in front count.
    takers = [b for b in nodes if is_control(b) and shows_something(b)]
    for a in nodes:
        text = a.is_text()
        # A bare tap area under the controls it lies behind is drawn that way on purpose.
        if not (text or (is_control(a) and shows_something(a))):
            continue
        ra = visible_rect(a).intersection(shown_rect(a))
        if ra.area() == 0:
            continue
        # Wholly under a view painted in front (the map's own search bar under a screen's bar): not
        # seen at all, and the view in front is what a finger meets.
        if any(p.order > a.end and p.flag('paints') and not p.contains_node(a) and visible_rect(p).contains(ra, 0)
               for p in nodes):
            continue
        for b in takers:
            if b.order <= a.end or level[b.order] != level[a.order] or b.contains_node(a):
                continue
            over = ra.intersection(visible_rect(b))
            # Any of a text hidden; a quarter of a control (a badge on a corner is its design).
            if over.w > 2 and over.h > 2 and (text or over.area() >= 0.25 * ra.area()):
                yield a, 'covered', 'under %s %r' % (b.path(), b.rect)
                break


def check_stretch(nodes):
    for n in nodes:
        for prefix in ('bg', 'img'):
            size, drawn = n.size_of(prefix + '.size'), n.size_of(prefix + '.drawn')
            corners = n.numbers(prefix + '.corners')
            if not (size and drawn and corners) or max(corners) <= EPS:
                continue
            caps = n.numbers(prefix + '.caps')
            fx, fy = drawn[0] / size[0], drawn[1] / size[1]
            if caps is None:
                if abs(fx - fy) > 0.05 * max(fx, fy):
                    yield n, 'stretch', '%s %gx%g drawn %gx%g without caps, corners %s' % (
                        prefix, size[0], size[1], drawn[0], drawn[1], n.facts[prefix + '.corners'])
                continue
            left, top, right, bottom = corners
            cl, ct, cr, cb = caps
            bad = []
            if abs(drawn[0] - size[0]) > 0.5:
                if cl == 0 and cr == 0:
                    bad.append('width stretched whole')
                elif cl < left - 0.5 or cr < right - 0.5:
                    bad.append('caps %g,%g under corners %g,%g' % (cl, cr, left, right))
            if abs(drawn[1] - size[1]) > 0.5:
                if ct == 0 and cb == 0:
                    bad.append('height stretched whole')
                elif ct < top - 0.5 or cb < bottom - 0.5:
                    bad.append('caps %g,%g under corners %g,%g' % (ct, cb, top, bottom))
            if bad:
                yield n, 'stretch', '%s %gx%g drawn %gx%g: %s' % (prefix, size[0], size[1], drawn[0], drawn[1],
                                                                  '; '.join(bad))


def check_word(nodes):
    for n in nodes:
        if not (n.flag('button') and n.flag('touch')) or n.title() != '' or n.is_text():
            continue
        if n.rect.w < 1.5 * n.rect.h:
            continue  # a square: a check box, a radio button, a tool's plate
        images = [p for p in ('bg', 'img') if p + '.size' in n.facts]
        if not images and not n.flag('paints'):
            continue  # a tap area drawn by what lies under it
        if any(not n.flag(p + '.plain') for p in images):
            continue  # a picture with something on it
        # Something drawn over the plate: a text or a picture in it or in front of it.
        over = [o for o in nodes if o.order > n.order and (o.is_text() or 'img.size' in o.facts)
                and n.rect.intersection(shown_rect(o)).area() > 0.5 * max(1.0, shown_rect(o).area())]
        if not over:
            yield n, 'word', 'a plate with no title, word or picture on it'


def colour(text):
    v = int(text.lstrip('#'), 16)
    return (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF


def check_strip(nodes, strip):
    if not strip or strip.get('bar', 'none') == 'none' or 'strip' not in strip:
        return
    if float(strip.get('share', 0)) < 0.9:
        return  # the strip shows something of its own
    a, b = colour(strip['strip']), colour(strip['bar'])
    if sum(abs(x - y) for x, y in zip(a, b)) > 24:
        yield None, 'strip', 'strip %s, bar %s' % (strip['strip'], strip['bar'])


RULES = ('cut', 'outside', 'covered', 'stretch', 'word', 'strip')


def check_tree(text):
    """Findings of one dump: (view path, rule, detail)."""
    nodes, strip = parse_tree(text)
    found = []
    for check in (check_cut, check_outside, check_covered, check_stretch, check_word):
        for n, rule, detail in check(nodes):
            found.append((n.path(), rule, detail))
    for _, rule, detail in check_strip(nodes, strip):
        found.append(('StatusStrip', rule, detail))
    return found


def read_allow(path):
    entries = []
    if not path:
        return entries
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            parts = [p.strip() for p in line.split('|')]
            if len(parts) != 4 or parts[2] not in RULES or not parts[3]:
                raise ValueError('%s:%d: want "stop | view | rule | reason"' % (path, number))
            entries.append({'stop': parts[0], 'view': parts[1], 'rule': parts[2], 'reason': parts[3],
                            'used': False})
    return entries


def allowed(entries, stop, view, rule):
    for e in entries:
        if e['rule'] == rule and fnmatch.fnmatchcase(stop, e['stop']) and fnmatch.fnmatchcase(view, e['view']):
            e['used'] = True
            return True
    return False


def check_folder(folder, entries, out=sys.stdout):
    bad = 0
    names = sorted(n for n in os.listdir(folder) if n.endswith('.txt'))
    for name in names:
        stop = name[:-4]
        with open(os.path.join(folder, name), encoding='utf-8') as f:
            findings = check_tree(f.read())
        for view, rule, detail in findings:
            if allowed(entries, stop, view, rule):
                continue
            bad += 1
            print('%s\t%s\t%s\t%s' % (stop, rule, view, detail), file=out)
    for e in entries:
        if not e['used']:
            print('note: allow entry matched nothing: %s | %s | %s' % (e['stop'], e['view'], e['rule']), file=out)
    print('%d trees, %d findings' % (len(names), bad), file=out)
    return bad, len(names)


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument('folder', nargs='?')
    p.add_argument('--allow')
    p.add_argument('--tour', help='screen_tour program: run it with --dump into a fresh folder first')
    p.add_argument('--resources')
    p.add_argument('--keep', help='run the tour into this folder and keep it')
    args = p.parse_args(argv)
    entries = read_allow(args.allow)
    if args.tour:
        with tempfile.TemporaryDirectory(prefix='screen_check_') as temp:
            folder = args.keep or temp
            env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE='1')
            run = subprocess.run([args.tour, args.resources, folder, '--dump'], env=env)
            if run.returncode != 0:
                print('check_screens: the screen tour failed (%d)' % run.returncode)
                return 2
            bad, trees = check_folder(folder, entries)
    elif args.folder:
        bad, trees = check_folder(args.folder, entries)
    else:
        p.error('name a folder of dumps or --tour')
    if trees == 0:
        print('check_screens: no view trees found')
        return 2
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
