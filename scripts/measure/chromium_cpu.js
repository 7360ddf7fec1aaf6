// What the measuring scripts of the browser share: the browser tests' local
// web server and Chromium, and the processor time of the browser's processes
// of a kind, read from /proc.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const {chromium, serve} = require(path.join(__dirname, '../../tests/web/page_support.js'));

const ClockTicksPerSecond = 100;  // Linux's USER_HZ, the unit of /proc/PID/stat

// The browser both scripts measure: the same program, flags and viewport.
function launch() {
    return puppeteer.launch({
        executablePath: chromium(),
        args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
        defaultViewport: {width: 1280, height: 1200, deviceScaleFactor: 1},
    });
}

// The browser's processes of a kind, among the descendants of its own.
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
            return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(`--type=${type}`);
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

// Starts counting the processor time of the page's process and the GPU
// process of `browser`; the function returned gives each in % of one core
// since then: {Page, Gpu}.
function startCounting(browser) {
    const root = browser.process().pid;
    const kinds = {Page: processes(root, 'renderer'), Gpu: processes(root, 'gpu-process')};
    const before = Object.fromEntries(Object.entries(kinds).map(([kind, pids]) => [kind, cpuTicks(pids)]));
    const started = Date.now();
    return () => {
        const elapsed = (Date.now() - started) / 1000;
        return Object.fromEntries(Object.entries(kinds).map(
            ([kind, pids]) => [kind, 100 * (cpuTicks(pids) - before[kind]) / ClockTicksPerSecond / elapsed]));
    };
}

// Runs `measure(browser, url, result)` on `directory` served, then prints
// the result as one JSON object (or {error}, with status 1).
async function measureServed(directory, measure) {
    const result = {};
    try {
        const {server, url} = await serve(directory);
        const browser = await launch();
        try {
            await measure(browser, url, result);
        } finally {
            await browser.close();
            server.kill();
        }
    } catch (error) {
        console.log(JSON.stringify({error: String(error)}));
        process.exit(1);
    }
    console.log(JSON.stringify(result));
}

module.exports = {measureServed, startCounting};
