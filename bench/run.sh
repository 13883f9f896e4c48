#!/usr/bin/env bash
# Times, on a Release build, the PAF 2.1 import of a file at the import's
# limits (bench/gen_paf21.py: 13000 individuals, 7000 families) into an empty
# database with piped answers, and the export of the database it gives,
# against the floor of reading the file three times (cat FILE FILE FILE).
# A tenth of the file shows whether the time grows linearly. Prints medians
# of several runs, the ratios to the floor and the peak memory.
# Usage: [BENCH_BUILD=DIR] bench/run.sh [runs]   (run by hand; not a test)
# The Release build goes to BENCH_BUILD, by default a folder of this checkout's
# own under the system's temporary folder, so the source tree is not written.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-7}"
build="${BENCH_BUILD:-${TMPDIR:-/tmp}/rwgedcom-bench21-$(printf '%s' "$repo" | cksum | cut -d' ' -f1)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if ! { cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
       cmake --build "$build" --target rwgedcom -j4; } >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  exit 1
fi
python3 "$repo/bench/gen_paf21.py" "$work/full.ged" 1
python3 "$repo/bench/gen_paf21.py" "$work/tenth.ged" 0.1

python3 - "$build/rwgedcom" "$work" "$runs" "$repo/bench" <<'PY'
import os, shutil, statistics, sys

binary, work, runs, bench = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
sys.path.insert(0, bench)
from timing import floor, run


def import_once(ged, db):
    shutil.rmtree(db, ignore_errors=True)
    os.mkdir(db)
    # menu A, continue, database path, GEDCOM file, message text path (here), PAF 2.1, title 1, Y
    return run(binary, f"A\nC\n{db}/\n{ged}\n\n1\n1\nY\n", db)


def export_once(db):
    out = os.path.join(db, "OUT.GED")
    if os.path.exists(out):
        os.remove(out)
    return run(binary, f"C\nC\n{db}/\nOUT.GED\nY\n", db)


medians = {}
for name in ("full", "tenth"):
    ged = os.path.join(work, name + ".ged")
    db = os.path.join(work, "db-" + name)
    import_once(ged, db)  # warm the page cache and the binary
    # Round by round, so that the floor is read in the same moments as the
    # runs it is set against: this machine's speed drifts within a minute.
    imports, exports, floors = [], [], []
    for _ in range(runs):
        floors.append(floor(ged))
        imports.append(import_once(ged, db))
        exports.append(export_once(db))
    floor_time = statistics.median(floors)
    print(f"{name}: {os.path.getsize(ged)} bytes, floor (cat x3) median {floor_time * 1000:.2f} ms")
    for what, timings in (("import", imports), ("export", exports)):
        median = statistics.median(t for t, _ in timings)
        peak = max(p for _, p in timings)
        medians[(name, what)] = median
        print(f"  {what}: median {median * 1000:8.2f} ms  ratio to floor {median / floor_time:6.1f}  "
              f"peak memory {peak / 1024:6.1f} MB")
    print(f"  exported GEDCOM: {os.path.getsize(os.path.join(db, 'OUT.GED'))} bytes")
for what in ("import", "export"):
    growth = medians[("full", what)] / medians[("tenth", what)]
    print(f"{what} growth full / tenth: {growth:.1f} (10 is linear)")
PY
