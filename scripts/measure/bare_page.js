// What the browser itself costs to show the game's pictures, with no game:
// the bare page of bare_page/ in the system's headless Chromium, measured as
// page.js measures the game's page (no test asserts on speed):
//
//   NODE_PATH=.../node_modules node bare_page.js SECONDS [QUERY]
//
// QUERY (e.g. "canvas=plain&audio=none") says what the page uses; see its
// header. Prints one JSON object: barePage, bareGpu, processor time of the
// page's process and of the GPU process in % of one core.
'use strict';
const path = require('node:path');
const {measureServed, startCounting} = require('./chromium_cpu.js');

const [secondsText = '10', query = ''] = process.argv.slice(2);
const seconds = Number(secondsText);

measureServed(path.join(__dirname, 'bare_page'), async (browser, url, result) => {
    const page = await browser.newPage();
    await page.goto(`${url}?${query}`, {waitUntil: 'load'});
    await page.keyboard.press('Enter');  // lets the page start its sound, as the game's does
    await page.waitForFunction(() => window.started);
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const cpu = startCounting(browser);
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    for (const [kind, share] of Object.entries(cpu())) result['bare' + kind] = share;
});
