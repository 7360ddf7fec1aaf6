#!/usr/bin/python3
"""The table of make measure: the median of each figure over the runs.

  table.py RESULTS_DIR NAME...

RESULTS_DIR holds, for each NAME (old, new), NAME.window, NAME.page and
NAME.headless (one JSON object a line, a run each), NAME.sizes and
NAME.label; the figures are printed side by side, NAME after NAME.
"""
import json
import os
import statistics
import sys


def runs(directory, name, part):
    path = os.path.join(directory, f'{name}.{part}')
    if not os.path.exists(path):
        return []
    rows = [json.loads(line) for line in open(path) if line.strip()]
    return [row for row in rows if 'error' not in row]


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def main():
    directory, names = sys.argv[1], sys.argv[2:]
    data = {name: {part: runs(directory, name, part) for part in ('window', 'page', 'headless', 'sizes')}
            for name in names}

    def of(name, part, key):
        return median([row.get(key) for row in data[name][part]])

    def percent(key, part='window'):
        return lambda name: fmt(of(name, part, key), '{:.1f}%')

    def fmt(value, form):
        return '-' if value is None else form.format(value)

    def both(first, second, part='page'):
        def cell(name):
            a, b = of(name, part, first), of(name, part, second)
            if a is None or b is None:
                return '-'
            return f'{a:.1f}% + {b:.1f}% = {a + b:.1f}%'
        return cell

    def tones(name):
        samples = [ms for row in data[name]['window'] for ms in row.get('toneMs', [])]
        if not samples:
            return '-'
        return f'{statistics.median(samples):.1f} ms ({min(samples):.1f} to {max(samples):.1f}, {len(samples)} presses)'

    def size(file):
        def cell(name):
            row = next((r for r in data[name]['sizes'] if r['file'] == file), None)
            return '-' if row is None else f'{row["bytes"] / 1000:.0f} KB ({row["gzipped"] / 1000:.1f} KB gzipped)'
        return cell

    def rates(prefix):
        def cell(name):
            values = [of(name, 'page', prefix + what) for what in ('Timers', 'Frames', 'Pictures')]
            return ' / '.join(fmt(v, '{:.0f}') for v in values)
        return cell

    rows = [
        ('window, a two-player round, CPU of one core (game and sound threads)', percent('roundCpu'), '<= 1.5%'),
        ('  of it the game\'s own thread', percent('roundMainCpu'), ''),
        ('  the game\'s thread: wakeups a second', lambda n: fmt(of(n, 'window', 'roundWakeups'), '{:.0f}'), ''),
        ('window, title (nothing moves), CPU of one core', percent('titleCpu'), '<= 0.5%'),
        ('  of it the game\'s own thread', percent('titleMainCpu'), ''),
        ('  the game\'s thread: wakeups a second', lambda n: fmt(of(n, 'window', 'titleWakeups'), '{:.0f}'), ''),
        ('browser, a round: page process + GPU process', both('roundPage', 'roundGpu'), '<= 12% together'),
        ('  the page\'s timers / frames / pictures a second', rates('round'), ''),
        ('browser, idle at the title with sound: page + GPU', both('idlePage', 'idleGpu'), '<= 2%'),
        ('  the page\'s timers a second', lambda n: fmt(of(n, 'page', 'idleTimers'), '{:.0f}'), ''),
        ('shootz.wasm', size('shootz.wasm'), '<= 250 KB (<= 90 KB gzipped)'),
        ('shootz.js', size('shootz.js'), ''),
        ('key press to the tone\'s first sample (window)', tones, '<= 7 ms, no underruns'),
        ('first picture: window (process start) / page (page asked for)',
         lambda n: fmt(of(n, 'window', 'firstPictureMs'), '{:.0f} ms') + ' / ' +
         fmt(of(n, 'page', 'firstPictureMs'), '{:.0f} ms'), ''),
        ('headless round, game time / real time', lambda n: fmt(of(n, 'headless', 'ratio'), '{:.0f}x'), '>= 1000x'),
    ]
    for name in names:
        label = os.path.join(directory, f'{name}.label')
        if os.path.exists(label):
            print(open(label).read().strip())
    counts = ', '.join(f'{name}: {len(data[name]["window"])} window, {len(data[name]["page"])} page, '
                       f'{len(data[name]["headless"])} headless runs' for name in names)
    print(f'medians of the runs ({counts})\n')
    header = ['figure'] + names + ['goal']
    table = [header] + [[title] + [cell(name) for name in names] + [goal] for title, cell, goal in rows]
    widths = [max(len(row[i]) for row in table) for i in range(len(header))]
    for i, row in enumerate(table):
        print('| ' + ' | '.join(text.ljust(widths[j]) for j, text in enumerate(row)) + ' |')
        if i == 0:
            print('|' + '|'.join('-' * (w + 2) for w in widths) + '|')


if __name__ == '__main__':
    main()
