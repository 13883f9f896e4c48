# Shared by the scripts that drive the real binary through a pipe: the binary
# and the repository from the arguments, a scratch directory, a count of
# failures, and the one way to run the program with piped answers.
# A script that has set these up already (lib/terminal.bash) keeps its own.
set -u
if [ -z "${work:-}" ]; then
  bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  root=$(cd "${2:-.}" && pwd)
  [ -x "$bin" ] || { echo "FAIL: no binary at $1" >&2; exit 1; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
failures=0

declare -F fail >/dev/null || fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run_piped NAME DIR EXPECTED_STATUS ANSWERS [ARGS...]: runs the program in
# DIR with the answers (printf %b escapes) on standard input and the
# arguments; standard output goes to $work/NAME.out, standard error to
# $work/NAME.err. Variables set before the call reach the program.
run_piped() {
  local name=$1 dir=$2 expected=$3 answers=$4
  shift 4
  (cd "$dir" && printf '%b' "$answers" | "$bin" "$@" >"$work/$name.out" 2>"$work/$name.err")
  local status=$?
  [ "$status" -eq "$expected" ] || fail "$name: exit status $status, expected $expected"
}

# finish SCRIPT: the verdict of the script from the count of failures.
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$1: $failures failure(s)" >&2
    exit 1
  fi
  echo "$1: all passed"
}
