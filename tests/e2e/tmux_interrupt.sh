#!/usr/bin/env bash
# Ctrl-C in the middle of an import, in a real terminal: the program ends,
# the terminal's settings are as they were before, and the records written
# before the interrupt stay in the files.
set -euo pipefail
bin=$(readlink -f "$1")
work=$(mktemp -d)
session=rwint$$
cleanup() { tmux -L "$session" kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# Two people, then the other dialect's end line: the import stops there with
# a 12-second pause, during which Ctrl-C is pressed.
printf '0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Ann /Kept/\r\n0 @I2@ INDI\r\n1 NAME Bob /Kept/\r\n0 EOF\r\n' > "$work/IN.GED"

wait_for() {  # wait_for TEXT: poll the screen for up to 20 seconds
  for _ in $(seq 1 200); do
    if tmux -L "$session" capture-pane -p -t "$session" | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for: $1" >&2
  tmux -L "$session" capture-pane -p -t "$session" >&2
  return 1
}

tmux -L "$session" new-session -d -s "$session" -x 80 -y 25 -c "$work" \
  "bash -c \"trap true INT; stty -a > before.txt; '$bin'; echo status=\\\$? > status.txt; stty -a > after.txt; echo DONE; sleep 30\""
wait_for "Choose a letter"
tmux -L "$session" send-keys -t "$session" A Enter
wait_for "Type C to CONTINUE"
tmux -L "$session" send-keys -t "$session" C Enter
wait_for "Write to Rootwell files"
tmux -L "$session" send-keys -t "$session" Enter
wait_for "Name of the GEDCOM file"
tmux -L "$session" send-keys -t "$session" IN.GED Enter
wait_for "the message text file created on?"
tmux -L "$session" send-keys -t "$session" Enter
wait_for "(0 or 1)"
tmux -L "$session" send-keys -t "$session" 1 Enter
wait_for "3 = occupation field"
tmux -L "$session" send-keys -t "$session" 1 Enter
wait_for "Y or N"
tmux -L "$session" send-keys -t "$session" Y Enter
wait_for "GEDCOM file is a 2.0 format file."
tmux -L "$session" send-keys -t "$session" C-c
wait_for "DONE"

fail() { echo "FAIL: $*" >&2; exit 1; }
grep -q 'status=130' "$work/status.txt" || fail "exit status after Ctrl-C: $(cat "$work/status.txt")"
diff "$work/before.txt" "$work/after.txt" >&2 || fail "terminal settings changed"
size=$(stat -c %s "$work/FAMLFILE.DT4")
[ "$size" -eq 460 ] || fail "name file holds $size bytes, expected the 2 records written before the interrupt"
echo "ok: Ctrl-C in a pause restored the terminal and kept both records"
