#!/usr/bin/python3
"""Runs of the game's window on a virtual X display, measured from outside.

  window.py GAME SECONDS TONES UNBUFFERED_WRITES_SO

Starts Xvfb and GAME with SDL's disk audio driver writing into a fifo that
this script drains, with UNBUFFERED_WRITES_SO (built from
unbuffered_writes.c) preloaded: each buffer goes out as the game writes it,
and the moment of each is logged. Then prints one JSON object:

  firstPictureMs   from starting the process to the first window contents
                   that are not black (the start-up count)
  titleCpu, menuCpu, roundCpu, creditsCpu
                   the process's processor time over SECONDS at the title,
                   at the menu, in a two-player round and at the credits, in %
                   of one core (all threads: game and sound)
  titleMainCpu, ...   the same for the game's own (main) thread
  titleWakeups, ...   the main thread's context switches a second
  toneMs           for each of TONES up-shots in the round (w, up arrow):
                   from the key press sent to the X server to the moment the
                   game handed the buffer holding the tone's first sample to
                   its audio output, plus that sample's place in the buffer;
                   the output device's own latency comes on top of this
  roundUnderruns   sound buffers from the round's start to the last tone
                   handed over later than the one before plus its length and
                   2 ms while a sound played: where an output holding one
                   buffer besides would have broken the sound off (in
                   silence the game's output may rest on purpose)
  roundBufferSamples  the samples of the round's sound buffers (the latest)

The credits are reached in a second run of the game, from a tournament of 42
rounds to win, which leads straight to the tournament won. The key presses
are synthetic X events (XTEST), time-stamped once the server has them; the
disk driver writes each buffer when the game has filled it and then waits
for about the buffer's length (whole milliseconds), like a sound card
taking it.
"""
import json
import os
import select
import shutil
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
    """Reads the fifo as fast as the game writes it, so that the game never waits on it."""

    def __init__(self, path):
        super().__init__(daemon=True)
        self.path = path

    def run(self):
        fd = os.open(self.path, os.O_RDONLY)
        while os.read(fd, 1 << 16):
            pass


class WriteTimes:
    """The game's sound buffers as unbuffered_writes.c logs them: when each
    was handed over, its samples, and where its first sound lies."""

    def __init__(self, path):
        self.path = path
        self.writes = []  # (monotonic seconds, samples, first loud sample or None)
        self.kept = b''
        self.read_from = 0

    def update(self):
        try:
            with open(self.path, 'rb') as log:
                log.seek(self.read_from)
                data = log.read()
        except FileNotFoundError:
            return self.writes
        self.read_from += len(data)
        lines = (self.kept + data).split(b'\n')
        self.kept = lines.pop()
        for line in lines:
            ns, size, loud = (int(field) for field in line.split())
            self.writes.append((ns / 1e9, size // 4, None if loud < 0 else loud // 4))
        return self.writes

    def last_sound_at(self):
        for at, _, loud in reversed(self.update()):
            if loud is not None:
                return at
        return None

    def first_sound_after(self, t0):
        for at, _, loud in self.update():
            if at >= t0 and loud is not None:
                return at + loud / Rate
        return None

    def late_buffers(self, t0, t1):
        """Buffers handed over later than the one before plus its own length
        and 2 ms while a sound played (the one before held sound): where an
        output holding one buffer besides would have broken off the sound.
        Also the buffers' samples (the latest)."""
        writes = [w for w in self.update() if t0 <= w[0] <= t1]
        late = sum(1 for (a, samples, loud), (b, _, _) in zip(writes, writes[1:])
                   if loud is not None and b - a > samples / Rate + 0.002)
        return late, (writes[-1][1] if writes else None)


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


class Game:
    """One run of the game in the window on the display, its sound into a fifo."""

    def __init__(self, path, env, work, name):
        self.fifo = os.path.join(work, name + '.sound')
        os.mkfifo(self.fifo)
        self.sound = WriteTimes(os.path.join(work, name + '.writes'))
        SoundTap(self.fifo).start()
        self.started = time.monotonic()
        self.process = subprocess.Popen(
            [path], env=dict(env, SDL_DISKAUDIOFILE=self.fifo, SHOOTZ_WRITE_TIMES=self.sound.path),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = None

    def first_picture_ms(self, d):
        """Waits for the window's first contents that are not black."""
        while time.monotonic() - self.started < 15:
            self.window = self.window or find_window(d)
            if self.window:
                try:
                    g = self.window.get_geometry()
                    image = self.window.get_image(0, 0, g.width, g.height, X.ZPixmap, 0x00FFFFFF)
                    if image.data.strip(b'\0'):
                        return (time.monotonic() - self.started) * 1000
                except Exception:
                    pass
            time.sleep(0.002)
        fail('no picture in the window within 15 s')

    def focus(self, env):
        subprocess.run(['xdotool', 'windowfocus', '--sync', str(self.window.id)], env=env, timeout=10, check=False)

    def until_quiet(self, seconds, limit, why):
        """Waits until the sound has been quiet `seconds` after a sound."""
        deadline = time.monotonic() + limit
        while True:
            last = self.sound.last_sound_at()
            if last is not None and time.monotonic() - last >= seconds:
                return
            if time.monotonic() > deadline:
                fail(why)
            time.sleep(0.05)

    def cpu(self, seconds, result, name):
        result[name + 'Cpu'], result[name + 'MainCpu'], result[name + 'Wakeups'] = measure_cpu(self.process.pid,
                                                                                               seconds)

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    game, seconds, tones = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
    work = tempfile.mkdtemp(prefix='shootz-measure-')
    r, w = os.pipe()
    xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(w), '-screen', '0', '1600x1200x24', '-nolisten', 'tcp', '-noreset'],
                            pass_fds=[w], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b''
    while not number.endswith(b'\n'):
        if not select.select([r], [], [], 10)[0]:
            fail('Xvfb gave no display number')
        number += os.read(r, 16)
    env = dict(os.environ, DISPLAY=':' + number.decode().strip(), SDL_AUDIODRIVER='disk',
               LD_PRELOAD=os.path.abspath(sys.argv[4]))
    env.pop('WAYLAND_DISPLAY', None)
    os.environ['DISPLAY'] = env['DISPLAY']
    result = {}
    games = []
    try:
        d = display.Display()

        def key(name, hold=0.03):
            code = d.keysym_to_keycode(XK.string_to_keysym(name))
            xtest.fake_input(d, X.KeyPress, code)
            d.sync()
            pressed = time.monotonic()
            time.sleep(hold)
            xtest.fake_input(d, X.KeyRelease, code)
            d.sync()
            return pressed

        one = Game(game, env, work, 'round')
        games.append(one)
        result['firstPictureMs'] = one.first_picture_ms(d)
        one.focus(env)
        # The title tune is the first sound: the title has come once it ends.
        one.until_quiet(1, 30, 'the title tune never sounded')
        one.cpu(seconds, result, 'title')
        key('Return')
        time.sleep(1)
        one.cpu(seconds, result, 'menu')
        key('Down')
        time.sleep(0.3)
        key('p')
        time.sleep(1)
        key('Return')
        time.sleep(1)
        round_from = time.monotonic()
        one.cpu(seconds, result, 'round')
        # Up-shots, each after a quiet spell; a shooter without actions left
        # (two a trip) stays silent, and that press does not count.
        result['toneMs'] = []
        deadline = time.monotonic() + 30 + 3 * tones
        keys = ['w', 'Up']
        presses = 0
        while len(result['toneMs']) < tones and time.monotonic() < deadline:
            last = one.sound.last_sound_at()
            if last is not None and time.monotonic() - last < 0.25:
                time.sleep(0.05)
                continue
            pressed = key(keys[presses % 2])
            presses += 1
            time.sleep(0.3)
            heard = one.sound.first_sound_after(pressed)
            if heard is not None and heard - pressed < 0.3:
                result['toneMs'].append((heard - pressed) * 1000)
        result['roundUnderruns'], result['roundBufferSamples'] = one.sound.late_buffers(round_from,
                                                                                        time.monotonic())
        key('Escape')
        one.process.wait(timeout=10)

        # The credits, from the tournament won that a tournament of 42
        # rounds to win leads straight to: the menu's keys in batches the
        # type-ahead buffer holds, then those of the card, the tournament
        # won and "Play Again? y/n" ahead.
        two = Game(game, env, work, 'credits')
        games.append(two)
        two.first_picture_ms(d)
        two.focus(env)
        two.until_quiet(0.5, 30, 'the title tune never sounded')
        key('Return')
        time.sleep(1)
        for rights, move in ((10, 'Down'), (10, 'Up'), (10, 'Down'), (11, 'Up')):
            for _ in range(rights):
                key('Right', 0.01)
            key(move, 0.01)
            time.sleep(0.5)
        for name in ('p', 'Return', 'Return', 'n', 'Return'):
            key(name, 0.01)
        # The tournament won's tunes, then the credits' own, then quiet.
        time.sleep(15)
        two.until_quiet(2, 60, 'the credits never came')
        two.cpu(seconds, result, 'credits')
        key('Return')  # the credits' line: the game ends
        try:
            two.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail('the game did not end at the credits\' Enter: they never came')
    finally:
        for one_game in games:
            one_game.end()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    print(json.dumps(result))


if __name__ == '__main__':
    main()
