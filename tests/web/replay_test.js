// A replay played in the page, beside the headless runner's playing of it:
// the page plays it run fast as a player would (Shift and Tab held), every
// digest of it matching, and it comes to the runner's picture and state at
// the last main-loop pass and to the runner's state at its end; Esc ends it
// where the one watching likes. With SHOOTZ_KEEP_GAME, a game played in the
// page by keys is kept there too, for the window to play.
//
//   node --test replay_test.js   with SHOOTZ_SITE (the built site/),
//   SHOOTZ_REPLAY (the replay), SHOOTZ_EXPECTED (the runner's last_pass.png,
//   last_pass.json and end.json of it), SHOOTZ_LAST_PASS (the passes it
//   plays), NODE_PATH (puppeteer-core), optionally SHOOTZ_CHROMIUM,
//   SHOOTZ_TEST_OUT (where the picture of a failed comparison goes) and
//   SHOOTZ_KEEP_GAME (where the page's own game goes).
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {test, before, after} = require('node:test');
const puppeteer = require('puppeteer-core');
const support = require('./page_support.js');

const site = process.env.SHOOTZ_SITE;
const replay = process.env.SHOOTZ_REPLAY;
const expected = process.env.SHOOTZ_EXPECTED;
const lastPass = Number(process.env.SHOOTZ_LAST_PASS);
const keepGame = process.env.SHOOTZ_KEEP_GAME;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'shootz-web-replay-'));
const failedPictures = process.env.SHOOTZ_TEST_OUT || work;
// A whole cycle at 16 times its pace, on a small and busy machine.
const StepTimeoutMs = 180000;

let server, url, browser, page;

before(async () => {
    assert.ok(site && fs.existsSync(path.join(site, 'shootz.wasm')), `no web build in ${site}: make web`);
    assert.ok(replay && fs.existsSync(replay), 'no replay (SHOOTZ_REPLAY)');
    assert.ok(lastPass > 0, 'no count of passes (SHOOTZ_LAST_PASS)');
    // The site and the replay, served together.
    const served = path.join(work, 'site');
    fs.mkdirSync(served);
    for (const file of fs.readdirSync(site)) fs.copyFileSync(path.join(site, file), path.join(served, file));
    fs.copyFileSync(replay, path.join(served, 'game.replay'));
    ({server, url} = await support.serve(served));
    browser = await puppeteer.launch({
        executablePath: support.chromium(),
        headless: true,
        args: ['--no-sandbox'],
        defaultViewport: {width: 1280, height: 1400, deviceScaleFactor: 1},
        protocolTimeout: 240000,
    });
    page = await browser.newPage();
    page.on('pageerror', (error) => console.error('page error:', error.message));
    page.on('console', (message) => {
        if (message.type() === 'error') console.error('page console:', message.text());
    });
});

after(async () => {
    if (browser) await browser.close();
    if (server) server.kill();
    fs.rmSync(work, {recursive: true, force: true});
});

function until(what, probe, arg) {
    return support.until(page, StepTimeoutMs, what, probe, arg);
}

const json = (name) => JSON.parse(fs.readFileSync(path.join(expected, `${name}.json`), 'utf8'));

test('a replay plays in the page as in the runner', async (t) => {
    await t.test('the page plays ?replay=URL, run fast', async () => {
        await page.goto(`${url}?replay=game.replay`, {waitUntil: 'load', timeout: 60000});
        await until('the program', () => window.shootz.status());
        await page.evaluate((passes) => window.shootz.holdAtPass(passes), lastPass);
        const status = await page.evaluate(() => window.shootz.status());
        assert.equal(status.replay, 'playing');
        assert.match(status.message, /replay of game\.replay/);
        await page.keyboard.down('Shift');
        await page.keyboard.down('Tab');
    });

    await t.test('at the last pass it shows the runner\'s picture and state', async () => {
        await until(`a hold after pass ${lastPass}`, (wanted) => {
            const status = window.shootz.status();
            if (status.replay === 'failed') return status;
            return status.held && status.pictureShown && window.shootz.state().counters.mainLoopPasses === wanted;
        }, lastPass);
        const status = await page.evaluate(() => window.shootz.status());
        assert.notEqual(status.replay, 'failed', status.message);
        await support.assertShows(page, path.join(expected, 'last_pass.png'), failedPictures);
        assert.deepEqual(await page.evaluate(() => window.shootz.state()), json('last_pass'));
    });

    await t.test('it ends where the runner\'s did, every digest matching', async () => {
        await page.evaluate(() => window.shootz.holdAtPass(-1));
        const status = await until('the end of the replay', () => {
            const status = window.shootz.status();
            return (status.ended || status.replay === 'over') && status;
        });
        assert.equal(status.replay, 'ended', status.message);
        assert.deepEqual(await page.evaluate(() => window.shootz.state()), json('end'));
        await page.keyboard.up('Tab');
        await page.keyboard.up('Shift');
    });

    await t.test('Esc while it plays ends it, as the one watching likes', async () => {
        await page.goto(`${url}?replay=game.replay`, {waitUntil: 'load', timeout: 60000});
        await until('the replay playing', () => {
            const status = window.shootz.status();
            return status && status.pictureShown && status.replay === 'playing';
        });
        await page.keyboard.press('Escape');
        const status = await until('the end', () => window.shootz.status().ended && window.shootz.status());
        assert.equal(status.replay, 'ended', status.message);
        assert.match(status.message, /The replay has ended/);
    });
});

// The page's own game, as a player would play it: the first key starts its
// sound, a two-player match's round in which both players fire, the page's
// pause with a key dropped in it, the speed and sound keys, and Esc there. What
// the page offers as its download (the game it keeps in its storage) goes
// to SHOOTZ_KEEP_GAME.
test('a game played in the page is kept whole', {skip: !keepGame}, async () => {
    const tab = await browser.newPage();
    try {
        await tab.goto(url, {waitUntil: 'load', timeout: 60000});
        const on = (what, probe, arg) => support.until(tab, StepTimeoutMs, what, probe, arg);
        const waiting = (name) => on(`a typed line on ${name}`, (wanted) => {
            const status = window.shootz.status();
            return status && status.readLine && window.shootz.state().screen === wanted;
        }, name);
        const passes = () => tab.evaluate(() => window.shootz.state().counters.mainLoopPasses);
        const aFewPassesOn = async () => {
            const from = await passes();
            await on('a few passes more', (at) => window.shootz.state().counters.mainLoopPasses >= at + 5, from);
        };
        await waiting('showTitle');
        await tab.keyboard.press('Enter');
        await on('the menu', () => window.shootz.state().screen === 'runMenu');
        await tab.keyboard.press('ArrowDown');
        await tab.keyboard.press('p');
        await waiting('startRound');
        await tab.keyboard.press('Enter');
        await on('the round', () => window.shootz.state().screen === 'runMainLoopPass');
        // Down shots, which hit nothing: the round goes on to the Esc.
        for (const key of ['s', 'ArrowDown']) {
            await tab.keyboard.press(key);
            await aFewPassesOn();
        }
        for (const paused of [true, false]) {
            await tab.keyboard.press('F9');
            await on('the pause', (wanted) => window.shootz.status().paused === wanted, paused);
            if (paused) await tab.keyboard.press('w');  // dropped
        }
        for (const key of ['t', 'm', 'm', 'y']) {
            await tab.keyboard.press(key);
            await aFewPassesOn();
        }
        await tab.keyboard.press('Escape');
        await on('the end of the game', () => window.shootz.status().ended);
        const kept = await tab.evaluate(() => window.shootz.lastGame());
        const offered = await tab.evaluate(async () => (await fetch(document.getElementById('download').href)).text());
        assert.equal(offered, kept, 'the download is the game kept');
        assert.match(kept, /^spronglehopper-replay 1 \S+ browser\n/);
        assert.match(kept, /\nsound \d+ \d+ on\n/);
        assert.match(kept, /\nend \d+ \d+ [0-9a-f]{16}\n$/);
        fs.writeFileSync(keepGame, kept);
    } finally {
        await tab.close();
    }
});
