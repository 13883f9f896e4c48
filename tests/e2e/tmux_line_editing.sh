#!/usr/bin/env bash
# Answers typed in a terminal are edited by the program: arrow keys move the
# cursor and never become part of the answer, Backspace takes back a letter,
# and a letter typed after moving left goes in where the cursor stands.
RW_SESSION_NAME=editing
source "$(dirname "$0")/lib/terminal.bash"

keys() { tmux -L "$socket" send-keys -t "$session" "$@"; }

# run_menu KEYS...: starts the program, types the keys at the main menu and
# waits for it to end; the menu's stop path is the only way to status 0 here.
runs=0
run_menu() {
  runs=$((runs + 1))
  session="editing$runs"
  tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$work' && '$bin'; echo \"EXIT:\$?\"; sleep 600" || die "tmux did not start"
  wait_for "Choose a letter"
  keys "$@"
  wait_for "EXIT:"
  screen | grep -q "EXIT:0" || die "the edited answer did not stop the program: $*"
  screen | grep -qF '^[' && die "an escape sequence was echoed"
  return 0
}

run_menu s Up Down Left Right Home End Enter        # the arrows leave "s" alone
run_menu q s Left BSpace Enter                      # "qs", back over the q: "s"
run_menu x Left s Right DC BSpace Enter             # "sx": delete past the end, then back: "s"
echo "tmux_line_editing: ok"
