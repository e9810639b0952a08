# Draws the small XPM images of the program into resources/images/ (python3 scripts/draw-images.py resources/images).
import math, sys, os
OUT = sys.argv[1]

class Canvas:
    def __init__(s, w, h):
        s.w, s.h = w, h
        s.px = [[None]*w for _ in range(h)]
    def set(s, x, y, c):
        if 0 <= x < s.w and 0 <= y < s.h: s.px[y][x] = c
    def rect(s, x0, y0, x1, y1, c):
        for y in range(y0, y1+1):
            for x in range(x0, x1+1): s.set(x, y, c)
    def frame(s, x0, y0, x1, y1, c):
        for x in range(x0, x1+1): s.set(x, y0, c); s.set(x, y1, c)
        for y in range(y0, y1+1): s.set(x0, y, c); s.set(x1, y, c)
    def disc(s, cx, cy, r, c):
        for y in range(s.h):
            for x in range(s.w):
                if (x+0.5-cx)**2 + (y+0.5-cy)**2 <= r*r: s.set(x, y, c)
    def ring(s, cx, cy, r, c, t=1.0):
        for y in range(s.h):
            for x in range(s.w):
                d = math.hypot(x+0.5-cx, y+0.5-cy)
                if r-t <= d <= r: s.set(x, y, c)
    def poly(s, pts, c):
        xs=[p[0] for p in pts]; ys=[p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys))+1):
            for x in range(int(min(xs)), int(max(xs))+1):
                if inside(pts, x+0.5, y+0.5): s.set(x, y, c)
    def line(s, x0, y0, x1, y1, c):
        n = max(abs(x1-x0), abs(y1-y0)) or 1
        for i in range(n+1):
            s.set(round(x0+(x1-x0)*i/n), round(y0+(y1-y0)*i/n), c)
    def save(s, name, var):
        colours = {}
        for row in s.px:
            for c in row:
                if c is not None and c not in colours: colours[c] = None
        keys = ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
        codes = {c: keys[i+1] for i, c in enumerate(colours)}
        lines = ['/* XPM */', 'static const char* %s_xpm[] = {' % var,
                 '"%d %d %d 1",' % (s.w, s.h, len(codes)+1), '"  c None",']
        for c, k in codes.items(): lines.append('"%s c %s",' % (k, c))
        rows = ['"' + ''.join(' ' if c is None else codes[c] for c in row) + '"' for row in s.px]
        lines.append(',\n'.join(rows))
        lines.append('};')
        open(os.path.join(OUT, name), 'w').write('\n'.join(lines) + '\n')

def inside(pts, x, y):
    n = len(pts); j = n-1; r = False
    for i in range(n):
        xi, yi = pts[i]; xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj-xi)*(y-yi)/(yj-yi)+xi: r = not r
        j = i
    return r

BLUE='#1F5FA8'; DARK='#163F6E'; WHITE='#FFFFFF'; GREY='#9A9A9A'; LGREY='#D8D8D8'
GREEN='#2E8B3E'; DGREEN='#1E6B2C'; RED='#C62828'; BLACK='#202020'; YEL='#F2C12E'; PAPER='#FAFAF5'

# ecb32: a ledger with a coin.
c = Canvas(32, 32)
c.rect(4, 3, 25, 28, DARK); c.rect(5, 4, 24, 27, BLUE)
c.rect(7, 4, 8, 27, DARK)
c.rect(11, 8, 22, 13, PAPER); c.frame(11, 8, 22, 13, DARK)
for y in (10, 11): c.line(13, y, 20, y, GREY)
c.disc(24.5, 24.5, 6.5, '#B8860B'); c.disc(24.5, 24.5, 5.5, YEL)
c.rect(23, 21, 26, 22, '#B8860B'); c.rect(23, 24, 26, 25, '#B8860B'); c.rect(22, 21, 23, 28, '#B8860B')
c.save('ecb32.xpm', 'ecb32')

# AddDoc48: a page with a folded corner and a green plus.
c = Canvas(48, 48)
page = [(8, 3), (30, 3), (39, 12), (39, 44), (8, 44)]
c.poly(page, PAPER)
for (a, b) in zip(page, page[1:] + page[:1]): c.line(a[0], a[1], b[0], b[1], GREY)
c.poly([(30, 3), (30, 12), (39, 12)], LGREY); c.line(30, 3, 30, 12, GREY); c.line(30, 12, 39, 12, GREY)
for y in range(17, 40, 4): c.line(13, y, 33, y, '#8FA9C8')
c.disc(35.5, 35.5, 11, DGREEN); c.disc(35.5, 35.5, 10, GREEN)
c.rect(34, 29, 37, 42, WHITE); c.rect(29, 34, 42, 37, WHITE)
c.save('AddDoc48.xpm', 'AddDoc48')

# printer_new: a printer with a sheet.
c = Canvas(32, 32)
c.rect(9, 3, 22, 12, PAPER); c.frame(9, 3, 22, 12, GREY)
c.rect(3, 12, 28, 23, '#5A5A5A'); c.rect(4, 13, 27, 22, '#7D7D7D')
c.rect(4, 13, 27, 14, '#9C9C9C'); c.rect(23, 16, 25, 17, '#6CD46C')
c.rect(8, 20, 23, 28, PAPER); c.frame(8, 20, 23, 28, GREY)
for y in (23, 25): c.line(10, y, 21, y, '#8FA9C8')
c.save('printer_new.xpm', 'printer_new')

# xls: a green sheet with a white X and a small grid.
c = Canvas(32, 32)
c.rect(10, 4, 29, 27, PAPER); c.frame(10, 4, 29, 27, GREY)
for y in (10, 16, 22): c.line(10, y, 29, y, LGREY)
for x in (19,): c.line(x, 4, x, 27, LGREY)
c.rect(2, 8, 18, 24, DGREEN); c.rect(3, 9, 17, 23, GREEN)
for i in range(9):
    for d in (0, 1):
        c.set(6+i+d, 12+i, WHITE); c.set(14-i+d, 12+i, WHITE)
c.save('xls.xpm', 'xls')

# plus and minus: blue round buttons.
for name, vertical in (('plus', True), ('minus', False)):
    c = Canvas(16, 16)
    c.disc(8, 8, 7.5, DARK); c.disc(8, 8, 6.5, BLUE)
    c.rect(4, 7, 11, 8, WHITE)
    if vertical: c.rect(7, 4, 8, 11, WHITE)
    c.save(name + '.xpm', name)

# arrows
def arrow(name, pts):
    c = Canvas(16, 16); c.poly(pts, BLUE)
    for (a, b) in zip(pts, pts[1:] + pts[:1]): c.line(a[0], a[1], b[0], b[1], DARK)
    c.save(name + '.xpm', name)
arrow('up', [(8, 1), (15, 9), (11, 9), (11, 15), (5, 15), (5, 9), (1, 9)])
arrow('down', [(8, 15), (15, 7), (11, 7), (11, 1), (5, 1), (5, 7), (1, 7)])
arrow('right', [(15, 8), (7, 1), (7, 5), (1, 5), (1, 11), (7, 11), (7, 15)])
arrow('left', [(1, 8), (9, 1), (9, 5), (15, 5), (15, 11), (9, 11), (9, 15)])

# Del: a red cross.
c = Canvas(16, 16)
for i in range(12):
    for d in (-1, 0, 1):
        c.set(2+i+d, 2+i, RED); c.set(13-i+d, 2+i, RED)
c.save('Del.xpm', 'Del')

# ShowDate: a small calendar sheet.
c = Canvas(16, 16)
c.rect(1, 2, 14, 14, PAPER); c.frame(1, 2, 14, 14, GREY); c.rect(1, 2, 14, 5, RED)
c.rect(4, 1, 4, 3, BLACK); c.rect(11, 1, 11, 3, BLACK)
for y in (7, 9, 11):
    for x in (3, 6, 9, 12): c.rect(x, y, x+1, y, '#5A5A5A')
c.save('ShowDate.xpm', 'ShowDate')
