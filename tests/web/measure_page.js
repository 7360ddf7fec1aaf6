// Measures the browser build by hand (no test asserts on speed): the time
// from asking for the page to its first picture, and the processor share of
// the page's process during a round of a 2 player match, in the system's
// headless Chromium.
//
//   NODE_PATH=build-web/browser-test/node_modules node tests/web/measure_page.js URL [SECONDS]
//
// with URL where the site is served (make run-web).
'use strict';
const fs = require('node:fs');
const puppeteer = require('puppeteer-core');

const [url, seconds = '10'] = process.argv.slice(2);
if (!url) {
    console.error('usage: measure_page.js URL [SECONDS]');
    process.exit(2);
}
const ClockTicksPerSecond = 100;  // Linux's USER_HZ, the unit of /proc/PID/stat

// The browser's processes of a kind (null: the browser's own), found among
// the descendants of the process it was started as.
function processes(root, type) {
    const children = new Map();
    for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
        try {
            const parent = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1];
            if (!children.has(parent)) children.set(parent, []);
            children.get(parent).push(pid);
        } catch {
            // ended meanwhile
        }
    }
    const family = [];
    const visit = (pid) => {
        family.push(pid);
        for (const child of children.get(pid) || []) visit(child);
    };
    visit(String(root));
    return family.filter((pid) => {
        try {
            const command = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
            return /chrom/.test(command) && (type === null ? !/--type=/.test(command) : command.includes(`--type=${type}`));
        } catch {
            return false;
        }
    });
}

function cpuTicks(pids) {
    let ticks = 0;
    for (const pid of pids) {
        try {
            const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
            ticks += Number(fields[11]) + Number(fields[12]);  // utime, stime
        } catch {
            // ended meanwhile
        }
    }
    return ticks;
}

async function until(page, probe) {
    for (;;) {
        if (await page.evaluate(probe)) return;
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

(async () => {
    const browser = await puppeteer.launch({
        executablePath: fs.existsSync('/usr/bin/chromium-headless-shell') ? '/usr/bin/chromium-headless-shell' : '/usr/bin/chromium',
        args: ['--no-sandbox'],
        defaultViewport: {width: 1280, height: 1200},
    });
    const page = await browser.newPage();
    await page.goto(url, {waitUntil: 'load'});
    await until(page, () => window.shootz.status() && window.shootz.status().readLine);
    const first = await page.evaluate(() => window.shootz.status().firstPictureMs);
    console.log(`first picture: ${first.toFixed(0)} ms after the page was asked for`);
    await page.keyboard.press('Enter');
    await until(page, () => window.shootz.state().screen === 'runMenu');
    await page.keyboard.press('ArrowDown');  // 2 Player Match: nobody fires, the round goes on
    await page.keyboard.press('p');
    await until(page, () => window.shootz.status().readLine && window.shootz.state().screen === 'startRound');
    await page.keyboard.press('Enter');
    await until(page, () => window.shootz.state().counters.mainLoopPasses > 10);
    const root = browser.process().pid;
    const kinds = {page: processes(root, 'renderer'), gpu: processes(root, 'gpu-process'), browser: processes(root, null)};
    const before = Object.fromEntries(Object.entries(kinds).map(([kind, pids]) => [kind, cpuTicks(pids)]));
    const passesBefore = (await page.evaluate(() => window.shootz.state())).counters.mainLoopPasses;
    const started = Date.now();
    await new Promise((resolve) => setTimeout(resolve, Number(seconds) * 1000));
    const elapsed = (Date.now() - started) / 1000;
    const state = await page.evaluate(() => window.shootz.state());
    console.log(`a round for ${elapsed.toFixed(1)} s: ${state.counters.mainLoopPasses - passesBefore} passes, ` +
                `screen ${state.screen}`);
    for (const [kind, pids] of Object.entries(kinds)) {
        const share = (cpuTicks(pids) - before[kind]) / ClockTicksPerSecond / elapsed;
        console.log(`  ${kind} process${pids.length === 1 ? '' : 'es'} (${pids.length}): ${(share * 100).toFixed(1)} % of one core`);
    }
    await browser.close();
})();
