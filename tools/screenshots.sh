#!/bin/sh
# Pictures of the program's dialogs and a tooltip, taken from the real program
# running offscreen (no display, no sound), into docs/screenshots/: main.png,
# level2.png, about.png, tooltip.png, parts.png, bands.png, parts_working.png, parts_robust.png,
# breadboard.png, envelope.png,
# envelope_keys.png, and the same at
# 192 dpi (a desktop scaled to 200 %) in docs/screenshots/192dpi/. Builds
# what it needs in build/ first.
set -eu
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build"
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target shell_screenshots
mkdir -p docs/screenshots/192dpi
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$build/shell_screenshots" docs/screenshots
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 SDL_AUDIODRIVER=dummy \
  "$build/shell_screenshots" docs/screenshots/192dpi
echo "written: docs/screenshots/main.png level2.png about.png tooltip.png parts.png bands.png parts_working.png parts_robust.png breadboard.png envelope.png envelope_keys.png," \
  "and the same in docs/screenshots/192dpi/"
