import random, subprocess, sys, time
sys.path.insert(0, __import__("os").path.dirname(__import__("os").path.abspath(__file__)))
import smartswap as s
a = sys.argv[1:]
pause = float(a[a.index("--pause") + 1]) if "--pause" in a else 0.6
wid = a[0]
x0, y0, cw, ch, cols, rows = map(int, a[1:7])
mv = s.moves(s.classify(s.cell_colours(s.grab(wid), x0, y0, cw, ch, cols, rows)))
r, c, r2, c2 = random.choice(mv) if mv else (0, 0, 0, 1)
pt = lambda rr, cc: (str(x0 + cc * cw + cw // 2), str(y0 + rr * ch + ch // 2))
subprocess.run(["xdotool", "mousemove", "--window", wid, *pt(r, c), "mousedown", "1", "sleep", "0.05",
                "mousemove", "--window", wid, *pt(r2, c2), "sleep", "0.05", "mouseup", "1"])
time.sleep(pause)
