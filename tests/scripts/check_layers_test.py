"""The layer check on small trees: what it lets through and what it stops, with the folders named."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(__file__), '..', '..', 'scripts', 'check_layers.py')
CONVENTIONS = '''# Conventions
```layers
engine: platform core render host
game: bridge frame gameplay screens boot
server: engine/platform
```
'''


def run(files):
    with tempfile.TemporaryDirectory() as root:
        with open(os.path.join(root, 'CONVENTIONS.md'), 'w') as f:
            f.write(CONVENTIONS)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckLayers(unittest.TestCase):
    def test_allowed_includes_pass(self):
        rc, out = run({
            'game/screens/Start.cpp': '#include "game/screens/Start.h"\n#include "game/gameplay/Board.h"\n'
                                      '#include "game/bridge/Bridge.h"\n#include "engine/host/Engine.h"\n'
                                      '#include <vector>\n',
            'game/boot/Boot.cpp': '#include "game/screens/Start.h"\n#include "game/frame/Events.h"\n',
            'game/gameplay/Board.cpp': '#include "Board.h"\n#include "../frame/Events.h"\n',
            'game/gameplay/Board.h': '', 'game/frame/Events.h': '',
            'engine/render/Canvas.cpp': '#include "engine/core/Node.h"\n#include "engine/render/Canvas.h"\n',
            'server/Main.cpp': '#include "engine/platform/Http.h"\n#include "server/Store.h"\n',
        })
        self.assertEqual((rc, out), (0, ''))

    def test_wrong_way_includes_fail_naming_both_folders(self):
        cases = [
            ('game/frame/Utils.cpp', '#include "game/gameplay/GameMan.h"\n',
             'game/frame/Utils.cpp:1: game/frame includes game/gameplay (game/gameplay/GameMan.h); '
             'gameplay sits above frame'),
            ('game/gameplay/Scene.cpp', '// x\n#include "../screens/Dialog.h"\n',
             'game/gameplay/Scene.cpp:2: game/gameplay includes game/screens (game/screens/Dialog.h); '
             'screens sits above gameplay'),
            ('engine/core/Node.cpp', '#include "engine/render/Canvas.h"\n',
             'engine/core/Node.cpp:1: engine/core includes engine/render (engine/render/Canvas.h); '
             'render sits above core'),
            ('engine/host/Engine.cpp', '#include "game/boot/GameBoot.h"\n',
             'engine/host/Engine.cpp:1: engine includes game (game/boot/GameBoot.h); engine sits below game'),
            ('game/frame/Net.cpp', '#include "game/shop/Shop.h"\n',
             'game/frame/Net.cpp:1: game/frame includes game/shop (game/shop/Shop.h), a folder not in the stack'),
            ('game/shop/Shop.cpp', '', 'game/shop/Shop.cpp: folder game/shop is not in the stack of CONVENTIONS.md'),
            ('game/Loose.cpp', '', 'game/Loose.cpp: the root of game/ is not in the stack of CONVENTIONS.md'),
            ('server/Main.cpp', '#include "engine/core/Node.h"\n',
             'server/Main.cpp:1: server includes engine/core (engine/core/Node.h); server may use only '
             'engine/platform'),
        ]
        for path, text, message in cases:
            with self.subTest(path=path):
                files = {path: text}
                if '../screens/Dialog.h' in text:
                    files['game/screens/Dialog.h'] = ''
                rc, out = run(files)
                self.assertEqual(rc, 1)
                self.assertEqual(out.splitlines()[0], message)


if __name__ == '__main__':
    unittest.main()
