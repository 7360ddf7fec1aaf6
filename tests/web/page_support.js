// What the browser tests share: the system's Chromium, a static server of a
// folder, waiting on the page, and the canvas taken back to the screen's
// own pixels to compare with a picture of the headless runner.
'use strict';
const assert = require('node:assert/strict');
const {spawn} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

function chromium() {
    const candidates = [process.env.SHOOTZ_CHROMIUM, '/usr/bin/chromium-headless-shell', '/usr/bin/chromium'];
    const found = candidates.find((file) => file && fs.existsSync(file));
    if (!found) throw new Error('no Chromium: install chromium-headless-shell (scripts/setup.sh)');
    return found;
}

// A static server of `directory` on a free port of 127.0.0.1.
function serve(directory) {
    return new Promise((resolve, reject) => {
        const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', directory],
                             {stdio: ['ignore', 'pipe', 'pipe']});
        let said = '';
        server.stdout.on('data', (chunk) => {
            said += chunk;
            const port = /port (\d+)/.exec(said);
            if (port) resolve({server, url: `http://127.0.0.1:${port[1]}/`});
        });
        server.on('exit', (code) => reject(new Error(`the web server ended (${code}): ${said}`)));
    });
}

// Polls the page until `probe` (run in the page) returns something true,
// for at most `timeoutMs`.
async function until(page, timeoutMs, what, probe, arg) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
        const last = await page.evaluate(probe, arg);
        if (last) return last;
        if (Date.now() > deadline) {
            const status = await page.evaluate(() => window.shootz && window.shootz.status());
            throw new Error(`${what} did not happen within ${timeoutMs} ms; status ${JSON.stringify(status)}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 25));
    }
}

// The canvas as the player sees it, taken back to the screen's own pixels:
// the picture is shown at 1280x960, so the centre of each screen pixel lies
// inside its enlarged pixel. Beside them, the pixels of the whole box whose
// colour is none of the screen's (the picture smoothed, not sharp).
async function shownPixels(page, width, height, colours) {
    const box = await page.evaluate(() => window.shootz.box());
    assert.deepEqual(box && [box.width, box.height], [1280, 960], 'the picture fills a 1280x960 box');
    const png = await page.screenshot({clip: box, encoding: 'base64'});
    const sampled = await page.evaluate(async (data, w, h, screenColours) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + data;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const all = context.getImageData(0, 0, image.width, image.height).data;
        const rgb = [];
        for (let y = 0; y < h; ++y) {
            const from = Math.floor((y + 0.5) * image.height / h);
            for (let x = 0; x < w; ++x) {
                const at = (from * image.width + Math.floor((x + 0.5) * image.width / w)) * 4;
                rgb.push(all[at], all[at + 1], all[at + 2]);
            }
        }
        const known = new Set(screenColours);
        let blended = 0;
        for (let at = 0; at < all.length; at += 4)
            if (!known.has((all[at] << 16) | (all[at + 1] << 8) | all[at + 2])) ++blended;
        return {rgb, blended};
    }, png, width, height, [...colours]);
    return {png, rgb: sampled.rgb, blended: sampled.blended};
}

// A PNG of the runner as RGB, decoded by the browser as well.
function pngPixels(page, file) {
    const data = fs.readFileSync(file).toString('base64');
    return page.evaluate(async (png) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + png;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const all = context.getImageData(0, 0, image.width, image.height).data;
        const rgb = [];
        for (let i = 0; i < all.length; i += 4) rgb.push(all[i], all[i + 1], all[i + 2]);
        return {width: image.width, height: image.height, rgb};
    }, data);
}

// The canvas shows the runner's picture `file` pixel for pixel, sharp; if
// not, what it showed goes to `failedPictures` as web_NAME.png.
async function assertShows(page, file, failedPictures) {
    const expected = await pngPixels(page, file);
    const colours = new Set();
    for (let i = 0; i < expected.rgb.length; i += 3)
        colours.add((expected.rgb[i] << 16) | (expected.rgb[i + 1] << 8) | expected.rgb[i + 2]);
    const shown = await shownPixels(page, expected.width, expected.height, colours);
    let differing = 0;
    let first = null;
    for (let i = 0; i < expected.rgb.length; i += 3) {
        if (expected.rgb[i] !== shown.rgb[i] || expected.rgb[i + 1] !== shown.rgb[i + 1] ||
            expected.rgb[i + 2] !== shown.rgb[i + 2]) {
            if (first === null) first = i / 3;
            ++differing;
        }
    }
    if (differing > 0 || shown.blended > 0) {
        fs.mkdirSync(failedPictures, {recursive: true});
        const shot = path.join(failedPictures, `web_${path.basename(file)}`);
        fs.writeFileSync(shot, Buffer.from(shown.png, 'base64'));
        if (differing > 0)
            assert.fail(`${differing} of ${expected.rgb.length / 3} pixels differ from the runner's ${path.basename(file)}, ` +
                        `the first at (${first % expected.width}, ${Math.floor(first / expected.width)}); the page showed ${shot}`);
        assert.fail(`${shown.blended} pixels of the box have colours the runner's ${path.basename(file)} has not ` +
                    `(the picture smoothed); the page showed ${shot}`);
    }
}

module.exports = {chromium, serve, until, assertShows};
