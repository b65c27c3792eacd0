#!/usr/bin/env python3
"""The screen check's rules on small hand-made view trees: for each rule a tree it passes and one
it flags, and the allow list."""
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import check_screens  # noqa: E402

SCREEN = 'Window (0,0,320,568) |\n  View (0,64,320,504) | screen=Sample\n'


def tree(*lines, strip='StatusStrip (0,0,320,20) | strip=#202020 share=1.00 bar=#202020'):
    return SCREEN + ''.join('    ' + line + '\n' for line in lines) + strip + '\n'


# rule, a tree it passes, a tree it flags (and the view it names)
CASES = [
    ('cut',
     # Cut, but its row has no more room; and a list scrolled past a label.
     tree('View (10,100,100,20) |',
          '  Label (10,100,60,20) "长长的名字" | text=(10,100,60,20) need=150x20 cut',
          'ScrollView (0,200,320,100) | clip scroll=(0,150,320,400) touch',
          '  Label (10,190,100,20) "一行字" | text=(10,190,45,20) need=45x20'),
     tree('View (10,100,146,20) |',
          '  Label (10,100,40,20) "30元/份" | text=(10,100,30,20) need=47x20 cut'),
     'Sample/View/Label"30元/份"'),
    ('cut',  # lines left out while the box below is free
     tree('View (0,100,320,100) |',
          '  Label (10,100,300,20) "一段话" | text=(10,100,300,20) need=300x40'),
     tree('View (0,100,320,100) |',
          '  Label (10,100,300,20) "一段很长的话" | text=(10,100,300,20) need=300x40 cut'),
     'Sample/View/Label"一段很长的话"'),
    ('outside',
     # Inside its card, and inside the scrolled content though past the scroll view's frame.
     tree('View (0,100,320,50) |',
          '  Button (280,110,30,30) "" | button touch bg.size=30x30 bg.drawn=30x30',
          'ScrollView (0,200,320,100) | clip scroll=(0,200,320,400) touch',
          '  Label (10,320,100,20) "下面" | text=(10,320,30,20) need=30x20'),
     tree('View (0,100,320,50) |',
          '  Button (280,130,30,30) "" | button touch bg.size=30x30 bg.drawn=30x30',
          # Past the screen's edge, nothing is seen.
          '  Button (300,110,30,30) "" | button touch bg.size=30x30 bg.drawn=30x30'),
     'Sample/View/Button[0]'),
    ('covered',
     # A button beside the price; and the price under a screen-wide mask with its own button.
     tree('View (0,100,320,50) |',
          '  Label (10,110,100,20) "30元" | text=(10,110,30,20) need=30x20',
          '  Button (250,110,60,30) "菜单" | button touch text=(260,115,40,20) need=60x30',
          # The map's search bar wholly under the screen's bar and its back button.
          'Button (8,19,304,44) "" | button touch bg.size=20x20 bg.drawn=304x44 bg.caps=10,10,9,9',
          '  Label (46,32,126,16) "搜索地点" | text=(46,32,126,16) need=126x16',
          'NavigationBar (0,20,320,44) | paints',
          '  Button (1,27,50,30) "" | button touch bg.size=50x30 bg.drawn=50x30',
          'MaskView (0,0,320,568) | cover',
          '  Button (20,100,280,40) "确定" | button touch text=(140,110,40,20) need=280x40'),
     tree('View (0,100,320,50) |',
          '  Label (10,110,100,20) "30元" | text=(10,110,30,20) need=30x20',
          'Button (20,105,60,30) "" | button touch bg.size=60x30 bg.drawn=60x30'),
     'Sample/View/Label"30元"'),
    ('stretch',
     # Caps as wide as the corners; a square plate stretched whole.
     tree('Button (10,100,160,38) "确定" | button touch text=(70,110,40,20) need=160x38 bg.size=20x20 '
          'bg.drawn=160x38 bg.caps=10,10,9,9 bg.corners=4,4,4,4',
          'ImageView (0,200,320,40) | img.size=30x30 img.drawn=320x40 img.corners=0,0,0,0'),
     tree('Button (10,100,160,38) "确定" | button touch text=(70,110,40,20) need=160x38 bg.size=20x20 '
          'bg.drawn=160x38 bg.caps=1,1,18,18 bg.corners=4,4,4,4'),
     'Sample/Button"确定"'),
    ('stretch',  # a rounded picture scaled out of its shape
     tree('ImageView (0,200,60,60) | img.size=30x30 img.drawn=60x60 img.corners=5,5,5,5'),
     tree('ImageView (0,200,120,30) | img.size=30x30 img.drawn=120x30 img.corners=5,5,5,5'),
     'Sample/ImageView'),
    ('word',
     # A glyph plate, a plate with its word drawn over it, and a bare tap area.
     tree('Button (10,100,50,30) "" | button touch bg.size=50x30 bg.drawn=50x30 bg.corners=4,4,4,4',
          'Button (70,100,80,45) "" | button touch bg.size=20x20 bg.drawn=80x45 bg.corners=0,0,0,0 bg.plain',
          'Label (90,110,40,20) "周边" | text=(90,110,30,20) need=30x20',
          'Button (0,200,320,44) "" | touch'),
     tree('Button (256,461,64,32) "" | button touch bg.size=64x32 bg.drawn=64x32 bg.corners=4,4,4,4 bg.plain'),
     'Sample/Button'),
    ('strip',
     # The same colour; and a strip that shows something of its own.
     tree(),
     tree(strip='StatusStrip (0,0,320,20) | strip=#ffffff share=1.00 bar=#202020'),
     'StatusStrip'),
]


class Rules(unittest.TestCase):
    def test_each_rule_passes_a_finished_tree_and_flags_a_faulty_one(self):
        for rule, good, bad, view in CASES:
            with self.subTest(rule=rule, view=view):
                self.assertEqual([f for f in check_screens.check_tree(good) if f[1] == rule], [])
                found = [(f[0], f[1]) for f in check_screens.check_tree(bad)]
                self.assertIn((view, rule), found)

    def test_a_strip_with_its_own_content_is_not_compared(self):
        busy = tree(strip='StatusStrip (0,0,320,20) | strip=#ffffff share=0.60 bar=#202020')
        self.assertEqual(check_screens.check_tree(busy), [])

    def test_unreadable_lines_are_an_error(self):
        with self.assertRaises(ValueError):
            check_screens.parse_tree('Window 0,0,320,568\n')


class AllowList(unittest.TestCase):
    def run_folder(self, trees, allow_text):
        with tempfile.TemporaryDirectory() as folder:
            for name, text in trees.items():
                with open(os.path.join(folder, name + '.txt'), 'w', encoding='utf-8') as f:
                    f.write(text)
            allow = os.path.join(folder, 'allow')
            with open(allow, 'w', encoding='utf-8') as f:
                f.write(allow_text)
            out = io.StringIO()
            bad, _ = check_screens.check_folder(folder, check_screens.read_allow(allow), out)
            return bad, out.getvalue()

    def test_findings_are_allowed_by_stop_view_and_rule(self):
        trees = {'1025_dishes': CASES[0][2], '1026_other': CASES[0][2]}
        bad, out = self.run_folder(trees, '# kept by the layout\n'
                                   '1025_* | Sample/View/Label"30*" | cut | the row is laid out so\n')
        self.assertEqual(bad, 1)
        self.assertIn('1026_other\tcut\tSample/View/Label"30元/份"', out)
        # Another rule or stop is not allowed by the entry; an entry that matches nothing is named.
        bad, out = self.run_folder({'1025_dishes': CASES[0][2]}, '1025_* | * | outside | the row is laid out so\n')
        self.assertEqual(bad, 1)
        self.assertIn('allow entry matched nothing', out)

    def test_entries_without_a_reason_or_with_an_unknown_rule_are_refused(self):
        for line in ('1025 | * | cut |\n', '1025 | * | overlap | reason\n', '1025 | * | cut\n'):
            with self.subTest(line=line), self.assertRaises(ValueError):
                self.run_folder({}, line)


if __name__ == '__main__':
    unittest.main()
