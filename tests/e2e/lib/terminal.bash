# Shared by the terminal-session tests: the binary and the repository from
# the arguments, a scratch directory, a tmux server of the test's own (set
# RW_SESSION_NAME before sourcing), and helpers that read the 80 x 25 screen
# and type as a person types.
set -u
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$2" && pwd)
[ -x "$bin" ] || { echo "FAIL: no binary at $1" >&2; exit 1; }
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed" >&2; exit 1; }

work=$(mktemp -d)
socket="rwgedcom-${RW_SESSION_NAME}-$$"
session=${RW_SESSION_NAME}
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

die() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  screen >&2
  exit 1
}

# The 25 visible rows, trailing blanks dropped.
screen() {
  tmux -L "$socket" capture-pane -p -t "$session" | sed 's/ *$//'
}

# Everything the terminal showed, scrolled-off rows included.
history() {
  tmux -L "$socket" capture-pane -p -S - -E - -t "$session" | sed 's/ *$//'
}

now_ms() {
  echo $(($(date +%s%N) / 1000000))
}

# wait_for TEXT [SECONDS]: polls the screen until it shows the text.
wait_for() {
  local deadline=$((SECONDS + ${2:-20}))
  until screen | grep -qF -- "$1"; do
    [ "$SECONDS" -lt "$deadline" ] || die "timed out waiting for '$1'"
    sleep 0.05
  done
}

# expect_question ROW PROMPT: waits until the cursor stands on ROW right after
# the prompt (trailing blanks of the prompt included) and that row holds the
# prompt alone.
expect_question() {
  local row=$1 prompt=$2 trimmed cursor got deadline=$((SECONDS + 20))
  trimmed=$(sed 's/ *$//' <<<"$prompt")
  while :; do
    cursor=$(tmux -L "$socket" display -p -t "$session" '#{cursor_y} #{cursor_x}')
    got=$(screen | sed -n "${row}p")
    [ "$cursor" = "$((row - 1)) ${#prompt}" ] && [ "$got" = "$trimmed" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] ||
      die "question '$trimmed': row $row is '$got', cursor (row col from 0) $cursor, expected $((row - 1)) ${#prompt}"
    sleep 0.05
  done
}

type_line() {
  tmux -L "$socket" send-keys -t "$session" -l -- "$1"
  tmux -L "$socket" send-keys -t "$session" Enter
}

press_key() {
  tmux -L "$socket" send-keys -t "$session" -l -- " "
}

# expect_rows TEXT: these rows stand one after another in what was shown.
expect_rows() {
  local all
  all=$'\n'$(history)$'\n'
  [[ "$all" == *$'\n'"$1"$'\n'* ]] || die "rows not shown as expected:"$'\n'"$1"
}

# paused: the program waits in a pause (the terminal leaves canonical mode
# and reads keys without waiting only in a pause, so a key typed now ends it
# and is not echoed).
paused() {
  # A pause reads single keys without waiting (min = 0); an answer being
  # edited also leaves canonical mode, but waits for each key (min = 1).
  stty -F "$(tmux -L "$socket" display -p -t "$session" '#{pane_tty}')" -a 2>/dev/null |
    grep -w -- '-icanon' >/dev/null &&
    stty -F "$(tmux -L "$socket" display -p -t "$session" '#{pane_tty}')" -a 2>/dev/null |
    grep -q 'min = 0'
}

# end_pauses_until TEXT [SECONDS]: presses a key at every pause until the
# screen shows the text, so no pause is sat through. Pauses may follow one
# another with nothing between, so after a key it waits only the moment the
# program needs to take it, then looks again.
end_pauses_until() {
  local deadline=$((SECONDS + ${2:-20}))
  until screen | grep -qF -- "$1"; do
    [ "$SECONDS" -lt "$deadline" ] || die "timed out waiting for '$1'"
    if paused; then
      press_key
      sleep 0.05
    else
      sleep 0.01
    fi
  done
}
