#!/bin/bash
# window-measure.sh - the whole game measured as a process under Xvfb, side by side with the
# desktop match-3 games a Debian player would pick instead (Gweled, KDiamond) when they are
# installed: start-up to the mapped window, resident memory, CPU while idle and while a swap
# is made every 0.6 s, and the X server's CPU. The runs are interleaved (one run of each
# program in turn, REPS times), so a busy machine slows them alike; medians are printed.
#
# usage: bench/window-measure.sh [-r REPS] [-o OUTDIR] [-b VELMORA] [-B OTHER] [-n]
#   -r REPS    runs of each case (default 5)
#   -o OUTDIR  logs and screenshots (default ./window-measure-out)
#   -b BIN     the game binary (default build/release/src/velmora)
#   -B OTHER   a second build of the game (before a change), measured in level 1 after
#              each run of the first: case "other"
#   -n         no peers, the game only
# CASES="level gweled" (environment) runs only those cases: home map level level1080 gweled
# kdiamond mapentry mapentry1080. The mapentry cases (not run unless named) click Play on the
# home screen and read the game's --frame-times record: the longest and second longest frame
# from the scene change to the world map at rest, at 480 x 800 and in a window sized to a
# 1920 x 1080 screen before the click; with -B the other build's entry is measured after each.
# Needs Debian's xvfb xdotool x11-utils imagemagick (and python3). The peers need no sound
# card: each run gets a fresh HOME whose .asoundrc is the null device.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
REPS=5 OUT=./window-measure-out BIN=$HERE/../build/release/src/velmora PEERS=1 OTHER=
while getopts r:o:b:B:n o; do
  case $o in
    r) REPS=$OPTARG;; o) OUT=$OPTARG;; b) BIN=$OPTARG;; B) OTHER=$OPTARG;; n) PEERS=0;;
    *) sed -n '2,21p' "$0"; exit 2;;
  esac
done
for t in Xvfb xdotool xwininfo import python3; do
  command -v $t >/dev/null || { echo "window-measure: needs $t (xvfb xdotool x11-utils imagemagick python3)" >&2; exit 2; }
done
[ -x "$BIN" ] || { echo "window-measure: no game binary at $BIN (build the release preset)" >&2; exit 2; }
BIN=$(cd "$(dirname "$BIN")" && pwd)/$(basename "$BIN")
mkdir -p "$OUT"; OUT=$(cd "$OUT" && pwd)
SEED=$(mktemp -d /tmp/window-measure.XXXXXX)
trap 'rm -rf "$SEED"' EXIT
printf 'pcm.!default { type null }\nctl.!default { type null }\n' >"$SEED/.asoundrc"
M="$HERE/window/peer-measure.sh"
GWELED=$(command -v gweled || ls /usr/games/gweled 2>/dev/null)
KDIAMOND=$(command -v kdiamond || ls /usr/games/kdiamond 2>/dev/null)
[ "$PEERS" = 1 ] || GWELED= KDIAMOND=
export PATH="$HERE/window:$PATH"

# Velmora's clicks at 480 x 800 (window pixels). For 1920 x 1080 the level is entered at
# 480 x 800 and the window then sized to the whole screen (Xvfb has no window manager to make
# it full screen; and the world map fills a wide window, its level 1 then below the edge);
# the play view is the window's height tall and centred.
clicks() {  # $1 = 1 or "big", then x,y pairs: one xdotool line
  local big=$1 s="sleep 9;"; shift
  for xy in "$@"; do
    s+=" xdotool mousemove --window \$WID ${xy%,*} ${xy#*,} click 1; sleep 4;"
  done
  [ "$big" = big ] && s+=" xdotool windowmove \$WID 0 0 windowsize \$WID 1920 1080; sleep 2;"
  echo "$s"
}
TOMAP="240,282"
TOLEVEL="240,282 337,740 240,498 150,638"   # Play, level 1, Play, past the tips
swaps() {  # $1 = scale, $2 = x offset: drag swaps on level 1's board (x0 16, y0 120, 64 px cells)
  awk -v k=$1 -v d=$2 'BEGIN{printf "python3 '"$HERE"'/window/dragswap.py $WID %d %d %d %d 7 9 --pause 0.6", d+16*k, 120*k, 64*k, 64*k}'
}

run() {  # $1 = case label, then peer-measure options and the command
  local label=$1; shift
  [ -z "${CASES:-}" ] || [[ " $CASES " == *" $label "* ]] || return 0
  local line
  line=$("$M" -x -r 1 -w 0 -H "$SEED" -o "$OUT/$label" "$@" 2>/dev/null | grep '^run=1 ' || true)
  echo "$label $line" | tee -a "$OUT/runs.txt"
}

# The frames of entering the world map in a --frame-times record: from a second before the
# map's first frame (the click on Play, and the press drawn on the home screen) to six seconds
# after it, the map built and at rest. Prints entry_max_ms, entry_second_ms and entry_over33.
entry_frames() {
  awk '!/^#/ { n++; t[n] = $1; w[n] = $2; s[n] = $4 }
    END {
      for (i = 1; i <= n; i++) if (s[i] == "MapScene") { from = i; break }
      while (from > 1 && t[from - 1] >= t[i] - 1000) from--
      until = from ? t[i] + 6000 : 0
      if (!from) { print "entry_max_ms=NA entry_second_ms=NA entry_over33=NA"; exit }
      a = b = 0; over = 0
      for (i = from; i <= n && t[i] <= until; i++) {
        if (w[i] > a) { b = a; a = w[i] } else if (w[i] > b) b = w[i]
        if (w[i] > 33) over++
      }
      printf "entry_max_ms=%.1f entry_second_ms=%.1f entry_over33=%d\n", a, b, over
    }' "$1" 2>/dev/null
}

mapentry() {  # $1 = case label, $2 = binary, $3 = "big" for 1920 x 1080
  local label=$1 bin=$2 big=${3:-}
  [ -n "${CASES:-}" ] && [[ " $CASES " == *" ${label#other} "* ]] || return 0
  local frames="$OUT/$label/frames-$r.txt" prep line
  mkdir -p "$OUT/$label"
  if [ "$big" = big ]; then
    prep='sleep 9; xdotool windowmove $WID 0 0 windowsize $WID 1920 1080; sleep 3; xdotool mousemove --window $WID 960 381 click 1; sleep 9'
  else
    prep='sleep 9; xdotool mousemove --window $WID 240 282 click 1; sleep 9'
  fi
  line=$("$M" -x -r 1 -w 0 -H "$SEED" -o "$OUT/$label" ${big:+-g 1920x1080x24} -s 1 -i 1 \
      -p "$prep" -- "$bin" --frame-times "$frames" 2>/dev/null | grep '^run=1 ' || true)
  echo "$label $line $(entry_frames "$frames")" | tee -a "$OUT/runs.txt"
}

: >"$OUT/runs.txt"
K=1.35 DX=636   # 1920 x 1080: the view is 648 x 1080 at x 636
for r in $(seq 1 "$REPS"); do
  echo "# round $r of $REPS" >&2
  run home -s 3 -i 10 -p "sleep 9" -- "$BIN"   # the loading screen takes ~5 s, more on a busy machine
  run map -s 3 -i 10 -p "$(clicks 1 $TOMAP)" -- "$BIN"
  run level -s 3 -i 10 -A 10 -p "$(clicks 1 $TOLEVEL)" -a "$(swaps 1 0)" -- "$BIN"
  [ -n "$OTHER" ] && run other -s 3 -i 10 -A 10 -p "$(clicks 1 $TOLEVEL)" -a "$(swaps 1 0)" \
      -- "$OTHER"
  run level1080 -g 1920x1080x24 -s 3 -i 10 -A 10 -p "$(clicks big $TOLEVEL)" \
      -a "$(swaps $K $DX)" -- "$BIN"
  [ -n "$GWELED" ] && run gweled -s 3 -i 10 -A 10 -p 'sleep 3; xdotool mousemove --window $WID 50 180 click 1; sleep 2' \
      -a 'python3 '"$HERE"'/window/smartswap.py $WID 0 26 48 48 8 8 --pause 0.6' -- "$GWELED"
  [ -n "$KDIAMOND" ] && run kdiamond -b -s 3 -i 10 -A 10 -p 'sleep 3' \
      -a 'python3 '"$HERE"'/window/smartswap.py $WID 12 54 23 23 12 12 --pause 0.6' -- "$KDIAMOND"
  mapentry mapentry "$BIN"
  [ -n "$OTHER" ] && mapentry othermapentry "$OTHER"
  mapentry mapentry1080 "$BIN" big
  [ -n "$OTHER" ] && mapentry othermapentry1080 "$OTHER" big
done

# Medians per case and metric, then the table.
awk '
  { c = $1; seen[c] = 1
    for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[2] ~ /^[0-9.]+$/) { n = ++cnt[c, kv[1]]; v[c, kv[1], n] = kv[2] } }
    # every start of the game at 480 x 800 counts for its start-up time
    if (c == "home" || c == "map" || c == "level")
      for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "startup_ms" && kv[2] ~ /^[0-9]+$/) { n = ++cnt["velmora", "startup_ms"]; v["velmora", "startup_ms", n] = kv[2] } } }
  function med(c, m,   n, i, j, t, a) {
    n = cnt[c, m]; if (!n) return "NA"
    for (i = 1; i <= n; i++) a[i] = v[c, m, i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function mb(x) { return x == "NA" ? "NA" : sprintf("%.1f MB", x / 1024) }
  function pc(x) { return x == "NA" ? "NA" : sprintf("%.2f %%", x) }
  function ms(x) { return x == "NA" ? "NA" : sprintf("%.0f ms", x) }
  function ratio(a, b) { return (a == "NA" || b == "NA" || b + 0 == 0) ? "" : sprintf(" (%.2f x Gweled)", a / b) }
  END {
    g = ("gweled" in seen); k = ("kdiamond" in seen)
    printf "| figure | Velmora | Gweled | KDiamond |\n|---|---|---|---|\n"
    row("start-up to the mapped window, ms", med("velmora", "startup_ms"), med("gweled", "startup_ms"), med("kdiamond", "startup_ms"), "")
    row("CPU while playing (a swap every 0.6 s), 480 x 800", pc(med("level", "act_cpu")), pc(med("gweled", "act_cpu")), pc(med("kdiamond", "act_cpu")), ratio(med("level", "act_cpu"), med("gweled", "act_cpu")))
    if ("other" in seen) row("CPU while playing, the other build (-B)", pc(med("other", "act_cpu")), "", "", "")
    if ("other" in seen) row("idle in a level, the other build (-B)", pc(med("other", "idle_cpu")), "", "", "")
    row("the same at 1920 x 1080 (window sized to the screen)", pc(med("level1080", "act_cpu")), "", "", "")
    row("X server CPU while playing", pc(med("level", "act_xcpu")), pc(med("gweled", "act_xcpu")), pc(med("kdiamond", "act_xcpu")), "")
    row("idle, board at rest in a level", pc(med("level", "idle_cpu")), pc(med("gweled", "idle_cpu")), pc(med("kdiamond", "idle_cpu")), "")
    row("idle, world map / home", pc(med("map", "idle_cpu")) " / " pc(med("home", "idle_cpu")), "", "", "")
    row("resident memory: home / map / level 1", mb(med("home", "rss_kb")) " / " mb(med("map", "rss_kb")) " / " mb(med("level", "rss_kb")), mb(med("gweled", "rss_kb")), mb(med("kdiamond", "rss_kb")), "")
    row("resident memory, level 1 at 1920 x 1080", mb(med("level1080", "rss_kb")), "", "", "")
    if ("mapentry" in seen) row("entering the world map: longest / second frame, 480 x 800", ms(med("mapentry", "entry_max_ms")) " / " ms(med("mapentry", "entry_second_ms")), "", "", "")
    if ("othermapentry" in seen) row("the same, the other build (-B)", ms(med("othermapentry", "entry_max_ms")) " / " ms(med("othermapentry", "entry_second_ms")), "", "", "")
    if ("mapentry1080" in seen) row("entering the world map, 1920 x 1080", ms(med("mapentry1080", "entry_max_ms")) " / " ms(med("mapentry1080", "entry_second_ms")), "", "", "")
    if ("othermapentry1080" in seen) row("the same, the other build (-B)", ms(med("othermapentry1080", "entry_max_ms")) " / " ms(med("othermapentry1080", "entry_second_ms")), "", "", "")
    n = cnt["level", "startup_ms"]; printf "\nmedians of %d interleaved runs each\n", n
  }
  function row(name, a, b, c, extra) { printf "| %s | %s%s | %s | %s |\n", name, a, extra, b, c }
' "$OUT/runs.txt" | tee "$OUT/table.md"
