// The browser build in the system's headless Chromium, beside the headless
// runner: both play the same keys from the same time of day, and the page's
// count, records, pictures and sounds must come out as the runner's.
//
//   node --test browser_test.js   with SHOOTZ_SITE (the built site/),
//   SHOOTZ_RUNNER (spronglehopper-headless), NODE_PATH (puppeteer-core) and
//   optionally SHOOTZ_CHROMIUM (the browser) and SHOOTZ_TEST_OUT (where the
//   pictures of a failed comparison go).
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {test, before, after} = require('node:test');
const puppeteer = require('puppeteer-core');
const support = require('./page_support.js');

const site = process.env.SHOOTZ_SITE;
const runner = process.env.SHOOTZ_RUNNER;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'shootz-web-'));
const failedPictures = process.env.SHOOTZ_TEST_OUT || work;

// The time of day both runs start at, and what they play.
const Clock = 1000;
const FirstHold = 100;   // main-loop passes before the first look at the round
const SecondHold = 160;  // and the second, with player 1's shot in flight
const RunnerScript = `
until showTitle 5000
state calibrated
until readLine 15000
snap title
state title
key enter
until runMenu 5000
key p
until readLine 5000
snap card
key enter
until pass ${FirstHold} 60000
snap pass${FirstHold}
key d
until pass ${SecondHold} 60000
snap pass${SecondHold}
state pass${SecondHold}
digest pass${SecondHold}
key esc
until ended 5000
`;

// Generous: the machine may be small and busy with other tests.
const LoadTimeoutMs = 60000;
const StepTimeoutMs = 60000;
// Attempts at a run whose title is seeded as the runner's (see below).
const Attempts = 3;

function parseSoundLog(text) {
    return text.trim().split('\n').slice(1).map((row) => {
        const [startTick, frequency, ticks, isNote] = row.split(',').map(Number);
        return {startTick, frequency, ticks, isNote};
    });
}

// The runner's line `digest LABEL WHOLE part=DIGEST...` as the page's
// window.shootz.digest() gives it: {digest, parts: {part: digest}}.
function parseDigest(said, label) {
    const line = said.split('\n').find((l) => l.startsWith(`digest ${label} `));
    assert.ok(line, `the runner printed no digest ${label}`);
    const [, , whole, ...parts] = line.split(' ');
    return {digest: whole, parts: Object.fromEntries(parts.map((part) => part.split('=')))};
}

let server, url, browser, page, reference;

before(async () => {
    assert.ok(site && fs.existsSync(path.join(site, 'shootz.wasm')), `no web build in ${site}: make web`);
    assert.ok(runner && fs.existsSync(runner), 'no headless runner (SHOOTZ_RUNNER)');
    const scriptFile = path.join(work, 'reference.txt');
    fs.writeFileSync(scriptFile, RunnerScript);
    const out = path.join(work, 'reference');
    const said = execFileSync(runner, ['--clock', String(Clock), '--out', out, scriptFile], {stdio: 'pipe'}).toString();
    const json = (name) => JSON.parse(fs.readFileSync(path.join(out, `${name}.json`), 'utf8'));
    reference = {
        out,
        calibrated: json('calibrated'),
        title: json('title'),
        [`pass${SecondHold}`]: json(`pass${SecondHold}`),
        sounds: parseSoundLog(fs.readFileSync(path.join(out, 'sound.csv'), 'utf8')),
        digest: parseDigest(said, `pass${SecondHold}`),
    };
    ({server, url} = await support.serve(site));
    browser = await puppeteer.launch({
        executablePath: support.chromium(),
        headless: true,
        // As root Chromium runs only without its sandbox; sound plays with no
        // key press needed only when asked, and this test wants to see the
        // page ask for it at the first key.
        args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
        defaultViewport: {width: 1280, height: 1400, deviceScaleFactor: 1},
        protocolTimeout: 180000,
    });
});

after(async () => {
    if (browser) await browser.close();
    if (server) server.kill();
    fs.rmSync(work, {recursive: true, force: true});
});

// Polls the page until `probe` (run in the page) returns something true.
function until(what, probe, arg) {
    return support.until(page, StepTimeoutMs, what, probe, arg);
}

function screenIs(name) {
    return until(`the screen ${name}`, (wanted) => {
        const status = window.shootz && window.shootz.status();
        return status && window.shootz.state().screen === wanted;
    }, name);
}

function waitingOn(name) {
    return until(`readLine on ${name}`, (wanted) => {
        const status = window.shootz && window.shootz.status();
        return status && status.readLine && status.pictureShown && window.shootz.state().screen === wanted;
    }, name);
}

function heldAt(passes) {
    return until(`a hold after pass ${passes}`, (wanted) => {
        const status = window.shootz.status();
        return status.held && status.pictureShown && window.shootz.state().counters.mainLoopPasses === wanted;
    }, passes);
}

function assertShowsAsRunner(name) {
    return support.assertShows(page, path.join(reference.out, `${name}.png`), failedPictures);
}

// Loads the page and waits for the title's typed line. The title seeds the
// random numbers from the time of day, which runs on with the game's clock;
// a stall of the browser of more than 50 ms between the end of the count
// and the title moves that clock on (the game then catches up instead of
// racing), and the run is no longer the runner's. Such a run is retried.
// `before(arg)` runs in the page before its own scripts.
async function loadToTitle(before, arg) {
    for (let attempt = 1; ; ++attempt) {
        if (page) await page.close();
        page = await browser.newPage();
        // Audio scripts the page starts: a worklet's module or a script processor.
        await page.evaluateOnNewDocument(() => {
            window.audioScripts = [];
            const addModule = AudioWorklet.prototype.addModule;
            AudioWorklet.prototype.addModule = function (url, ...rest) {
                window.audioScripts.push(String(url));
                return addModule.call(this, url, ...rest);
            };
            const createScriptProcessor = BaseAudioContext.prototype.createScriptProcessor;
            BaseAudioContext.prototype.createScriptProcessor = function (...args) {
                window.audioScripts.push('a script processor');
                return createScriptProcessor.apply(this, args);
            };
        });
        if (before) await page.evaluateOnNewDocument(before, arg);
        page.on('pageerror', (error) => console.error('page error:', error.message));
        page.on('console', (message) => {
            if (message.type() === 'error') console.error('page console:', message.text());
        });
        await page.goto(`${url}?clock=${Clock}&soundlog`, {waitUntil: 'load', timeout: LoadTimeoutMs});
        await screenIs('calibrateSpeed');
        await waitingOn('showTitle');
        const state = await page.evaluate(() => window.shootz.state());
        if (state.random.state === reference.title.random.state) return state;
        console.log(`attempt ${attempt}: the title was seeded at another time of day than the runner's ` +
                    `(random state ${state.random.state}, not ${reference.title.random.state})`);
        if (attempt === Attempts) return state;
    }
}

test('the page plays the game as the headless runner does', async (t) => {
    let title, titleSounds, soundsBeforeShot;

    await t.test('the page loads, counts as the runner and shows the title', async () => {
        title = await loadToTitle();
        assert.equal(await page.title(), 'Spronglehopper Shootz');
        assert.equal(title.calibrationCount, reference.calibrated.calibrationCount);
        assert.equal(title.settings.frameDivisor, reference.calibrated.settings.frameDivisor);
        assert.equal(title.settings.frameDivisor, title.calibrationCount / 2);
        assert.equal(title.random.state, reference.title.random.state, 'seeded as the runner');
        const status = await page.evaluate(() => window.shootz.status());
        assert.ok(status.firstPictureMs > 0, 'a picture was drawn');
        console.log(`first picture after ${Math.round(status.firstPictureMs)} ms; the title after ${
            Math.round(title.virtualMs)} ms of game time`);
        assert.equal(status.audioContext, 'none', 'no sound before a key press');
        assert.match(status.message, /key/i, 'the page asks for a key press');
        titleSounds = parseSoundLog(await page.evaluate(() => window.shootz.soundLog()));
    });

    await t.test('the title shows the runner\'s pixels', async () => {
        await assertShowsAsRunner('title');
    });

    await t.test('the first key starts the sound; Enter and p reach the round card', async () => {
        await page.keyboard.press('Enter');
        await until('the audio output running', () => {
            const status = window.shootz.status();
            return status.audioContext === 'running' && status.soundOutput;
        });
        // The wave is made by the browser's own nodes: no script of the
        // page's runs for the sound, on its thread or the audio thread's.
        const made = await page.evaluate(() => ({
            wave: Module.shootzAudio.wave instanceof OscillatorNode,
            gains: [Module.shootzAudio.sounding, Module.shootzAudio.volume].every((node) => node instanceof GainNode),
            scripts: window.audioScripts,
        }));
        assert.deepEqual(made, {wave: true, gains: true, scripts: []}, 'an oscillator through two gains, no scripts');
        // From now on the page notes the loudest sample the output makes
        // (a tap of the tests' own, on the audio thread).
        await page.evaluate(() => {
            window.loudest = 0;
            return Module.shootzAudio.listen((samples) => {
                for (const sample of samples) window.loudest = Math.max(window.loudest, Math.abs(sample));
                if (window.recording) window.recording.push(...samples);
            });
        });
        await screenIs('runMenu');
        await page.keyboard.press('p');
        await waitingOn('startRound');
        await assertShowsAsRunner('card');
    });

    await t.test('F11 puts the picture alone on the screen and takes it back', async () => {
        const normal = await page.evaluate(() => window.shootz.box());
        await page.keyboard.press('F11');
        const full = await until('fullscreen', () => document.fullscreenElement && window.shootz.status().pictureShown &&
            window.shootz.box().y === (innerHeight - window.shootz.box().height) / 2 && window.shootz.box());
        assert.equal(await page.evaluate(() => document.fullscreenElement.id), 'screen');
        assert.deepEqual([full.width, full.height], [1280, 960]);
        await page.keyboard.press('F11');
        await until('the page again', () => !document.fullscreenElement);
        await until('the picture in its place', (before) => {
            const box = window.shootz.box();
            return box.x === before.x && box.y === before.y && box.width === before.width;
        }, normal);
    });

    await t.test('a round runs pass by pass as the runner\'s, and d fires a shot', async () => {
        await page.evaluate((passes) => window.shootz.holdAtPass(passes), FirstHold);
        await page.keyboard.press('Enter');
        await heldAt(FirstHold);
        await assertShowsAsRunner(`pass${FirstHold}`);
        soundsBeforeShot = parseSoundLog(await page.evaluate(() => window.shootz.soundLog())).length;
        await page.evaluate(() => {
            window.recording = [];
            window.recordingRate = Module.shootzAudio.context.sampleRate;
        });
        let state = await page.evaluate(() => window.shootz.state());
        assert.deepEqual(state.round.shooters[0].shots.map((shot) => shot.state), ['Free', 'Free']);

        await page.keyboard.press('d');  // read by the next pass
        await page.evaluate((passes) => window.shootz.holdAtPass(passes), SecondHold);
        await heldAt(SecondHold);
        state = await page.evaluate(() => window.shootz.state());
        const expected = reference[`pass${SecondHold}`];
        assert.ok(state.round.shooters[0].shots.some((shot) => shot.state === 'InFlight'), 'player 1 fired');
        assert.deepEqual(state.round, expected.round);
        assert.deepEqual(state.match, expected.match);
        // The menu's passes run on the real clock until p comes; the round's
        // are counted from its start.
        assert.deepEqual([state.counters.mainLoopPasses, state.counters.movementSteps],
                         [expected.counters.mainLoopPasses, expected.counters.movementSteps]);
        assert.deepEqual(state.random, expected.random);
        // The game state's digest, part by part. The page runs on the real
        // clock where the runner waits on its model clock, so these differ:
        // the model clock (the waits for a key last as long as the player
        // takes), the sound queue (timed by the audio output) and the menu's
        // passes until p (counted in the counters, and each moves the
        // settings' stage of a match on).
        const digest = await page.evaluate(() => window.shootz.digest());
        const onTheRealClock = ['clock', 'soundQueue', 'counters', 'settings'];
        for (const [part, value] of Object.entries(reference.digest.parts)) {
            if (!onTheRealClock.includes(part)) assert.equal(digest.parts[part], value, `the digest of ${part}`);
        }
        assert.deepEqual(Object.keys(digest.parts).sort(), Object.keys(reference.digest.parts).sort());
        await assertShowsAsRunner(`pass${SecondHold}`);
    });

    await t.test('the sounds are the runner\'s', async () => {
        const sounds = parseSoundLog(await page.evaluate(() => window.shootz.soundLog()));
        const expected = reference.sounds;
        assert.ok(expected.length > 2, 'the runner heard the title tune and the shot');
        assert.equal(sounds.length, expected.length, 'as many sounds');
        const shape = (log) => log.map((s) => [s.frequency, s.ticks, s.isNote]);
        assert.deepEqual(shape(sounds), shape(expected));
        // The title tune, queued before any key, keeps time on the game's
        // clock as the runner's does, note after note from a start that
        // depends only on when the title began. Later sounds start on the
        // audio output's own clock, when the keys came.
        const tune = (log) => log.slice(0, titleSounds.length).map((s) => s.startTick - log[0].startTick);
        assert.ok(titleSounds.length > 2, 'the title tune was queued before the first key');
        assert.deepEqual(tune(titleSounds), tune(expected));
        assert.deepEqual(tune(sounds), tune(expected));
        // What the output played since the shot: the tones of the log, at
        // the output's moderate volume, from the start of the first to the
        // end of the last as the log has them, at the first one's pitch.
        const loudest = await page.evaluate(() => window.loudest);
        assert.ok(loudest > 0.15 && loudest < 0.3, `the output sounded (loudest sample ${loudest})`);
        const tones = sounds.slice(soundsBeforeShot).filter((s) => s.frequency > 0);
        assert.ok(tones.length > 0, 'the shot sounded');
        const ticksMs = (ticks) => ticks * 2048 / 1193180 * 1000;
        await page.evaluate((ms) => { window.firstToneMs = ms; }, ticksMs(tones[0].ticks));
        const heard = await until('the shot played out', (quietMs) => {
            const samples = window.recording;
            const loud = (i) => Math.abs(samples[i]) > 0.05;
            let first = 0;
            while (first < samples.length && !loud(first)) ++first;
            let last = samples.length - 1;
            while (last > first && !loud(last)) --last;
            if (first === samples.length || samples.length - last < quietMs * window.recordingRate / 1000) return null;
            let crossings = 0;
            const firstToneEnd = first + Math.round(window.firstToneMs * window.recordingRate / 1000);
            for (let i = first + 1; i < firstToneEnd; ++i) if ((samples[i - 1] < 0) !== (samples[i] < 0)) ++crossings;
            return {lengthMs: (last + 1 - first) / window.recordingRate * 1000, crossings};
        }, 100);
        const lastTone = tones[tones.length - 1];
        const expectedMs = ticksMs(lastTone.startTick + lastTone.ticks - tones[0].startTick);
        assert.ok(Math.abs(heard.lengthMs - expectedMs) < 1, `the tones lasted ${heard.lengthMs} ms, not ${expectedMs}`);
        const expectedCrossings = 2 * tones[0].frequency * ticksMs(tones[0].ticks) / 1000;
        assert.ok(Math.abs(heard.crossings - expectedCrossings) <= 1.5,
                  `${heard.crossings} zero crossings in the first tone, not about ${expectedCrossings}`);
    });

    await t.test('an output the browser suspends holds no tune up, and plays again when it resumes', async () => {
        await page.evaluate(() => Module.shootzAudio.context.suspend());
        await until('the output noticed as stopped', () => !window.shootz.status().soundOutput);
        await page.evaluate(() => window.shootz.holdAtPass(-1));
        await page.keyboard.press('k');  // back to the title and its tune, note after note
        await waitingOn('showTitle');
        await page.evaluate(() => Module.shootzAudio.context.resume());
        await until('the output running again', () => window.shootz.status().soundOutput);
        await page.keyboard.press('Enter');
        await screenIs('runMenu');
        await page.keyboard.press('p');
        await waitingOn('startRound');
        await page.keyboard.press('Enter');
        await screenIs('runMainLoopPass');
    });

    await t.test('Esc ends the game and the page says so', async () => {
        await page.keyboard.press('Escape');
        const status = await until('the end of the game', () => window.shootz.status().ended && window.shootz.status());
        assert.match(status.message, /ended/);
        assert.equal(await page.evaluate(() => document.getElementById('again').hidden), false, 'a way to start again');
        assert.equal(status.audioContext, 'none', 'the sound stopped');
    });

    await t.test('the page kept the game, which plays back in the runner to the same end', async () => {
        const replay = await page.evaluate(() => window.shootz.lastGame());
        assert.match(replay, /^spronglehopper-replay 1 \S+ browser\n/);
        assert.match(replay, /\nend \d+ \d+ [0-9a-f]{16}\n$/);
        assert.equal(await page.evaluate(() => document.getElementById('download').hidden), false, 'offered as a download');
        const file = path.join(work, 'browser.replay');
        fs.writeFileSync(file, replay);
        const look = path.join(work, 'look.txt');
        fs.writeFileSync(look, 'until ended 86400000\nstate last\n');
        const out = path.join(work, 'played');
        execFileSync(runner, ['--replay', file, '--out', out, look], {stdio: 'pipe'});
        const last = JSON.parse(fs.readFileSync(path.join(out, 'last.json'), 'utf8'));
        assert.deepEqual(await page.evaluate(() => window.shootz.state()), last);
    });
});

// A browser whose canvas cannot be desynchronized has the picture drawn on
// an offscreen canvas; one that has neither shows it with the page's own
// frames. The picture is the runner's either way.
test('without a desynchronized or an offscreen canvas the page shows the runner\'s picture', async (t) => {
    // Run in the page: its canvases say they are not desynchronized, and
    // with `all` it has no offscreen canvas either.
    const lack = (all) => {
        const attributes = CanvasRenderingContext2D.prototype.getContextAttributes;
        CanvasRenderingContext2D.prototype.getContextAttributes = function () {
            return {...attributes.call(this), desynchronized: false};
        };
        if (all) delete HTMLCanvasElement.prototype.transferControlToOffscreen;
    };
    for (const {lacks, all, offscreen} of [{lacks: 'no desynchronized canvas', all: false, offscreen: true},
                                           {lacks: 'neither', all: true, offscreen: false}]) {
        await t.test(lacks, async () => {
            await loadToTitle(lack, all);
            const drawnOffscreen = await page.evaluate(() => Module.shootzScreen.target instanceof OffscreenCanvas);
            assert.equal(drawnOffscreen, offscreen, 'drawn on an offscreen canvas');
            await assertShowsAsRunner('title');
        });
    }
});

// The address's time of day follows the runner's --clock: anything but
// seconds since midnight, 0 <= SECONDS < 86400, is said on the page and in
// the console, and the game keeps the real time of day (an empty value is
// no midnight).
test('a clock the page cannot use is said, and the game runs on the real clock', async () => {
    const scriptFile = path.join(work, 'midnight.txt');
    fs.writeFileSync(scriptFile, 'until readLine 15000\nstate title\n');
    const out = path.join(work, 'midnight');
    execFileSync(runner, ['--clock', '0', '--out', out, scriptFile], {stdio: 'pipe'});
    const midnight = JSON.parse(fs.readFileSync(path.join(out, 'title.json'), 'utf8'));
    for (const value of ['abc', '-1', '86400', 'nan', '1e999', '']) {
        const tab = await browser.newPage();
        try {
            const warnings = [];
            tab.on('console', (message) => {
                if (message.type() === 'warn') warnings.push(message.text());
            });
            await tab.goto(`${url}?clock=${encodeURIComponent(value)}`, {waitUntil: 'load', timeout: LoadTimeoutMs});
            const said = `The address's clock=${value} is not seconds since midnight (0 <= SECONDS < 86400): ` +
                         'the game runs on the real clock.';
            const status = await tab.waitForFunction((wanted) => {
                const status = window.shootz.status();
                return status && status.message.startsWith(wanted) && status;
            }, {timeout: StepTimeoutMs}, said).then((handle) => handle.jsonValue());
            assert.match(status.message, /key/i, `${value}: the page still asks for a key press`);
            assert.ok(warnings.includes(said), `${value}: said in the console (${JSON.stringify(warnings)})`);
            if (value !== '') continue;
            // The title seeds the random numbers from the time of day.
            await tab.waitForFunction(() => {
                const status = window.shootz.status();
                return status.readLine && window.shootz.state().screen === 'showTitle';
            }, {timeout: StepTimeoutMs});
            const {state, secondsNow} = await tab.evaluate(() => {
                const now = new Date();
                return {state: window.shootz.state(), secondsNow: now.getHours() * 3600 + now.getMinutes() * 60};
            });
            if (secondsNow > 60) assert.notEqual(state.random.state, midnight.random.state, 'seeded as at midnight');
        } finally {
            await tab.close();
        }
    }
});

// The page's own keys and the game pads, as in the window: Pause and F9 hold
// the game (its state, clock and type-ahead buffer stand still, keys pressed
// meanwhile are dropped) under a dimmed picture; the page losing the focus
// in a round pauses it; F7 and F8 step the volume, said in the title; pads
// of the Gamepad API (two fakes here, with the standard mapping) play by the
// game's keymap, once the browser has told the page of one (before that it
// shows a page none, and the page asks for none).
test('pause, volume and game pads work on the page as in the window', async () => {
    const tab = await browser.newPage();
    try {
        await tab.evaluateOnNewDocument(() => {
            const pad = (index) => ({
                index, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                buttons: Array.from({length: 17}, () => ({pressed: false, value: 0})),
            });
            window.fakePads = [pad(0), pad(1)];
            window.padQuestions = 0;
            navigator.getGamepads = () => {
                ++window.padQuestions;
                return window.fakePads;
            };
            document.hasFocus = () => {
                ++window.padQuestions;
                return true;  // a headless page has no focus of its own
            };
        });
        await tab.goto(`${url}?clock=${Clock}`, {waitUntil: 'load', timeout: LoadTimeoutMs});
        const status = () => tab.evaluate(() => window.shootz.status());
        const state = () => tab.evaluate(() => window.shootz.state());
        const waitFor = (what, probe, arg) => tab.waitForFunction(probe, {timeout: StepTimeoutMs}, arg)
            .catch((error) => { throw new Error(`${what}: ${error.message}`); });
        const screenIs = (name) => waitFor(`the screen ${name}`,
            (wanted) => window.shootz.status() && window.shootz.state().screen === wanted, name);
        const waiting = (name) => waitFor(`a typed line on ${name}`, (wanted) => {
            const s = window.shootz.status();
            return s && s.readLine && window.shootz.state().screen === wanted;
        }, name);
        // A press of a pad's button (the standard mapping's number), held
        // until the game's passes show it was seen, then let go.
        const press = async (pad, button) => {
            await tab.evaluate((p, b) => { window.fakePads[p].buttons[b].pressed = true; }, pad, button);
            await new Promise((resolve) => setTimeout(resolve, 60));
            await tab.evaluate((p, b) => { window.fakePads[p].buttons[b].pressed = false; }, pad, button);
            await new Promise((resolve) => setTimeout(resolve, 60));
        };
        const South = 0, Down = 13;

        await waiting('showTitle');
        assert.equal(await tab.evaluate(() => window.padQuestions), 0, 'no pads asked for before one came');
        await tab.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
        await press(0, South);  // Enter
        await screenIs('runMenu');
        await press(0, Down);
        await press(0, South);  // p: a two-player match
        await waiting('startRound');
        await press(0, South);
        await screenIs('runMainLoopPass');
        await press(0, South);  // player 1's FIRE
        await press(1, South);  // player 2's
        await waitFor('both players firing', () => window.shootz.state().round.shooters.every(
            (shooter) => shooter.shots.some((shot) => shot.state === 'InFlight')));

        await tab.keyboard.press('F9');
        await waitFor('the pause', () => window.shootz.status().paused);
        const held = await state();
        await tab.keyboard.press('d');  // dropped
        await press(0, South);          // dropped
        await new Promise((resolve) => setTimeout(resolve, 1000));
        assert.deepEqual(await state(), held, 'nothing of the game moved while it was held');
        // The picture dimmed: the arena's white frame at half its brightness.
        const box = await tab.evaluate(() => window.shootz.box());
        assert.ok(box, 'the paused picture is shown');
        const shot = await tab.screenshot({clip: {x: box.x, y: box.y + box.height * 5.5 / 200, width: box.width, height: 1},
                                           encoding: 'base64'});
        const grey = await tab.evaluate(async (data) => {
            const image = new Image();
            image.src = 'data:image/png;base64,' + data;
            await image.decode();
            const canvas = document.createElement('canvas');
            canvas.width = image.width;
            canvas.height = 1;
            const context = canvas.getContext('2d');
            context.drawImage(image, 0, 0);
            const row = context.getImageData(0, 0, image.width, 1).data;
            let count = 0;
            for (let i = 0; i < row.length; i += 4) if (Math.abs(row[i] - 127) < 12 && Math.abs(row[i + 2] - 127) < 12) ++count;
            return count / (row.length / 4);
        }, shot);
        assert.ok(grey > 0.8, `the frame's top row is dimmed (${grey} of it grey)`);
        await tab.keyboard.press('F9');
        await waitFor('the game going on', (passes) => !window.shootz.status().paused &&
            window.shootz.state().counters.mainLoopPasses > passes, held.counters.mainLoopPasses);
        const after = await state();
        assert.deepEqual(after.round.shooters.map((s) => s.shots.filter((shot) => shot.state === 'InFlight').length),
                         held.round.shooters.map((s) => s.shots.filter((shot) => shot.state === 'InFlight').length),
                         'no shot from the keys of the pause');

        // The volume, said in the title for a moment.
        await tab.keyboard.press('F7');
        await waitFor('the volume said', () => document.title === 'Spronglehopper Shootz - volume 90%');
        assert.equal((await status()).volume, 90);
        assert.match((await status()).message, /Volume 90%/);
        await tab.keyboard.press('F8');
        await tab.keyboard.press('F8');
        await waitFor('the volume at the top', () => window.shootz.status().volume === 100 &&
            document.title === 'Spronglehopper Shootz - volume 100%');
        await waitFor('the name back in the title', () => document.title === 'Spronglehopper Shootz');

        // The page losing the focus pauses the round.
        await tab.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
        await waitFor('the pause on the focus lost', () => window.shootz.status().paused);
        await tab.keyboard.press('Pause');
        await waitFor('the game going on', () => !window.shootz.status().paused);
    } finally {
        await tab.close();
    }
});

// A replay dropped on the page that cannot be played says so in one line,
// the runner's: one out of step at its first round (its digest edited), one
// refused as it is read (cut short); the page stays to answer.
test('a dropped replay out of step or refused is said in the runner\'s one line', async () => {
    const script = path.join(work, 'recorded.txt');
    fs.writeFileSync(script, 'until readLine 15000\nkey enter\nuntil runMenu 5000\nkey p\nuntil readLine 5000\n' +
                             'key enter\nuntil pass 20 60000\nkey esc\nuntil ended 5000\n');
    const recorded = path.join(work, 'recorded.replay');
    execFileSync(runner, ['--clock', String(Clock), '--out', path.join(work, 'recorded'), '--record', recorded, script],
                 {stdio: 'pipe'});
    const lines = fs.readFileSync(recorded, 'utf8').split('\n');
    const round = lines.findIndex((line) => line.startsWith('round '));
    assert.ok(round > 0, 'the recording has a round');
    const edited = lines.map((line, i) => (i === round ? line.replace(/[0-9a-f]$/, (d) => (d === '0' ? '1' : '0')) : line));
    const cases = [
        {name: 'edited.replay', text: edited.join('\n')},
        {name: 'cut.replay', text: lines.slice(0, -2).join('\n') + '\n'},
    ];
    const tab = await browser.newPage();
    try {
        for (const {name, text} of cases) {
            const file = path.join(work, name);
            fs.writeFileSync(file, text);
            let said = '';
            try {
                execFileSync(runner, ['--replay', name, '--out', 'refused'], {cwd: work, stdio: 'pipe'});
            } catch (error) {
                assert.equal(error.status, 2, name);
                said = error.stderr.toString().trim();
            }
            assert.match(said, new RegExp(`^${name}:\\d+: `), `${name}: the runner's line`);
            await tab.goto(url, {waitUntil: 'load', timeout: LoadTimeoutMs});
            await support.until(tab, StepTimeoutMs, 'the program', () => window.shootz.status());
            await Promise.all([
                tab.waitForNavigation({waitUntil: 'load', timeout: LoadTimeoutMs}),
                tab.evaluate((dropped, replay) => {
                    const files = new DataTransfer();
                    files.items.add(new File([replay], dropped, {type: 'text/plain'}));
                    document.dispatchEvent(new DragEvent('drop', {dataTransfer: files, bubbles: true, cancelable: true}));
                }, name, text),
            ]);
            const status = await support.until(tab, StepTimeoutMs, `${name} stopping`, () => {
                const status = window.shootz && window.shootz.status();
                return status && status.replay !== 'playing' && status;
            });
            assert.equal(status.replay, 'failed', name);
            assert.equal(status.ended, true, name);
            assert.equal(status.message, said, name);
            assert.ok(await tab.evaluate(() => window.shootz.state().counters), `${name}: the page still answers`);
        }
    } finally {
        await tab.close();
    }
});
