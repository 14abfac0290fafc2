#!/bin/sh
# The canvas painter's busy play frame natively and built for the browser (emscripten, run
# under node), in one run: bench/canvas/canvas-wasm.sh [WxH ...]
# Builds into build/canvas-wasm; needs em++ (Debian's emscripten), node, g++ and DejaVu Sans.
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
out="$here/build/canvas-wasm"
mkdir -p "$out/native" "$out/wasm" "$out/inc"
ln -sfn /usr/include/stb "$out/inc/stb"  # only stb's headers, not the whole system's
regular=$(fc-match -f '%{file}' 'DejaVu Sans:style=Book')
bold=$(fc-match -f '%{file}' 'DejaVu Sans:style=Bold')
cd "$here"
# What the painter and the frame need: the engine without its settings store or text files.
srcs=$(ls src/platform/core/*.cpp src/platform/render/*.cpp src/platform/headless/*.cpp \
  src/platform/input/*.cpp src/art/*.cpp src/platform/soft/*.cpp \
  src/platform/web/CanvasPainter.cpp src/platform/web/StbText.cpp bench/canvas/canvas_frames.cpp |
  grep -v -e SettingsStore.cpp -e TextResources.cpp -e SoundArt.cpp)
flags="-std=c++20 -O2 -DNDEBUG -Isrc -I$out/inc"
build() {  # compiler, folder, extra flags
  # every object again when a header changed since the last build (no dependency files here)
  stamp="$2/.built"
  if [ -e "$stamp" ] && [ -n "$(find src bench -name '*.h' -newer "$stamp" | head -1)" ]; then
    rm -f "$2"/*.o
  fi
  for s in $srcs; do echo "$s"; done |
    xargs -P 4 -I{} sh -c "o=$2/\$(echo {} | tr / _).o; [ \"\$o\" -nt {} ] || $1 $flags $3 -c {} -o \"\$o\""
  touch "$stamp"
}
build "g++" "$out/native" "-msse2"
g++ -o "$out/native/canvas_frames" "$out"/native/*.o
# (the engine's coroutines need tail calls, as in the web preset)
build "em++" "$out/wasm" "-msimd128 -msse2 -mtail-call -Wno-deprecated-experimental-coroutine"
# emcc's JavaScript optimizer needs Debian's node-acorn
NODE_PATH=/usr/share/nodejs em++ -O2 -mtail-call -msimd128 -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sENVIRONMENT=node \
  -o "$out/wasm/canvas_frames.js" "$out"/wasm/*.o
# a script of its own, whatever the package.json above it says
mv "$out/wasm/canvas_frames.js" "$out/wasm/canvas_frames.cjs"
echo "native:"
"$out/native/canvas_frames" "$regular" "$bold" "$@"
echo "wasm (node $(node --version)):"
# (emcc 3.1.6 would fetch the .wasm with node 18+'s fetch, which takes no file path)
node --no-experimental-fetch "$out/wasm/canvas_frames.cjs" "$regular" "$bold" "$@"
