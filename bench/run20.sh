#!/usr/bin/env bash
# Times the PAF 2.0 import of a file at the limits (bench/gen_paf20.py) with
# piped answers on a Release build, against the floor of reading the file
# three times (the import reads it three times), and a tenth of the file for
# linear growth. Prints medians of several runs, the ratios and peak memory.
# Usage: [BENCH_BUILD=DIR] bench/run20.sh [runs]   (run by hand; not a test)
# The Release build goes to BENCH_BUILD, by default a folder of this checkout's
# own under the system's temporary folder, so the source tree is not written.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-7}"
build="${BENCH_BUILD:-${TMPDIR:-/tmp}/rwgedcom-bench20-$(printf '%s' "$repo" | cksum | cut -d' ' -f1)}"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target rwgedcom -j4 >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$repo/bench/gen_paf20.py" "$work/full.ged" 1
python3 "$repo/bench/gen_paf20.py" "$work/tenth.ged" 0.1

python3 - "$build/rwgedcom" "$work" "$runs" "$repo/bench" <<'PY'
import os, shutil, statistics, sys

binary, work, runs, bench = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
sys.path.insert(0, bench)
from timing import floor, run


def import_once(ged):
    db = os.path.join(work, "db")
    shutil.rmtree(db, ignore_errors=True)
    os.mkdir(db)
    # menu A, continue, database path, GEDCOM file, message text path, PAF 2.0, date format 2,
    # title 1, Y
    return run(binary, f"A\nC\n{db}/\n{ged}\n{db}/\n0\n2\n1\nY\n", db)


results = {}
for name in ("full", "tenth"):
    ged = os.path.join(work, name + ".ged")
    import_once(ged)  # warm the page cache
    timings = [import_once(ged) for _ in range(runs)]
    floors = [floor(ged) for _ in range(runs)]
    median = statistics.median(t for t, _ in timings)
    floor_time = statistics.median(floors)
    peak_kb = max(p for _, p in timings)
    results[name] = median
    print(f"{name:5s}: {os.path.getsize(ged):9d} bytes  import median {median * 1000:8.1f} ms  "
          f"floor (cat x3) {floor_time * 1000:6.1f} ms  ratio {median / floor_time:6.1f}  peak {peak_kb / 1024:5.1f} MB")
print(f"growth full / tenth: {results['full'] / results['tenth']:.1f} (10 is linear)")
PY
