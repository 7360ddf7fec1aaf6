// One run of the browser build in the system's headless Chromium, measured
// from outside the page (no test asserts on speed):
//
//   NODE_PATH=.../node_modules node page.js SITE_DIR SECONDS
//
// serves SITE_DIR on 127.0.0.1 and prints one JSON object:
//   firstPictureMs          from asking for the page to its first picture
//   idlePage, idleGpu       processor time of the page's process and of the
//                           GPU process at the title with the sound running
//                           (after a key that changes nothing), in % of one core
//   roundPage, roundGpu     the same during a round of a two-player match
//   idleTimers, roundTimers timers the page's thread set a second
//   roundFrames, roundPictures  animation frames asked for and pictures drawn a second
'use strict';
const {measureServed, startCounting} = require('./chromium_cpu.js');

const [site, secondsText = '10'] = process.argv.slice(2);
if (!site) {
    console.error('usage: page.js SITE_DIR [SECONDS]');
    process.exit(2);
}
const seconds = Number(secondsText);
measureServed(site, async (browser, url, result) => {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
        window.measured = {timers: 0, frames: 0, pictures: 0};
        const setTimer = window.setTimeout;
        window.setTimeout = function (...args) {
            ++window.measured.timers;
            return setTimer.apply(this, args);
        };
        const askFrame = window.requestAnimationFrame;
        window.requestAnimationFrame = function (callback) {
            ++window.measured.frames;
            return askFrame.call(this, callback);
        };
    });
    await page.goto(url, {waitUntil: 'load'});
    const until = async (probe) => {
        const deadline = Date.now() + 60000;
        while (!(await page.evaluate(probe))) {
            if (Date.now() > deadline) throw new Error(`not reached: ${probe}`);
            await new Promise((resolve) => setTimeout(resolve, 25));
        }
    };
    await until(() => window.shootz && window.shootz.status() && window.shootz.status().readLine &&
                      window.shootz.state().screen === 'showTitle');
    result.firstPictureMs = await page.evaluate(() => window.shootz.status().firstPictureMs);
    await page.evaluate(() => {
        const shown = Module.onPicture;
        Module.onPicture = (drawn) => {
            ++window.measured.pictures;
            shown(drawn);
        };
    });
    const span = async (name) => {
        const counted = await page.evaluate(() => ({...window.measured}));
        const started = Date.now();
        const cpu = startCounting(browser);
        await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
        const elapsed = (Date.now() - started) / 1000;
        const now = await page.evaluate(() => ({...window.measured}));
        for (const [kind, share] of Object.entries(cpu())) result[name + kind] = share;
        for (const what of ['timers', 'frames', 'pictures'])
            result[name + what[0].toUpperCase() + what.slice(1)] = (now[what] - counted[what]) / elapsed;
    };
    await page.keyboard.press('Backspace');  // starts the sound; the empty line stays as it is
    await until(() => window.shootz.status().audioContext === 'running' && window.shootz.status().soundOutput);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await span('idle');
    await page.keyboard.press('Enter');
    await until(() => window.shootz.state().screen === 'runMenu');
    await page.keyboard.press('ArrowDown');  // 2 Player Match: nobody fires, the round goes on
    await page.keyboard.press('p');
    await until(() => window.shootz.status().readLine && window.shootz.state().screen === 'startRound');
    await page.keyboard.press('Enter');
    await until(() => window.shootz.state().counters.mainLoopPasses > 10);
    await span('round');
});
