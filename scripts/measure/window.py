#!/usr/bin/python3
"""One run of the game's window on a virtual X display, measured from outside.

  window.py GAME SECONDS TONES [UNBUFFERED_WRITES_SO]

Starts Xvfb and GAME with SDL's disk audio driver writing into a fifo that
this script reads as it comes (with UNBUFFERED_WRITES_SO preloaded, built
from unbuffered_writes.c, each buffer as it is written), then prints one
JSON object:

  firstPictureMs   from starting the process to the first window contents
                   that are not black (the start-up count)
  titleCpu, roundCpu           the process's processor time over SECONDS at
                               the title and in a two-player round, in % of
                               one core (all threads: game and sound)
  titleMainCpu, roundMainCpu   the same for the game's own (main) thread
  titleWakeups, roundWakeups   the main thread's context switches a second
  toneMs           for each of TONES up-shots in the round (w, up arrow):
                   from the key press sent to the X server to the moment the
                   game handed the buffer holding the tone's first sample to
                   its audio output, plus that sample's place in the buffer;
                   the output device's own latency comes on top of this

The key press is a synthetic X event (XTEST), time-stamped once the server
has it; the disk driver writes each buffer when the game has filled it and
then waits for the buffer's length, like a sound card taking it.
"""
import json
import os
import select
import subprocess
import sys
import tempfile
import threading
import time

from Xlib import X, XK, display
from Xlib.ext import xtest

Rate = 48000
Title = 'Spronglehopper Shootz'


def fail(why):
    print(json.dumps({'error': why}))
    sys.exit(1)


class SoundTap(threading.Thread):
    """Reads the fifo as fast as the game writes it: each read's time and samples."""

    def __init__(self, path):
        super().__init__(daemon=True)
        self.path = path
        self.lock = threading.Lock()
        self.reads = []  # (monotonic seconds, first sample index, bytes)
        self.samples = 0
        self.pending = b''

    def run(self):
        fd = os.open(self.path, os.O_RDONLY)
        while True:
            data = os.read(fd, 1 << 16)
            now = time.monotonic()
            if not data:
                return
            data = self.pending + data
            whole = len(data) // 4 * 4
            self.pending = data[whole:]
            with self.lock:
                self.reads.append((now, self.samples, data[:whole]))
                self.samples += whole // 4

    def last_sound_at(self):
        """The time of the last read that held a sample that is not silent."""
        with self.lock:
            for at, _, data in reversed(self.reads):
                if data.strip(b'\0'):
                    return at
        return None

    def first_sound_after(self, t0):
        with self.lock:
            reads = [r for r in self.reads if r[0] >= t0]
        for at, _, data in reads:
            stripped = data.lstrip(b'\0')
            if stripped:
                offset = (len(data) - len(stripped)) // 4
                return at + offset / Rate
        return None


def cpu(pid):
    """Ticks of the process and of its main thread, and the main thread's context switches."""
    def ticks(path):
        fields = open(path).read().rsplit(')', 1)[1].split()
        return int(fields[11]) + int(fields[12])
    switches = 0
    for line in open(f'/proc/{pid}/task/{pid}/status'):
        if 'ctxt_switches' in line:
            switches += int(line.split()[1])
    return ticks(f'/proc/{pid}/stat'), ticks(f'/proc/{pid}/task/{pid}/stat'), switches


def measure_cpu(pid, seconds):
    hz = os.sysconf('SC_CLK_TCK')
    a, start = cpu(pid), time.monotonic()
    time.sleep(seconds)
    b, end = cpu(pid), time.monotonic()
    span = end - start
    return (100.0 * (b[0] - a[0]) / hz / span, 100.0 * (b[1] - a[1]) / hz / span, (b[2] - a[2]) / span)


def find_window(d):
    def walk(w):
        try:
            if w.get_wm_name() == Title:
                return w
            for child in w.query_tree().children:
                found = walk(child)
                if found:
                    return found
        except Exception:
            return None
        return None
    return walk(d.screen().root)


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    game, seconds, tones = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
    preload = sys.argv[4] if len(sys.argv) == 5 else None
    work = tempfile.mkdtemp(prefix='shootz-measure-')
    fifo = os.path.join(work, 'sound')
    os.mkfifo(fifo)
    r, w = os.pipe()
    xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(w), '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
                            pass_fds=[w], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b''
    while not number.endswith(b'\n'):
        if not select.select([r], [], [], 10)[0]:
            fail('Xvfb gave no display number')
        number += os.read(r, 16)
    env = dict(os.environ, DISPLAY=':' + number.decode().strip(), SDL_AUDIODRIVER='disk', SDL_DISKAUDIOFILE=fifo)
    env.pop('WAYLAND_DISPLAY', None)
    if preload:
        env['LD_PRELOAD'] = os.path.abspath(preload)
    os.environ['DISPLAY'] = env['DISPLAY']
    tap = SoundTap(fifo)
    tap.start()
    result = {}
    game_process = None
    try:
        d = display.Display()
        started = time.monotonic()
        game_process = subprocess.Popen([game], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        window = None
        while time.monotonic() - started < 15:
            window = window or find_window(d)
            if window:
                try:
                    g = window.get_geometry()
                    image = window.get_image(0, 0, g.width, g.height, X.ZPixmap, 0x00FFFFFF)
                    if image.data.strip(b'\0'):
                        result['firstPictureMs'] = (time.monotonic() - started) * 1000
                        break
                except Exception:
                    pass
            time.sleep(0.002)
        if 'firstPictureMs' not in result:
            fail('no picture in the window within 15 s')
        subprocess.run(['xdotool', 'windowfocus', '--sync', str(window.id)], env=env, timeout=10, check=False)

        def key(name, hold=0.03):
            code = d.keysym_to_keycode(XK.string_to_keysym(name))
            xtest.fake_input(d, X.KeyPress, code)
            d.sync()
            pressed = time.monotonic()
            time.sleep(hold)
            xtest.fake_input(d, X.KeyRelease, code)
            d.sync()
            return pressed

        # The title tune is the first sound: the title has come.
        while tap.last_sound_at() is None:
            if time.monotonic() - started > 30:
                fail('the title tune never sounded')
            time.sleep(0.02)
        time.sleep(1)
        result['titleCpu'], result['titleMainCpu'], result['titleWakeups'] = measure_cpu(game_process.pid, seconds)
        key('Return')
        time.sleep(1)
        key('Down')
        time.sleep(0.3)
        key('p')
        time.sleep(1)
        key('Return')
        time.sleep(1)
        result['roundCpu'], result['roundMainCpu'], result['roundWakeups'] = measure_cpu(game_process.pid, seconds)
        # Up-shots, each after a quiet spell; a shooter without actions left
        # (two a trip) stays silent, and that press does not count.
        result['toneMs'] = []
        deadline = time.monotonic() + 30 + 3 * tones
        keys = ['w', 'Up']
        presses = 0
        while len(result['toneMs']) < tones and time.monotonic() < deadline:
            last = tap.last_sound_at()
            if last is not None and time.monotonic() - last < 0.25:
                time.sleep(0.05)
                continue
            pressed = key(keys[presses % 2])
            presses += 1
            time.sleep(0.3)
            heard = tap.first_sound_after(pressed)
            if heard is not None and heard - pressed < 0.3:
                result['toneMs'].append((heard - pressed) * 1000)
        key('Escape')
        game_process.wait(timeout=10)
    finally:
        if game_process and game_process.poll() is None:
            game_process.kill()
            game_process.wait()
        xvfb.terminate()
        xvfb.wait()
        try:
            os.unlink(fifo)
            os.rmdir(work)
        except OSError:
            pass
    print(json.dumps(result))


if __name__ == '__main__':
    main()
