#!/usr/bin/env python3
"""Runs every benchmark of the calculator and prints each figure beside its
target. Called by tools/bench.sh with the build directory; see there."""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

START_UP_TIME_RATIO = 1.5  # at most this times the floor's time
START_UP_EXTRA_MEMORY_MB = 8  # at most the floor's peak plus this


def real_time_priority():
    """The command prefix that runs a program at real-time priority, when this
    user may (root, or CAP_SYS_NICE): on a busy machine the start-up figures
    then leave out the time other programs' work held the cores. Empty when
    not allowed."""
    prefix = ["chrt", "--fifo", "10"]
    try:
        allowed = subprocess.run(prefix + ["true"], capture_output=True).returncode == 0
    except FileNotFoundError:
        allowed = False
    return prefix if allowed else []


def machine_load():
    """The system's load averages over 1, 5 and 15 minutes, as a string."""
    with open("/proc/loadavg") as loadavg:
        return " ".join(loadavg.read().split()[:3])


def verdict(met):
    return "met" if met else "MISSED"


def start_x_server(prefix):
    """A private Xvfb, started after the command prefix; returns (process, display)."""
    if shutil.which("Xvfb") is None:
        sys.exit("bench: Xvfb is needed for the start-up figures (package xvfb)")
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        prefix + ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            sys.exit("bench: Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def probe(build, program, environment, prefix):
    """(seconds to the first drawing, peak kilobytes, {milestone: seconds})."""
    result = subprocess.run(prefix + [os.path.join(build, "startup_probe"), program],
                            env=environment,
                            capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        sys.exit("bench: " + result.stderr.strip())
    seconds, kilobytes, start = result.stdout.split()
    # The program's own marks (ADSR555_STARTUP_TRACE): "startup <clock> <milestone>".
    marks = {}
    for line in result.stderr.splitlines():
        words = line.split(" ", 2)
        if len(words) == 3 and words[0] == "startup":
            marks.setdefault(words[2], float(words[1]) - float(start))
    return float(seconds), int(kilobytes), marks


def print_breakdown(samples):
    """Each milestone's median time from the launch, in the order they come."""
    times = {}
    for _, _, marks in samples:
        for milestone, seconds in marks.items():
            times.setdefault(milestone, []).append(seconds)
    rows = sorted((statistics.median(s), m) for m, s in times.items() if len(s) * 2 > len(samples))
    rows.append((statistics.median(s for s, _, _ in samples), "first drawing seen by the display"))
    print("start-up breakdown of the program (medians from the launch; the tune decodes on a thread"
          " of its own from 'audio output open' to 'tune playing', beside the toolkit):")
    previous = 0.0
    for seconds, milestone in rows:
        print(f"  {seconds * 1000:6.1f} ms  (+{(seconds - previous) * 1000:5.1f})  {milestone}")
        previous = max(previous, seconds)


def start_up_samples(build, runs, prefix):
    """{"program": [...], "floor": [...]}: probes of the program and of the
    empty dialog, alternated, after one unmeasured run of each."""
    server, display = start_x_server(prefix)
    try:
        environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                           SDL_AUDIODRIVER="dummy", ADSR555_STARTUP_TRACE="1")
        environment.pop("WAYLAND_DISPLAY", None)
        with tempfile.TemporaryDirectory() as runtime:
            environment["XDG_RUNTIME_DIR"] = runtime
            programs = {"program": os.path.join(build, "adsr555"),
                        "floor": os.path.join(build, "empty_dialog")}
            # One unmeasured run of each fills the file cache; then the two
            # alternate, so that the machine's moods fall on both alike.
            for program in programs.values():
                probe(build, program, environment, prefix)
            samples = {name: [] for name in programs}
            for _ in range(runs):
                for name, program in programs.items():
                    samples[name].append(probe(build, program, environment, prefix))
    finally:
        server.terminate()
        server.wait()
    return samples


def start_up(build, runs):
    """The start-up as a user starts the program (normal priority): the figure
    the target is for; then, when this user may, at real-time priority, where
    other programs' work on a busy machine does not fall in the figures."""
    ways = [("as a user starts it (normal priority)", [])]
    if real_time_priority():
        ways.append(("at real-time priority (chrt)", real_time_priority()))
    met = True
    for number, (way, prefix) in enumerate(ways):
        samples = start_up_samples(build, runs, prefix)
        time = {name: statistics.median(s for s, _, _ in runs_) for name, runs_ in samples.items()}
        memory = {name: statistics.median(k for _, k, _ in runs_) / 1024
                  for name, runs_ in samples.items()}
        ratio = time["program"] / time["floor"]
        extra = memory["program"] - memory["floor"]
        print(f"start-up {way}:")
        print_breakdown(samples["program"])
        judged = number == 0  # the target is the user's figure
        time_met = ratio <= START_UP_TIME_RATIO
        memory_met = extra <= START_UP_EXTRA_MEMORY_MB
        print(f"start-up time to the main dialog drawn, median of {runs}: "
              f"{time['program'] * 1000:.0f} ms, floor {time['floor'] * 1000:.0f} ms, "
              f"ratio {ratio:.2f}" + (f" (target <= {START_UP_TIME_RATIO}: {verdict(time_met)})"
                                      if judged else " (beside)"))
        print(f"start-up peak resident memory, median of {runs}: {memory['program']:.1f} MB, "
              f"floor {memory['floor']:.1f} MB, +{extra:.1f} MB" +
              (f" (target <= +{START_UP_EXTRA_MEMORY_MB}: {verdict(memory_met)})" if judged
               else " (beside)"))
        if judged:
            met = time_met and memory_met
    return met


# Targets of the engine's benchmarks, in nanoseconds of the median.
ENGINE_TARGETS_NS = {
    "BM_PartsOfTheWorkedExample": 50e3,  # "parts" under 50 µs
    "BM_MonteCarlo10000Builds": 20e6,  # 10,000 builds under 20 ms on one core
    "BM_SimulateBothSettings": 300e6,  # both settings in ngspice under 300 ms
    "BM_RobustDesignAt95Percent": 50e6,  # a 95 % design, 10,000 builds, under 50 ms
    # The same with a bipolar NE555's every stage in closed form: the parts
    # window shows its progress bar.
    "BM_MonteCarlo10000BuildsWithAnNe555": 150e6,
    "BM_RobustDesignForAnNe555": 1500e6,
    # A keystroke never holds the parts window up for more than 50 ms.
    "BM_KeystrokeBehindALongAnalysis/10000000/0/real_time": 50e6,
    "BM_KeystrokeBehindALongAnalysis/10000/1/real_time": 50e6,
}
# Targets of the diagnosis of a student's capture.
DIAGNOSIS_TARGETS_NS = {
    "BM_DiagnoseCaptureOf10000Points": 200e6,  # cut, fitted, the parts named: 200 ms
}
UNIT_NS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def google_benchmarks(build, program, title, targets, quick):
    command = [os.path.join(build, program), "--benchmark_repetitions=5",
               "--benchmark_report_aggregates_only=true", "--benchmark_format=json"]
    if quick:
        command.append("--benchmark_min_time=0.05")
    print(f"{title} (Google Benchmark; medians of 5 repetitions):", flush=True)
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"bench: {program} failed\n" + result.stderr)
    met = True
    for run in json.loads(result.stdout)["benchmarks"]:
        if run.get("aggregate_name") != "median":
            continue
        name = run["run_name"]
        nanoseconds = run["real_time"] * UNIT_NS[run["time_unit"]]
        line = f"  {name:<32} {run['real_time']:10.3f} {run['time_unit']}"
        if name in targets:
            target = targets[name]
            line += f"  (target <= {target / 1e3:g} us: {verdict(nanoseconds <= target)})"
            met = met and nanoseconds <= target
        print(line)
    return met


# The capture importer on a million rows of a time and two channels.
CAPTURE_TARGET_S = 0.5
CAPTURE_PEAK_TARGET_MB = 100


def capture(build, quick):
    command = [os.path.join(build, "capture_bench"), "--benchmark_format=json"]
    if not quick:
        command += ["--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"]
    print("capture import (Google Benchmark):", flush=True)
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("bench: capture_bench failed\n" + result.stderr)
    runs = json.loads(result.stdout)["benchmarks"]
    run = next((r for r in runs if r.get("aggregate_name") == "median"), runs[0])
    seconds = run["real_time"] * UNIT_NS[run["time_unit"]] / 1e9
    peak = max(r["peak_MB"] for r in runs)
    time_met = seconds <= CAPTURE_TARGET_S
    memory_met = peak <= CAPTURE_PEAK_TARGET_MB
    print(f"  a million-row, two-channel CSV read: {seconds * 1000:.0f} ms "
          f"(target <= {CAPTURE_TARGET_S * 1000:.0f} ms: {verdict(time_met)}), "
          f"peak resident memory {peak:.0f} MB "
          f"(target <= {CAPTURE_PEAK_TARGET_MB} MB: {verdict(memory_met)})")
    return time_met and memory_met


def music(build, source, quick, long_play):
    tunes = [os.path.join(source, "resources", "tunes", name) for name in ("main.mod", "level2.it")]
    minutes = "1" if quick else "10"
    seconds = "5" if quick else ("600" if long_play else "30")
    # Other programs' work fills the caches the audio thread wakes to, and the
    # real-time figures grow with it: the machine's load goes beside them.
    print(f"music: the machine's load average before (1, 5, 15 minutes): {machine_load()}",
          flush=True)
    result = subprocess.run([os.path.join(build, "music_bench"), "--render-minutes", minutes,
                             "--realtime-seconds", seconds] + tunes,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    print(result.stdout, end="")
    if result.returncode not in (0, 1):
        sys.exit("bench: music_bench failed")
    return result.returncode == 0


def key_latency(build, source, quick):
    tune = os.path.join(source, "resources", "tunes", "main.mod")
    result = subprocess.run([os.path.join(build, "key_latency_bench"), "--presses",
                             "20" if quick else "100", tune],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    print(result.stdout, end="")
    if result.returncode not in (0, 1):
        sys.exit("bench: key_latency_bench failed")
    return result.returncode == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build")
    parser.add_argument("--quick", action="store_true",
                        help="short runs: a check that everything runs, not figures to quote")
    parser.add_argument("--long-play", action="store_true",
                        help="play each tune in real time for 10 minutes")
    parser.add_argument("--runs", type=int, default=15, help="start-up runs of each program")
    arguments = parser.parse_args()
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

    met = google_benchmarks(arguments.build, "engine_bench", "engine", ENGINE_TARGETS_NS,
                            arguments.quick)
    met = capture(arguments.build, arguments.quick) and met
    met = google_benchmarks(arguments.build, "diagnosis_bench", "diagnosis", DIAGNOSIS_TARGETS_NS,
                            arguments.quick) and met
    met = music(arguments.build, source, arguments.quick, arguments.long_play) and met
    met = key_latency(arguments.build, source, arguments.quick) and met
    met = start_up(arguments.build, 3 if arguments.quick else arguments.runs) and met
    print("every target met" if met else "some targets MISSED")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
