#!/usr/bin/env python3
"""The Hall of Fame under stress, with the Windows program under Wine.

  score_stress.py WINE_GAME NATIVE_GAME [--rounds N] [--kills N] [--starts N]

WINE_GAME runs the Windows program (build/windows/gulpniks-wine), NATIVE_GAME
is the Linux one. Four trials, each on a score file of its own:
  at once    ten Windows games enter names at the same moment, --rounds times
             (every other round held at their saves until all wait there):
             every round keeps all ten names;
  mixed      five Linux and five Windows games do the same, once a round:
             their locks keep each other out;
  kills      a Windows game is killed (SIGKILL) at a moment of its save, the
             moments scanned across the save, --kills times: what a reader
             sees afterwards is the tables before or after, never others,
             and the file is always there, 1740 bytes;
  starts     while Windows games save in a loop, games start and read the
             tables, --starts times: never the default tables (the class
             file has none of their names), never no file.
Exit status 0 when every trial holds; the figures go to standard output.
"""
import argparse
import fcntl
import json
import os
import random
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time

SIZE = 1740
RECORD = 29
LOCK_BYTE = 1 << 62  # the byte every game locks to save
DEFAULT_NAMES = {"Avery B", "Robin F", "Jo H"}  # the default tables' first names


def enter_script(name):
    """Multiples, quit at once with 0 points, enter the name, then quit."""
    return ("wait 3\ntap Enter\ntap Enter\nwait 3\ntap Esc\nwait 3\ntap Left\nwait 3\n"
            "tap Enter\nwait 30\ntype %s\ntap Enter\nwait 10\ntap Esc\nwait 5\ntap Esc\nwait 5\n"
            % name)


READ_SCRIPT = "wait 1\nstate\n"


def top_names(data):
    return [data[RECORD * r:RECORD * r + 25].split(b"\0")[0].decode() for r in range(10)]


def write_file(path, data):
    with open(path, "wb") as f:
        f.write(data)


class Trial:
    def __init__(self, args, name):
        self.args = args
        self.dir = tempfile.mkdtemp(prefix="gulp-stress-%s-" % name)
        self.file = os.path.join(self.dir, "hiscores.dat")
        self.failures = []
        self.count = 0

    def script(self, text):
        fd, path = tempfile.mkstemp(dir=self.dir, suffix=".txt")
        with os.fdopen(fd, "w") as f:
            f.write(text)
        return path

    def start(self, game, script, out=subprocess.DEVNULL):
        return subprocess.Popen([game, "--headless", "--seed", "1", "--scores", self.file,
                                 "--script", script], stdout=out, stderr=subprocess.PIPE,
                                cwd=self.dir)

    def fail(self, why):
        self.failures.append(why)

    def reader_view(self, game=None):
        """Game 1's names as a starting game shows them."""
        p = subprocess.run([game or self.args.native, "--headless", "--scores", self.file,
                            "--script", self.script(READ_SCRIPT)],
                           capture_output=True, text=True, cwd=self.dir, timeout=60)
        line = p.stdout.splitlines()[0] if p.stdout else "{}"
        return [e["name"] for e in json.loads(line).get("hs", [[]])[0]], p.stderr

    def check_file(self, when):
        try:
            size = os.path.getsize(self.file)
        except OSError:
            self.fail("%s: no score file" % when)
            return False
        if size != SIZE:
            self.fail("%s: the score file has %d bytes" % (when, size))
            return False
        return True


def at_once(args, games, rounds, label):
    t = Trial(args, label)
    per_game = [t.script(enter_script("P%d" % i)) for i in range(len(games))]
    started = time.time()
    for r in range(rounds):
        write_file(t.file, bytes(SIZE))  # all scores 0: every game enters
        # Every other round the saves are made to meet: the lock is held
        # until all games wait at their saves, then let go.
        lock = hold_lock(t.file) if r % 2 == 0 else None
        procs = [t.start(g, s) for g, s in zip(games, per_game)]
        if lock is not None:
            waiting = sum(keeps_open(p, t.file) for p in procs)
            if waiting != len(procs):
                t.fail("round %d: only %d games waited at their saves" % (r, waiting))
            os.close(lock)
        for i, p in enumerate(procs):
            _, err = p.communicate(timeout=120)
            if p.returncode != 0:
                t.fail("round %d game %d: status %d: %s" % (r, i, p.returncode, err.decode()))
        if not t.check_file("round %d" % r):
            continue
        with open(t.file, "rb") as f:
            names = top_names(f.read())
        want = {"P%d" % i for i in range(len(games))}
        lost = want - set(names)
        t.count += len(lost)
        if lost:
            t.fail("round %d lost %s" % (r, sorted(lost)))
    print("%s: %d rounds of %d games, %d names lost, %.0f s" %
          (label, rounds, len(games), t.count, time.time() - started))
    return t


def hold_lock(path):
    fd = os.open(path, os.O_RDWR)
    fcntl.fcntl(fd, fcntl.F_OFD_SETLKW, struct.pack("hhqqi", fcntl.F_WRLCK, 0, LOCK_BYTE, 1, 0))
    return fd


def keeps_open(p, path, timeout=30):
    """True once process p has kept path open for a while (waiting for the lock)."""
    seen, end = 0, time.time() + timeout
    while time.time() < end and p.poll() is None:
        try:
            names = [os.readlink("/proc/%d/fd/%s" % (p.pid, fd)) for fd in os.listdir("/proc/%d/fd" % p.pid)]
        except OSError:
            names = []
        seen = seen + 1 if path in names else 0
        if seen == 3:
            return True
        time.sleep(0.01)
    return False


def kill_worker(args, worker, kills, scan_ms, results):
    t = Trial(args, "kills%d" % worker)
    write_file(t.file, bytes(SIZE))
    before, _ = t.reader_view()
    killed = 0
    for k in range(kills):
        name = "K%dn%d" % (worker, k)
        lock = hold_lock(t.file)
        p = t.start(args.wine, t.script(enter_script(name)))
        if not keeps_open(p, t.file):
            status = p.poll()
            t.fail("kill %d: the game never waited at its save (%s)" %
                   (k, "still running" if status is None else
                    "ended with status %d: %s" % (status, p.stderr.read().decode(errors="replace").strip())))
        os.close(lock)
        # The moments are scanned across the save: the game's poll for the
        # lock (every 20 ms) and its writing.
        time.sleep(scan_ms * ((k * 7919) % kills) / kills / 1000.0)
        p.send_signal(signal.SIGKILL)
        p.wait()
        killed += p.returncode == -signal.SIGKILL
        if not t.check_file("kill %d" % k):
            break
        after, err = t.reader_view()
        if after != before and after != ([name] + before)[:10]:
            t.fail("kill %d: a reader sees %s, neither %s nor the same with %s" %
                   (k, after, before, name))
            break
        if "cannot" in err:
            t.fail("kill %d: %s" % (k, err))
        before = after
    t.count = killed
    results.append(t)


def kills_trial(args):
    started = time.time()
    results, threads = [], []
    workers = min(args.jobs, args.kills)
    for w in range(workers):
        n = args.kills // workers + (w < args.kills % workers)
        th = threading.Thread(target=kill_worker, args=(args, w, n, 25, results))
        th.start()
        threads.append(th)
    for th in threads:
        th.join()
    killed = sum(t.count for t in results)
    print("kills: %d games killed during their saves (%d workers), %d faults, %.0f s" %
          (killed, workers, sum(len(t.failures) for t in results), time.time() - started))
    if killed < args.kills // 2:
        results[0].fail("only %d of %d games were killed before they ended" % (killed, args.kills))
    return results


def starts_trial(args):
    t = Trial(args, "starts")
    # A class file: every name one of the class's, none of the defaults.
    data = b"".join(("Class%d" % i).encode().ljust(25, b"\0") + struct.pack("<i", 0)
                    for i in range(60))
    write_file(t.file, data)
    stop = threading.Event()

    def saver(i):
        n = 0
        while not stop.is_set():
            p = t.start(args.wine, t.script(enter_script("S%dn%d" % (i, n))))
            p.communicate(timeout=120)
            n += 1

    savers = [threading.Thread(target=saver, args=(i,)) for i in range(2)]
    for s in savers:
        s.start()
    started = time.time()
    seen_defaults = 0
    for k in range(args.starts):
        names, err = t.reader_view(args.wine if k % 2 == 0 else None)
        if not names or DEFAULT_NAMES & set(names):
            seen_defaults += 1
            t.fail("start %d saw %s (%s)" % (k, names, err.strip()))
        t.check_file("start %d" % k)
    stop.set()
    for s in savers:
        s.join()
    t.count = seen_defaults
    print("starts: %d games started during saves, %d saw the defaults or nothing, %.0f s" %
          (args.starts, seen_defaults, time.time() - started))
    return [t]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("wine")
    ap.add_argument("native")
    ap.add_argument("--rounds", type=int, default=10)
    ap.add_argument("--kills", type=int, default=40)
    ap.add_argument("--starts", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    args.wine, args.native = os.path.abspath(args.wine), os.path.abspath(args.native)
    trials = [at_once(args, [args.wine] * 10, args.rounds, "at once")]
    trials.append(at_once(args, [args.native, args.wine] * 5, max(1, args.rounds // 2), "mixed"))
    trials += kills_trial(args)
    trials += starts_trial(args)
    failures = [f for t in trials for f in t.failures]
    for f in failures[:20]:
        print("FAIL: " + f, file=sys.stderr)
    for t in trials:
        subprocess.run(["rm", "-rf", t.dir])
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
