#!/bin/sh
# The Windows programs under Wine (tools/build-windows.sh --check runs it once
# they are built): the engine, calculator and shell tests, adsr555-calc.exe against
# the Linux adsr555-calc (its simulation too), and adsr555.exe played by a
# user on a headless X display, and on a lab room's small one; and what the
# zip holds. Skipped, saying so,
# where Wine is not installed.
#   tests/windows/check.sh BUILD_DIR [ZIP]   (build-windows, its zip)
set -eu
build=$(realpath "$1")
zip=${2:+$(realpath "$2")}
cd "$(dirname "$0")/../.."
if ! command -v wine >/dev/null 2>&1 || [ ! -x /usr/lib/wine/wine64 ]; then
  echo "SKIPPED: the Windows programs were built but not run: Wine is missing" \
    "(Debian packages wine and wine64; tools/install-deps.sh installs them)" >&2
  exit 0
fi
jobs=$(nproc 2>/dev/null || echo 2)
failed=""

echo "== engine and calculator tests under Wine"
# Wine ready first: CTest lists each program's tests within seconds.
windows/wine-run --start
# Under load Wine now and then fails a test program's start without a word (no
# output, a few hundredths of a second): a failing test runs once more, and a
# real fault fails both times.
ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE display --repeat until-pass:2 \
  || failed="$failed tests"

echo "== the resources in adsr555.exe and adsr555-calc.exe"
# The version blocks, which Explorer shows as the files' properties (their
# texts are UTF-16 in the resource section), and the calculator's icon.
python3 - "$build/adsr555.exe" "$build/adsr555-calc.exe" <<'CHECK' || failed="$failed resources"
import re, subprocess, sys
version = re.search(r"project\(adsr555 VERSION ([0-9.]+)", open("CMakeLists.txt").read()).group(1)
expected = {
    sys.argv[1]: ("ADSR 555 - Générateur de résistances",
                  "Calculateur de résistances pour enveloppe ADSR à 555", "0, 0, 42, alpha"),
    sys.argv[2]: ("ADSR 555 - Générateur de résistances", "adsr555-calc.exe",
                  "adsr555-calc : le calculateur en ligne de commande", version),
}
for program, texts in expected.items():
    image = open(program, "rb").read()
    for text in ("VS_VERSION_INFO",) + texts:
        if text.encode("utf-16-le") not in image:
            sys.exit("FAIL: the version block of %s lacks %r" % (program, text))
listing = subprocess.run(["x86_64-w64-mingw32-windres", "-i", sys.argv[2], "-O", "rc"],
                         capture_output=True, text=True, errors="replace").stdout
if "RT_GROUP_ICON" not in listing:
    sys.exit("FAIL: adsr555-calc.exe has no icon")
print("version blocks and the calculator's icon: ok")
CHECK

if [ -n "$zip" ]; then
  echo "== the zip"
  python3 tests/windows/zip_contents.py "$zip" "$build" || failed="$failed zip"
fi

echo "== adsr555-calc.exe against the Linux adsr555-calc"
# The Linux calculator, built on its own beside the Windows programs.
linux=$build/linux-calc
launcher=""
command -v ccache >/dev/null 2>&1 && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
cmake -S . -B "$linux" -DADSR555_COMPONENTS="engine;calc" $launcher >/dev/null
cmake --build "$linux" -j "$jobs" --target adsr555-calc write_r7_off_capture >/dev/null
tests/windows/compare_calc.sh "$linux/adsr555-calc" "$build/adsr555-calc.exe" \
  "$linux/write_r7_off_capture" || failed="$failed adsr555-calc.exe"
# The simulation, libngspice linked in against Debian's shared library.
python3 tests/windows/compare_simulation.py "$linux/adsr555-calc" "$build/adsr555-calc.exe" \
  windows/wine-run || failed="$failed simulate"

echo "== adsr555.exe played under Wine"
# A fresh Wine server for the new X display: one left from the steps above
# (it lingers 30 s) keeps its desktop on a display that is gone, and the
# program would end before showing a window.
windows/wine-run --stop || true
# The shell's own tests in-process first: tooltips, the PNG of a figure, the
# manifest and icon that Windows reads.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$build" --output-on-failure -L display \
  || failed="$failed shell-tests"
windows/wine-run --stop || true
# A change of scale again from windows the system made at 144 dpi (a screen
# at 150 %, in its prefix), their text compared with the same at 96 dpi.
ADSR555_WINE_DPI=144 xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$build" \
  --output-on-failure -L display -R ScaleChange || failed="$failed shell-tests-144dpi"
ADSR555_WINE_DPI=144 windows/wine-run --stop || true
xvfb-run -a -s "-screen 0 1280x1024x24" python3 tests/windows/end_to_end.py \
  "$build/adsr555.exe" "$build/exit_status.exe" || failed="$failed adsr555.exe"
windows/wine-run --stop || true
# A lab room's screen: design files, the music switch kept, the tool windows'
# places, as the Linux program is checked under openbox.
xvfb-run -a -s "-screen 0 1366x768x24" python3 tests/windows/end_to_end_lab_room.py \
  "$build/adsr555.exe" "$build/exit_status.exe" 1366x768 || failed="$failed adsr555.exe-lab-room"

windows/wine-run --stop || true
if [ -n "$failed" ]; then
  echo "FAILED under Wine:$failed" >&2
  exit 1
fi
echo "the Windows programs pass under Wine"
