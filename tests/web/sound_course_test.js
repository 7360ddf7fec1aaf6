// The course the page's sound gain takes for the sounds the host hands
// over (web_page.js, shootzSoundCourse): worked examples in frames of a
// 48 kHz output, where a whole fade is 24 frames.
//
//   node --test sound_course_test.js
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const {test} = require('node:test');

// The page's functions as emscripten's library file gives them.
const library = {};
global.LibraryManager = {library};
global.mergeInto = (into, functions) => Object.assign(into, functions);
require(path.join(__dirname, '../../src/presentation/web/web_page.js'));
global.shootzLevelAt = library.$shootzLevelAt;
const course = library.$shootzSoundCourse;

const Rate = 48000;
const Fade = 24;
// Frames to seconds and back, for readable cases.
const inFrames = ({course: points, tones}) => ({
    course: points.map(({time, value}) => [Math.round(time * Rate * 1e6) / 1e6, Math.round(value * 1e6) / 1e6]),
    tones: tones.map(({time, frequency}) => [Math.round(time * Rate * 1e6) / 1e6, frequency]),
});

test('the gain fades in and out at the sounds\' frames, and not between two that follow each other', () => {
    const cases = [
        {what: 'one sound', now: 0, level: 0, spans: [1000, 2000, 440],
         course: [[0, 0], [1000, 0], [1000 + Fade, 1], [2000, 1], [2000 + Fade, 0]], tones: [[1000, 440]]},
        {what: 'two back to back: a new pitch, no fade', now: 0, level: 0, spans: [1000, 2000, 440, 2000, 3000, 880],
         course: [[0, 0], [1000, 0], [1000 + Fade, 1], [2000, 1], [3000, 1], [3000 + Fade, 0]],
         tones: [[1000, 440], [2000, 880]]},
        {what: 'two with a gap', now: 0, level: 0, spans: [1000, 2000, 440, 2100, 3000, 880],
         course: [[0, 0], [1000, 0], [1000 + Fade, 1], [2000, 1], [2000 + Fade, 0], [2100, 0], [2100 + Fade, 1],
                  [3000, 1], [3000 + Fade, 0]],
         tones: [[1000, 440], [2100, 880]]},
        {what: 'a gap shorter than a fade: it turns back where it stands', now: 0, level: 0,
         spans: [1000, 2000, 440, 2006, 3000, 880],
         course: [[0, 0], [1000, 0], [1000 + Fade, 1], [2000, 1], [2006, 0.75], [2006 + 6, 1], [3000, 1], [3000 + Fade, 0]],
         tones: [[1000, 440], [2006, 880]]},
        {what: 'silence and pitches too high to hear are gaps', now: 0, level: 0,
         spans: [1000, 2000, 0, 2000, 3000, 21600, 3000, 4000, 21599],
         course: [[0, 0], [3000, 0], [3000 + Fade, 1], [4000, 1], [4000 + Fade, 0]], tones: [[3000, 21599]]},
        {what: 'a sound under way goes on at its level; one over is left alone', now: 1500, level: 1,
         spans: [0, 1000, 220, 1000, 2000, 440],
         course: [[1500, 1], [2000, 1], [2000 + Fade, 0]], tones: [[1500, 440]]},
        {what: 'one fading in goes on fading in', now: 1012, level: 0.5, spans: [1000, 2000, 440],
         course: [[1012, 0.5], [1012 + 12, 1], [2000, 1], [2000 + Fade, 0]], tones: [[1012, 440]]},
        {what: 'nothing handed over: a sound under way fades out from now', now: 1500, level: 1, spans: [],
         course: [[1500, 1], [1500 + Fade, 0]], tones: []},
        {what: 'a sound gone from the list fades out before the next', now: 1500, level: 1, spans: [3000, 4000, 440],
         course: [[1500, 1], [1500 + Fade, 0], [3000, 0], [3000 + Fade, 1], [4000, 1], [4000 + Fade, 0]],
         tones: [[3000, 440]]},
    ];
    for (const {what, now, level, spans, ...expected} of cases)
        assert.deepEqual(inFrames(course(spans, Rate, now / Rate, level)), expected, what);
});

test('the level at a time follows the course\'s straight lines, and holds after its end', () => {
    const points = [{time: 1, value: 0}, {time: 2, value: 1}, {time: 3, value: 1}, {time: 3.5, value: 0}];
    const cases = [[1, 0], [1.25, 0.25], [2, 1], [2.5, 1], [3.25, 0.5], [3.5, 0], [10, 0]];
    for (const [time, level] of cases) assert.equal(library.$shootzLevelAt(points, time), level, `at ${time}`);
});
