"""What the benchmark scripts share: one timed run of rwgedcom with piped
answers (seconds and peak resident memory), and the floor of reading a file
three times with cat."""
import os
import resource
import subprocess
import sys
import time

HAVE_TIME = os.access("/usr/bin/time", os.X_OK)


def run(binary, answers, cwd):
    """One run of the program; (seconds, peak resident kB)."""
    command = ["/usr/bin/time", "-v", binary] if HAVE_TIME else [binary]
    start = time.perf_counter()
    done = subprocess.run(command, input=answers.encode(), stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, cwd=cwd)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"rwgedcom ended with status {done.returncode}: {done.stderr.decode()[-400:]}")
    for line in done.stderr.decode(errors="replace").splitlines():
        if "Maximum resident set size" in line:
            return seconds, int(line.split(":")[1])
    # Without /usr/bin/time: the largest child so far.
    return seconds, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss


def floor(ged):
    """Seconds to read the file three times: cat FILE FILE FILE > /dev/null."""
    start = time.perf_counter()
    subprocess.run(f"cat '{ged}' '{ged}' '{ged}' > /dev/null", shell=True, check=True)
    return time.perf_counter() - start
