#!/usr/bin/env python3
"""The contrast of the words a family reads, measured from screenshots.

For each screenshot: the menu's words (the band under the menu's icons,
its ground against its lightest pixels) and the words on the board's
pictures (each 64-pixel cell with a white ground: its word band's darkest
pixels against the white), as WCAG 2 measures contrast (1 to 21), and the
height of the menu's letters in pixels.

    tools/measure_contrast.py SHOT.png...
"""
import subprocess
import sys
from collections import Counter


def load(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True)
    width, height = map(int, size.stdout.split())
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return width, height, raw


def luminance(rgb):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def main(paths):
    for path in paths:
        width, height, raw = load(path)

        def at(x, y):
            i = (y * width + x) * 3
            return tuple(raw[i:i + 3])

        # The menu's words: the band 80 to 99 pixels down the strip.
        band = [at(x, y) for y in range(82, 102) for x in range(4, 296)]
        ground = Counter(band).most_common(1)[0][0]
        lightest = max(band, key=luminance)
        rows = [y for y in range(82, 102) if any(contrast(at(x, y), ground) > 3 for x in range(4, 296))]
        menu = contrast(lightest, ground)
        # Words on pictures: the lower 27 pixels of each board cell with a
        # white ground.
        words = []
        for row in range(8):
            for column in range(4):
                x0, y0 = column * 71 + 7, 105 + row * 71 + 6
                if y0 + 64 > height:
                    continue
                cell_band = [at(x, y) for y in range(y0 + 37, y0 + 64) for x in range(x0 + 2, x0 + 62)]
                if Counter(cell_band).most_common(1)[0][0] != (255, 255, 255):
                    continue
                darkest = min(cell_band, key=luminance)
                if contrast(darkest, (255, 255, 255)) > 3:
                    words.append(contrast(darkest, (255, 255, 255)))
        on_pictures = f"{min(words):.1f}:1 over {len(words)} cells" if words else "no word cells"
        print(f"{path}: menu words {menu:.1f}:1, {len(rows)} pixel rows of letters; words on pictures {on_pictures}")


if __name__ == "__main__":
    main(sys.argv[1:])
