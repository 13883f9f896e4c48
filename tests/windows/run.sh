#!/usr/bin/env bash
# tests/windows/run.sh WIN_BUILD LINUX_BUILD: the program's binary-level
# tests with rwgedcom.exe under Wine. First the piped end-to-end scripts of
# tests/e2e, with the .exe in place of the Linux binary; then the same runs
# of both builds side by side, each in its own copy of the same folder, with
# the exit status, standard output, standard error and every file left in
# the folder compared byte for byte (the time of day in a GEDCOM header
# aside): the command line, the dialogue through a pipe, the examples, the
# sample files (../shared/gedcom-samples, skipped with a reason where
# absent), and an import that fails, crashes or is interrupted, undone.
# Last, what only Windows shows: the lock held by another run, a file held
# open by another program, long and non-ASCII paths, and the native drives.
set -uo pipefail
win_build=$(cd "$1" && pwd)
linux_build=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
samples=${RW_SAMPLES:-$root/../shared/gedcom-samples}

exe=$win_build/rwgedcom.exe
exe_test=$win_build/tests/rwgedcom-test.exe
hold_exe=$win_build/tests/hold-file.exe
bin=$linux_build/rwgedcom
bin_test=$linux_build/tests/rwgedcom-test
for program in "$exe" "$exe_test" "$hold_exe" "$bin" "$bin_test"; do
  [ -f "$program" ] || { echo "FAIL: no $program (make windows and make build first)" >&2; exit 1; }
done

wine=${WINE:-}
[ -n "$wine" ] || wine=$(command -v wine64 || true)
[ -n "$wine" ] || { [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64; }
[ -n "$wine" ] || wine=$(command -v wine || true)
[ -n "$wine" ] || { echo "FAIL: no Wine (apt-get install wine64)" >&2; exit 1; }

# One Wine prefix for every run, kept in the build folder: its first start
# takes some seconds.
export WINEPREFIX=${WINEPREFIX:-$win_build/wine-prefix}
export WINEDEBUG=-all
unset RWGEDCOM_CODEPAGE
for variable in $(compgen -e | grep '^RWGEDCOM_DRIVE_' || true); do unset "$variable"; done

work=$(mktemp -d)
trap '[ -n "${RW_KEEP:-}" ] || rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$wine" "$exe" --version >/dev/null 2>&1 || { echo "FAIL: $exe does not start under $wine" >&2; exit 1; }

# Programs that run the .exe under Wine, for the scripts that take a binary.
wrap() {
  cat >"$work/$1" <<EOF
#!/usr/bin/env bash
export WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all
exec "$wine" "$2" "\$@"
EOF
  chmod +x "$work/$1"
}
wrap rwgedcom "$exe"
wrap rwgedcom-test "$exe_test"

# --- the end-to-end scripts with the .exe ----------------------------------
# Piped, and in a terminal (tmux) where Wine gives the program a console:
# the screens, line editing, progress rows and Ctrl-C. The other terminal
# scripts find a pause by the terminal's settings, which Wine's console
# sets its own way.
scripts=(piped_dialogue examples)
if command -v tmux >/dev/null; then
  scripts+=(tmux_screens tmux_line_editing tmux_progress tmux_interrupt)
else
  echo "SKIP: the terminal scripts: no tmux"
fi
for script in "${scripts[@]}"; do
  RW_WINDOWS=1 bash "$root/tests/e2e/$script.sh" "$work/rwgedcom" "$root" ||
    fail "tests/e2e/$script.sh with rwgedcom.exe"
done

# --- both builds side by side ----------------------------------------------
# A case is a folder $work/stage/NAME made by the caller, copied to
# $work/linux/NAME and $work/windows/NAME; each step runs in both copies.
stage() {
  rm -rf "$work/stage/$1"
  mkdir -p "$work/stage/$1"
  echo "$work/stage/$1"
}

twin() {
  for side in linux windows; do
    rm -rf "${work:?}/$side/$1"
    mkdir -p "$work/$side"
    cp -r "$work/stage/$1" "$work/$side/$1"
  done
}

# The bytes of a file as compared: a GEDCOM header's date and time of day
# are those of the moment it was written, and are left out.
comparable() {
  case "$1" in
    *.ged | *.GED | *.out) awk 'NR == 1 || !/^0 / { if (!done && (/^1 DATE / || /^2 TIME /)) next }
                          /^0 / && NR > 1 { done = 1 } { print }' "$1" ;;
    *) cat "$1" ;;
  esac
}

# step NAME STEP STATUS INPUT [VARIABLE=VALUE...] -- ARGS...: runs the Linux
# build and the .exe with ARGS in their copies of NAME, INPUT (printf %b)
# on standard input, through the command in the array runner (empty: none);
# with test=1 before the call, the test builds of both,
# and with in=DIR, in that folder of the copies. Both must end with STATUS
# ("any": whatever the Linux build ends with) and show the same.
step() {
  local name=$1 what=$2 expected=$3 input=$4
  shift 4
  local settings=()
  while [ "$1" != "--" ]; do
    settings+=("$1")
    shift
  done
  shift
  local linux_program=$bin windows_program=$exe
  if [ -n "${test:-}" ]; then
    linux_program=$bin_test
    windows_program=$exe_test
  fi
  local out=$work/out/$name.$what
  mkdir -p "$work/out"
  (cd "$work/linux/$name/${in:-}" && printf '%b' "$input" |
    "${runner[@]}" env "${settings[@]}" "$linux_program" "$@" >"$out.linux.out" 2>"$out.linux.err")
  local linux_status=$?
  (cd "$work/windows/$name/${in:-}" && printf '%b' "$input" |
    "${runner[@]}" env "${settings[@]}" "$wine" "$windows_program" "$@" >"$out.windows.out" \
      2>"$out.windows.err")
  local windows_status=$?
  [ "$expected" = any ] || [ "$linux_status" -eq "$expected" ] || fail "$name $what: Linux build ended $linux_status, expected $expected"
  [ "$windows_status" -eq "$linux_status" ] ||
    fail "$name $what: rwgedcom.exe ended $windows_status, the Linux build $linux_status"
  for stream in out err; do
    cmp -s <(comparable "$out.linux.$stream") <(comparable "$out.windows.$stream") ||
      fail "$name $what: standard $stream differs: $(diff <(comparable "$out.linux.$stream") \
        <(comparable "$out.windows.$stream") | head -n 6)"
  done
}

# same_files NAME: both copies hold the same files, byte for byte.
same_files() {
  local linux_files windows_files
  linux_files=$(cd "$work/linux/$1" && find . -type f | LC_ALL=C sort)
  windows_files=$(cd "$work/windows/$1" && find . -type f | LC_ALL=C sort)
  [ "$linux_files" = "$windows_files" ] ||
    fail "$1: other files: $(diff <(echo "$linux_files") <(echo "$windows_files") | head -n 6)"
  local file
  while IFS= read -r file; do
    [ -f "$work/windows/$1/$file" ] || continue
    cmp -s <(comparable "$work/linux/$1/$file") <(comparable "$work/windows/$1/$file") ||
      fail "$1: $file differs between the builds"
  done <<<"$linux_files"
  compared=$((compared + $(wc -l <<<"$linux_files")))
}

# same_as_examples NAME: the Windows copy's database is the example's, as it was.
same_as_examples() {
  local file
  for file in "$root"/examples/database/*; do
    cmp -s "$file" "$work/windows/$1/db/$(basename "$file")" ||
      fail "$1: $(basename "$file") is not as it was"
  done
}

compared=0
runner=()

# The command line.
stage cli >/dev/null
twin cli
step cli version 0 '' -- --version
step cli help 0 '' -- --help
step cli unknown 2 '' -- --frobnicate
step cli export_help 0 '' -- export --help
step cli import_help 0 '' -- import --help
step cli bad_option 2 '' -- export --format gedcom9 out.ged

# The examples: both exports, to a file and to standard output, the check,
# and imports into an empty database by the command line.
dir=$(stage examples)
cp -r "$root/examples/database" "$dir/db"
cp "$root"/examples/*.ged "$dir/"
mkdir "$dir/new"
twin examples
step examples modern 0 '' -- export --db db modern.ged
step examples paf21 0 '' -- export --db db --format paf21 PAF21.GED
step examples stdout 0 '' -- export --db db --submitter 'Ann Example' -
step examples exists 1 '' -- export --db db modern.ged
step examples check 0 '' -- check --db db
step examples import21 0 '' -- import --db new --report report21.txt hartley-paf21.ged
step examples import20 0 '' -- import --db new --dialect 2.0 --date-format 2 --title after \
  --report report20.txt hartley-paf20.ged
step examples grown 0 '' -- export --db new --format paf21 GROWN.GED
step examples not_gedcom 1 '' -- import --db new report21.txt
same_files examples

# The dialogue through a pipe: the README's export and import, the census
# of the grown database, a declined overwrite, and the drive variables.
dir=$(stage dialogue)
cp -r "$root/examples/database" "$dir/db"
cp "$root/examples/hartley-paf20.ged" "$dir/db/"
mkdir -p "$dir/dos-c/GEN"
cp -r "$root/examples/database/." "$dir/dos-c/GEN/"
twin dialogue
step dialogue menu 0 'x\nS\n' --
in=db step dialogue export 0 'C\nC\n\nHARTLEY.GED\nY\n' --
in=db step dialogue overwrite 0 'C\nC\n\nHARTLEY.GED\nQ\n' --
step dialogue export_in_db 0 'C\nC\ndb\\\nOUT.GED\nY\n' --
step dialogue import 0 'A\nC\ndb\\\ndb\\hartley-paf20.ged\ndb\\\n0\n2\n2\nY\n' --
step dialogue wrong_dialect 1 'A\nC\ndb\\\ndb\\hartley-paf20.ged\ndb\\\n1\n' --
step dialogue drive 0 'C\nC\nC:\\GEN\\\nC:\\GEN\\SMITH.GED\nY\n' RWGEDCOM_DRIVE_C=dos-c --
step dialogue input_ended 1 'C\nC\n' --
same_files dialogue

# The sample files: each imported into an empty database by the command
# line, with its report, then the database exported in both formats.
if [ -d "$samples" ]; then
  for sample in "$samples"/*.ged "$samples"/gedcom7/*.ged; do
    [ -f "$sample" ] || continue
    name=sample-$(basename "$(dirname "$sample")")-$(basename "$sample" .ged)
    dir=$(stage "$name")
    cp "$sample" "$dir/in.ged"
    mkdir "$dir/db"
    twin "$name"
    step "$name" import any '' -- import --db db --report report.txt in.ged
    if [ -e "$work/linux/$name/db/FAMLFILE.DT4" ]; then
      step "$name" modern 0 '' -- export --db db out.ged
      step "$name" paf21 0 '' -- export --db db --format paf21 OUT21.GED
    fi
    same_files "$name"
    rm -rf "${work:?}/stage/$name"
  done
else
  echo "SKIP: the sample files: $samples is not there"
fi

# An import that fails is undone: the wrong dialect, a disk that becomes
# full, a crash in the middle (undone by the next run), an interrupt. The
# eighth write of this import comes after its first records were added, so
# the undo has record files to cut back.
dir=$(stage undo)
cp -r "$root/examples/database" "$dir/db"
cp "$root"/examples/*.ged "$dir/"
twin undo
step undo dialect 1 '' -- import --db db --dialect 2.1 hartley-paf20.ged
same_as_examples undo
test=1 step undo disk_full 1 '' RWGEDCOM_TEST_DISK_FULL_AT_WRITE=8 -- import --db db hartley-paf21.ged
same_as_examples undo
test=1 step undo interrupt 130 '' 'RWGEDCOM_TEST_INTERRUPT_AT=dialect scan' -- \
  import --db db --report r.txt hartley-paf21.ged
same_as_examples undo
test=1 step undo crash 86 '' RWGEDCOM_TEST_CRASH_AT_WRITE=8 -- import --db db hartley-paf21.ged
[ -n "$(cd "$work/windows/undo/db" && ls | grep -i '^rwgedcom.jnl$')" ] ||
  fail "undo crash: no journal left by the crash"
step undo check_after_crash 1 '' -- check --db db
step undo recovered 0 '' -- export --db db after.ged
same_as_examples undo
same_files undo

# The lower-case names of files copied from DOS media.
dir=$(stage lower)
mkdir "$dir/db"
for file in "$root"/examples/database/*; do
  base=$(basename "$file")
  cp "$file" "$dir/db/${base,,}"
done
twin lower
step lower export 0 '' -- export --db db --format paf21 OUT.GED
same_files lower

# --- what only Windows shows ------------------------------------------------
windows_case() {
  rm -rf "${work:?}/windows/$1"
  mkdir -p "$work/windows/$1"
  echo "$work/windows/$1"
}

# run_exe DIR NAME STATUS INPUT ARGS...: the .exe alone, in DIR.
run_exe() {
  local dir=$1 name=$2 expected=$3 input=$4
  shift 4
  (cd "$dir" && printf '%b' "$input" | "$wine" "$exe" "$@" >"$work/out/$name.out" 2>"$work/out/$name.err")
  local status=$?
  [ "$status" -eq "$expected" ] || fail "$name: rwgedcom.exe ended $status, expected $expected"
}

shows() {
  grep -qF -- "$2" "$work/out/$1.out" "$work/out/$1.err" || fail "$1: '$2' not shown"
}

# Another run holds the lock: a dialogue export waits at its question for
# the GEDCOM name, with the database's shared lock, while an import is
# refused at once and a second export shares the lock.
dir=$(windows_case lock)
cp -r "$root/examples/database" "$dir/db"
cp "$root/examples/hartley-paf21.ged" "$dir/"
mkfifo "$work/answers"
(cd "$dir/db" && "$wine" "$exe" <"$work/answers" >"$work/out/holder.out" 2>&1) &
holder=$!
exec 7>"$work/answers"
printf 'C\nC\n\nHELD.GED\n' >&7
# Wine may take many seconds to start a program on a busy machine: the wait
# ends as soon as the program is there, and only a minute says it never came.
for _ in $(seq 600); do
  grep -q "locations" "$work/out/holder.out" 2>/dev/null && break
  sleep 0.1
done
grep -q "locations" "$work/out/holder.out" || fail "lock: the holding export never showed its census"
run_exe "$dir" lock_import 1 '' import --db db hartley-paf21.ged
shows lock_import "The database is in use by another run - try again later."
run_exe "$dir" lock_export 0 '' export --db db shared.ged
exec 7>&-
wait "$holder"
rm -f "$work/answers"
same_as_examples lock
[ -z "$(cd "$dir/db" && ls | grep -i '\.lck$')" ] || fail "lock: the lock file was left behind"

# A GEDCOM file another program holds open cannot be replaced on Windows:
# the export says so, keeps the old file, and leaves no temporary file.
dir=$(windows_case held)
cp -r "$root/examples/database" "$dir/db"
printf 'old file\r\n' >"$dir/out.ged"
mkfifo "$work/hold"
("$wine" "$hold_exe" "$dir/out.ged" <"$work/hold" >"$work/out/hold.out" 2>&1) &
holder=$!
exec 8>"$work/hold"
for _ in $(seq 600); do
  grep -q held "$work/out/hold.out" 2>/dev/null && break
  sleep 0.1
done
grep -q held "$work/out/hold.out" || fail "held: hold-file did not hold the file"
run_exe "$dir" held_export 1 '' export --db db --force out.ged
shows held_export "out.ged"
[ "$(cat "$dir/out.ged")" = $'old file\r' ] || fail "held: the old file was not kept"
[ -z "$(cd "$dir" && ls | grep -i '\.tmp$')" ] || fail "held: a temporary file was left: $(ls "$dir")"
exec 8>&-
wait "$holder"
rm -f "$work/hold"
run_exe "$dir" held_released 0 '' export --db db --force out.ged
head -c 6 "$dir/out.ged" | grep -q '^0 HEAD' || fail "held: once released, the file was not replaced"

# Names of other letters than ASCII, on the command line and typed in the
# dialogue; a path longer than the old limit of 260 characters.
dir=$(stage names)
mkdir "$dir/Müller Ærø"
cp -r "$root/examples/database/." "$dir/Müller Ærø/"
long=$(printf 'folder-of-a-long-name-%02d/' $(seq 1 12))
mkdir -p "$dir/$long"
cp -r "$root/examples/database/." "$dir/$long"
twin names
step names non_ascii 0 '' -- export --db "Müller Ærø" "Müller Ærø/Stammbaum für Åsa.ged"
step names typed 0 'C\nC\nMüller Ærø\\\nMüller Ærø\\Ölund.GED\nY\n' --
[ -f "$work/windows/names/Müller Ærø/Ölund.GED" ] || fail "names: Ölund.GED not written by its name"
step names drive_variable 0 'C\nC\nD:\nD:Ås.GED\nY\n' 'RWGEDCOM_DRIVE_D=Müller Ærø' --
[ -f "$work/windows/names/Müller Ærø/Ås.GED" ] || fail "names: Ås.GED not written in the drive's folder"
step names long 0 '' -- export --db "$long" "${long}a-gedcom-file-at-the-end-of-a-long-path.ged"
step names long_import 0 '' -- import --db "$long" --report "${long}report.txt" \
  "${long}a-gedcom-file-at-the-end-of-a-long-path.ged"
same_files names
[ "$(printf '%s' "$work/windows/names/$long" | wc -c)" -gt 260 ] || fail "names: the long path is not long"

# A drive letter is the host's own drive: Z: is where Wine puts /. The
# Linux build, given RWGEDCOM_DRIVE_Z=/, must show and write the same; the
# two run one after the other in one folder, as the path is on the screen
# and in the file.
here=$work/native
zpath=$(printf '%s' "$here/db" | tr '/' '\\')
for side in linux windows; do
  rm -rf "$here" "${work:?}/$side/native"
  mkdir -p "$here"
  cp -r "$root/examples/database" "$here/db"
  if [ $side = linux ]; then
    (cd "$here" && printf 'C\nC\nZ:%s\\\nZ:%s\\OUT.GED\nY\n' "$zpath" "$zpath" |
      RWGEDCOM_DRIVE_Z=/ "$bin" >"$work/out/native.$side" 2>&1)
  else
    (cd "$here" && printf 'C\nC\nZ:%s\\\nZ:%s\\OUT.GED\nY\n' "$zpath" "$zpath" |
      "$wine" "$exe" >"$work/out/native.$side" 2>&1)
  fi || fail "native: the $side build failed"
  mv "$here" "$work/$side/native"
done
cmp -s <(comparable "$work/out/native.linux") <(comparable "$work/out/native.windows") ||
  fail "native: the screens differ"
grep -qF "FINISHED" "$work/out/native.windows" || fail "native: the export did not finish"
same_files native

# A database on a read-only folder: an import refuses it and changes
# nothing, an export reads it without a lock. Root may write into any
# folder, so as root both builds run as the user nobody (setpriv), the
# .exe with a Wine prefix of that user's own.
dir=$(stage readonly)
cp -r "$root/examples/database" "$dir/db"
cp "$root/examples/hartley-paf21.ged" "$dir/"
twin readonly
settings=()
if [ "$(id -u)" -eq 0 ]; then
  if command -v setpriv >/dev/null; then
    nobody_home=$win_build/wine-nobody
    mkdir -p "$nobody_home"
    chown 65534:65534 "$nobody_home"
    chmod a+rx "$work" "$work/linux" "$work/windows" "$work/out"
    chown -R 65534:65534 "$work/linux/readonly" "$work/windows/readonly"
    runner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    settings=("HOME=$nobody_home" "WINEPREFIX=$nobody_home/prefix")
    # The prefix's first start, which tells of itself on standard error.
    "${runner[@]}" env "${settings[@]}" "$wine" "$exe" --version >/dev/null 2>&1
  else
    echo "SKIP: a read-only database folder: running as root, and no setpriv to run as another user"
    runner=(skip)
  fi
fi
if [ "${runner[0]:-}" != skip ]; then
  chmod a-w "$work/linux/readonly/db" "$work/windows/readonly/db"
  step readonly import 1 '' "${settings[@]}" -- import --db db hartley-paf21.ged
  grep -qF "cannot be written" "$work/out/readonly.import.windows.err" ||
    fail "readonly: the import does not say the database cannot be written"
  step readonly export 0 '' "${settings[@]}" -- export --db db out.ged
  chmod u+w "$work/linux/readonly/db" "$work/windows/readonly/db"
  same_as_examples readonly
  same_files readonly
fi
runner=()

if [ "$failures" -gt 0 ]; then
  echo "windows: $failures failure(s)" >&2
  exit 1
fi
echo "windows: all passed; $compared files compared byte for byte between the builds"
