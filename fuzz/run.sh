#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 30)
# from a seed corpus made of the project's own fixtures.
#   fuzz/run.sh [SECONDS] [TARGET...]     targets: import21 import20 export dialogue routines
# Fails when a target finds a crash, a leak or a broken invariant.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(import21 import20 export dialogue routines)
build=${FUZZ_BUILD:-$root/build-fuzz}
work=${FUZZ_WORK:-$build/work}

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DRWGEDCOM_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

seed() {  # seed TARGET: fills $work/TARGET/seeds
  local t=$1 dir=$work/$1/seeds
  rm -rf "$dir"; mkdir -p "$dir"
  case $t in
    import21|import20)
      local sub=$t i=0
      for f in "$root"/tests/data/"$sub"/*.ged "$root"/tests/data/lines/*.ged \
               "$root"/tests/data/text/*.ged "$root"/examples/*.ged; do
        [ -f "$f" ] || continue
        i=$((i + 1))
        { printf '\0'; cat "$f"; } > "$dir/empty$i"
        { printf '\1'; cat "$f"; } > "$dir/filled$i"
      done
      if [ "$t" = import21 ]; then
        for f in sample.ged TGC551.ged TGC55CLF.ged; do
          [ -f "$root/../shared/gedcom-samples/$f" ] && { printf '\1'; cat "$root/../shared/gedcom-samples/$f"; } > "$dir/$f"
        done
        # The GEDCOM 7 test files: identifiers of any form, @VOID@, shared notes.
        for f in "$root"/../shared/gedcom-samples/gedcom7/*.ged; do
          [ -f "$f" ] && { printf '\0'; cat "$f"; } > "$dir/gedcom7_$(basename "$f")"
        done
        long=$(printf '7%.0s' $(seq 1 10000))
        printf '\0%s' $'0 HEAD\r\n0 @@@@@ INDI\r\n0 INDI\r\n0 @'"$long"$'@ INDI\r\n1 FAMS @@@@@\r\n1 FAMC @VOID@\r\n1 FAMS @2@\r\n1 SNOTE @N1@\r\n0 @2@ FAM\r\n1 HUSB @'"$long"$'@\r\n1 CHIL @VOID@\r\n0 @N1@ SNOTE @N1@\r\n0 @VOID@ INDI\r\n0 TRLR\r\n' > "$dir/identifiers21"
      fi
      printf '\0%s' $'0 HEAD\r\n0 @I1@ INDI\r\n1 NAME John /Smith/\r\n1 FAMS @F1@\r\n0 @F1@ FAM\r\n1 HUSB @I1@\r\n0 TRLR\r\n' > "$dir/tiny21"
      printf '\0%s' $'0 HEAD\r\n1 CHAR UTF-8\r\n0 @I102233434568@ INDI\r\n1 NAME\r\n2 GIVN Jos\xc3\xa9\r\n1 BIRT\r\n2 TYPE x\r\n2 DATE BET 1900 AND 1910\r\n1 NOTE @N1@\r\n1 NOTE a\r\n2 CONC b\r\n0 @N1@ NOTE n\r\n1 CONT m\r\n0 TRLR\r\n' > "$dir/modern21"
      printf '\0%s' $'0 HEAD\r\n0 @1@INDI\r\n1 NAME John /Smith/\r\n1 FAMI\r\n2 @1@\r\n0 @1@FAMI\r\n1 HUSB\r\n2 @1@\r\n0 EOF\r\n' > "$dir/tiny20"
      ;;
    export)
      # Databases made by importing the fixtures with the real binary.
      local i=0
      for f in "$root"/tests/data/import21/*.ged "$root"/examples/*.ged; do
        [ -f "$f" ] || continue
        i=$((i + 1))
        local db; db=$(mktemp -d)
        cp "$f" "$db/IN.GED"
        printf 'A\nC\n%s\nIN.GED\n\n1\n1\nY\n' "$db" | (cd "$db" && "$build/rwgedcom" >/dev/null 2>&1) || true
        { for n in FAMLFILE MARRFILE MESSFILE LOCATEFL; do cat "$db/$n.DT4" 2>/dev/null || true; printf '=====\n'; done
          printf 'a text line\n\nanother\n'; } > "$dir/db$i"
        rm -rf "$db"
      done
      ;;
    dialogue)
      printf 'S\n' > "$dir/stop"
      printf 'C\nC\nC:\nOUT.GED\nY\n' > "$dir/export"
      printf 'C\nC\n\nOLD.GED\nW\nY\n' > "$dir/overwrite"
      printf 'A\nC\nC:\\\nIN.GED\nC:\\NOTES\n1\n2\nY\n' > "$dir/import21"
      printf 'A\nC\n\nIN.GED\n\n0\n2\n1\nY\n' > "$dir/import20"
      printf 'A\nc\n\nIN.GED\n\n5\n3\n' > "$dir/myroots"
      ;;
    routines)
      printf '19540504A' > "$dir/d1"; printf '10 FEB 1710/1711' > "$dir/d2"
      printf 'John Smith, Jr.' > "$dir/n1"; printf 'Ludwig van der Berg' > "$dir/n2"
      printf ',,Boston,,,,Suffolk' > "$dir/p1"; printf 'abt 050454' > "$dir/d3"
      ;;
  esac
}

status=0
for t in "${targets[@]}"; do
  seed "$t"
  mkdir -p "$work/$t/corpus" "$work/$t/artifacts"
  echo "== fuzz_$t for ${seconds}s"
  if ! (cd "$work/$t" && "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/$t/artifacts/" corpus seeds 2>"$work/$t/log" ); then
    echo "fuzz_$t FAILED; see $work/$t/log and $work/$t/artifacts" >&2
    tail -40 "$work/$t/log" >&2
    status=1
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$work/$t/log" | sed "s/^/  $t /" || true
done
exit $status
