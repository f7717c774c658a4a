// The page tests: node run.js SITE_DIR KELMOR_BINARY. The built site is
// driven in Debian's Chromium, headless; every wait is for visible state.
'use strict';
const assert = require('assert/strict');
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, launch, Page, decodePng, encodePng, canvasScreen, storedFiles,
       catchDownloads} = require('./harness');

const [site, kelmor] = process.argv.slice(2).map(p => p && path.resolve(p));
if (!site || !kelmor) {
  console.error('usage: node run.js SITE_DIR KELMOR_BINARY');
  process.exit(2);
}
const fixtures = path.join(__dirname, 'fixtures');
const kelmorBsv = path.join(path.dirname(kelmor), 'kelmor-bsv');
const kWhite = 0xFFFFFF;
const kBlack = 0x000000;
const kPaceMs = 250;  // the program's wait between two page turns

// The text screen's top row holds the welcome line; the graphics screen's
// canvas frame runs down the right edge.
function waitForWelcome(page) {
  return page.waitForBrightIn(0, 0, 80, 7, 640);
}

// The program past its welcome text, on the graphics screen.
async function begin(page) {
  await waitForWelcome(page);
  await page.page.keyboard.press('Space');
  await page.waitForPixel(319, 60, kWhite);
}

// A stroke with the left button from (x1, y1) to (x2, y2) in screen pixels;
// waits until the undo picture is written.
async function stroke(page, x1, y1, x2, y2) {
  const before = await page.readFile('/work/OOPS.BSV');
  await page.moveTo(x1, y1);
  await page.page.mouse.down();
  await page.moveTo(x2, y2, 10);
  await page.page.mouse.up();
  await waitForNewUndo(page, before);
}

// Waits until OOPS.BSV is there and differs from `before` (its bytes, or
// null when there was none).
async function waitForNewUndo(page, before) {
  await page.waitFor((b) => {
    const f = '/work/OOPS.BSV';
    if (!Module.FS.analyzePath(f).exists) return false;
    const now = Module.FS.readFile(f);
    return !b || now.some((v, i) => v !== b[i]);
  }, before);
}

// Picks the colour under swatch pixel (x, y) and gives it.
async function pickColour(page, x, y) {
  const colour = await page.pixel(x, y);
  await page.click(x, y);  // a press and release in one go
  return colour;
}

// The program's status lines (its text rows) as the page shows them as text.
function screenText(page) {
  return page.page.evaluate(() => document.getElementById('screen-text').textContent);
}

function waitForScreenText(page, pattern) {
  return page.waitFor(p => new RegExp(p).test(
      document.getElementById('screen-text').textContent), pattern.source);
}

// The save command from its cell, answered yes, of the whole canvas; the
// page's text field comes up for the name, typed at the keyboard. False
// when a message that waits for a key came instead.
async function saveCanvas(page, name) {
  await page.click(28, 66);  // the save cell
  await page.click(9, 122);  // yes
  await page.click(52, 2);
  await page.click(317, 133);
  await page.waitFor(() => !document.getElementById('typing').hidden ||
                     !document.getElementById('key').hidden);
  if (await page.page.evaluate(() => document.getElementById('typing').hidden)) {
    return false;
  }
  await page.page.keyboard.type(name);
  await page.page.keyboard.press('Enter');
  return true;
}

// Every file of the stored working directory as the program has it is in
// the browser's storage with the same bytes, and nothing else is.
async function assertStoreAgrees(page) {
  const deadline = Date.now() + 5000;
  for (;;) {
    const [listed, stored] = await page.page.evaluate(async (read) => {
      const files = {};
      for (const name of Module.FS.readdir('/work')) {
        const path = '/work/' + name;
        if (Module.FS.isFile(Module.FS.stat(path).mode)) {
          files[path] = Array.from(Module.FS.readFile(path));
        }
      }
      return [files, await (new Function('return ' + read))()()];
    }, storedFiles.toString());
    try {
      assert.deepEqual(Object.keys(stored).sort(), Object.keys(listed).sort());
      for (const name of Object.keys(listed)) {
        const a = stored[name].map(v => v & 255), b = listed[name];
        const at = a.findIndex((v, i) => v !== b[i]);
        assert.ok(a.length === b.length && at < 0,
                  name + ': stored ' + a.length + ' bytes, the program has ' +
                  b.length + (at >= 0 ? ', first difference at ' + at : ''));
      }
      return;
    } catch (error) {
      if (Date.now() > deadline) throw error;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
}

function assertCanvasMatches(result, colour) {
  assert.equal(result.width, 268);
  assert.equal(result.height, 134);
  assert.equal(result.mismatches, 0, 'pixels of one index in two colours');
  const shown = Object.values(result.colours);
  assert.ok(shown.includes(colour), 'the stroke colour is in the picture');
  assert.equal(new Set(shown).size, shown.length, 'two indices, one colour');
}

// A picture file holding a canvas-sized block of vertical stripes.
function stripedPicture() {
  const file = Buffer.alloc(7 + 58884);
  file.set([0xFD, 0x00, 0x10, 0x36, 0x00, 0x04, 0xE6]);
  file.writeUInt16LE(268 * 8, 7);
  file.writeUInt16LE(134, 9);
  for (let i = 0; i < 268 * 134; ++i) file[11 + i] = (i % 268) % 16 + 32;
  return file;
}

// Keeps, as window.stripChanges, the times at which the colour strip's
// picture changes (a page turn).
function watchStrip() {
  window.stripChanges = [];
  const canvas = document.getElementById('canvas');
  const context = canvas.getContext('2d');
  let last = null;
  function look() {
    const x = Math.floor(60 * canvas.width / 320);
    const y = Math.floor(145 * canvas.height / 200);
    const w = Math.floor(150 * canvas.width / 320);
    const d = context.getImageData(x, y, w, 4).data;
    let hash = 0;
    for (let i = 0; i < d.length; i += 4) hash = (hash * 31 + d[i] + d[i + 1] * 7 + d[i + 2] * 13) | 0;
    if (last !== null && hash !== last) window.stripChanges.push(performance.now());
    last = hash;
    requestAnimationFrame(look);
  }
  look();
}

const tests = [];
function test(name, fn) { tests.push({name, fn}); }

test('welcome key, colour pick, stroke; OOPS.BSV equals the canvas; ' +
     'a reload keeps it', async (browser, base) => {
  const page = await Page.open(browser, base);
  await begin(page);
  const red = await pickColour(page, 145, 150);
  assert.notEqual(red, kBlack);
  await stroke(page, 120, 40, 200, 90);
  await page.parkPointer();
  // The pencil plots the positions it reads, as in the window: somewhere
  // along the stroke.
  await page.waitForColourIn(120, 40, 200, 90, red);
  assertCanvasMatches(await page.compareWithCanvas('/work/OOPS.BSV'), red);
  const saved = await page.readFile('/work/OOPS.BSV');
  await page.reload();
  const reloaded = await page.readFile('/work/OOPS.BSV');
  assert.ok(reloaded, 'OOPS.BSV after the reload');
  assert.deepEqual(reloaded, saved);
  await page.page.close();
});

test('a page turn waits its pace; the quit cell ends the program',
     async (browser, base) => {
  const page = await Page.open(browser, base);
  await begin(page);
  await page.page.evaluate(watchStrip);
  await page.moveTo(55, 172);  // the lower arrow
  await page.page.mouse.down();
  await page.waitFor(() => window.stripChanges.length >= 3);
  await page.page.mouse.up();
  // Off the arrow, the main loop shows the canvas position once the chain
  // of page turns has seen the button up.
  await page.moveTo(150, 60);
  await page.waitForBrightIn(0, 184, 60, 199);
  const times = await page.page.evaluate(() => window.stripChanges);
  // Two turns apart by at least the pace each (a frame's slack).
  assert.ok(times[2] - times[0] >= 2 * kPaceMs - 20,
            'turns at ' + times.map(t => Math.round(t)).join(', '));
  await page.click(9, 9);  // the quit cell
  await page.waitFor(() => document.body.dataset.ended === '0');
  await page.waitFor(() => !document.getElementById('ended').hidden);
  assert.equal(await page.page.evaluate(
      () => document.getElementById('ended-text').textContent), 'The program has ended.');
  assert.notEqual(await page.page.evaluate(
      () => getComputedStyle(document.getElementById('canvas')).cursor), 'none');
  // Start again: a new session, from its welcome.
  await page.page.click('#restart');
  await page.waitFor(() => window.Module && Module.calledRun &&
                     document.body.dataset.ended === undefined);
  await waitForWelcome(page);
  await page.page.close();
});

test('the picture is 4:3, letterboxed, each canvas pixel whole device ' +
     'pixels; Alt+Enter is fullscreen', async (browser, base) => {
  const page = await browser.newPage();
  await page.setViewport({width: 1000, height: 640, deviceScaleFactor: 2});
  await page.goto(base + '/index.html');
  await page.waitForFunction(() => window.Module && Module.calledRun);
  const look = () => page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const stage = document.getElementById('stage').getBoundingClientRect();
    return {width: canvas.width, height: canvas.height, box: box.toJSON(),
            stage: stage.toJSON(), ratio: devicePixelRatio,
            rendering: getComputedStyle(canvas).imageRendering};
  });
  const view = await look();
  assert.equal(view.ratio, 2);
  // At two device pixels a CSS pixel the browser repeats each canvas pixel
  // over two by two device pixels, sharp: the canvas has a CSS pixel's.
  assert.equal(view.rendering, 'pixelated');
  // The stage is wider than 4:3: the picture fills its height, centred.
  assert.equal(view.height, Math.round(view.stage.height));
  assert.equal(view.width, Math.round(view.height * 4 / 3));
  assert.ok(Math.abs(view.box.width - view.width) < 0.01);
  assert.ok(Math.abs(view.box.height - view.height) < 0.01);
  const left = view.box.left - view.stage.left;
  const right = view.stage.right - view.box.right;
  assert.ok(Math.abs(left - right) <= 1, 'centred: ' + left + ' and ' + right);
  await page.keyboard.down('Alt');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Alt');
  await page.waitForFunction(
      () => document.fullscreenElement && document.fullscreenElement.id === 'stage',
      {timeout: 15000, polling: 20});
  await page.close();
});

// The canvas's pixels as a string of hexadecimal bytes, to compare.
function canvasPixels() {
  const canvas = document.getElementById('canvas');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width,
                                                    canvas.height).data;
  let hash = 0;
  for (let i = 0; i < data.length; ++i) hash = (hash * 31 + data[i]) | 0;
  return canvas.width + 'x' + canvas.height + ':' + data.length + ':' + hash;
}

// A tab at device pixel ratio `ratio` on the graphics screen, with the
// strokes `first` and `second` ([x1, y1, x2, y2]) in two colours.
async function twoStrokes(browser, base, ratio, first, second) {
  const tab = await browser.newPage();
  await tab.setViewport({width: 900, height: 640, deviceScaleFactor: ratio});
  const page = new Page(tab, base);
  await page.load();
  await begin(page);
  await pickColour(page, 145, 150);
  await stroke(page, ...first);
  await pickColour(page, 165, 150);
  await stroke(page, ...second);
  return page;
}

test('at two device pixels a CSS pixel, strokes and the arrow\'s moves ' +
     'leave the canvas as a whole frame shows it', async (browser, base) => {
  const page = await twoStrokes(browser, base, 2, [100, 40, 200, 90],
                                [230, 110, 90, 20]);
  const tab = page.page;
  // The arrow over the strokes, over the canvas frame and off the picture's
  // top, back and forth; the canvas puts only what changed.
  for (const [column, row] of [[150, 60], [318, 61], [140, 1], [60, 20],
                               [152, 62]]) {
    await page.moveTo(column, row, 4);
  }
  const shown = await settledPixels(tab);
  assert.equal(await wholeFramePixels(page), shown);
  await tab.close();
});

// The canvas's pixels once they stand still for three looks 100 ms apart.
async function settledPixels(tab) {
  let shown = await tab.evaluate(canvasPixels);
  for (let same = 0; same < 3;) {
    await new Promise(resolve => setTimeout(resolve, 100));
    const now = await tab.evaluate(canvasPixels);
    same = now === shown ? same + 1 : 0;
    shown = now;
  }
  return shown;
}

// The canvas blanked and the page's size given again: the program puts the
// frame whole, arrow included; its pixels then.
async function wholeFramePixels(page) {
  await page.page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    canvas.getContext('2d').clearRect(0, 0, canvas.width, canvas.height);
    window.dispatchEvent(new Event('resize'));
  });
  await page.waitForPixel(319, 60, kWhite);
  return page.page.evaluate(canvasPixels);
}

// How the page as the browser shows it (a screenshot at its device pixels)
// differs from the canvas, each canvas pixel repeated over floor(ratio)
// device pixels each way: the pixels that differ at the best of the
// canvas's places within a device pixel of its box, and the first.
async function shownAgainstCanvas(tab) {
  const shot = await tab.screenshot({encoding: 'base64'});
  return tab.evaluate(async (shot) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + shot;
    await image.decode();
    const seen = document.createElement('canvas');
    seen.width = image.width;
    seen.height = image.height;
    const context = seen.getContext('2d', {willReadFrequently: true});
    context.drawImage(image, 0, 0);
    const shown = context.getImageData(0, 0, seen.width, seen.height).data;
    const canvas = document.getElementById('canvas');
    const wanted = canvas.getContext('2d').getImageData(
        0, 0, canvas.width, canvas.height).data;
    const repeat = Math.max(1, Math.floor(devicePixelRatio));
    const box = canvas.getBoundingClientRect();
    let best = null;
    for (const dy of [0, -1, 1]) {
      for (const dx of [0, -1, 1]) {
        const left = Math.round(box.left * devicePixelRatio) + dx;
        const top = Math.round(box.top * devicePixelRatio) + dy;
        let differing = 0;
        let first = null;
        for (let y = 0; y < canvas.height * repeat; ++y) {
          for (let x = 0; x < canvas.width * repeat; ++x) {
            const i = ((top + y) * seen.width + left + x) * 4;
            const j = (Math.floor(y / repeat) * canvas.width +
                       Math.floor(x / repeat)) * 4;
            if (shown[i] !== wanted[j] || shown[i + 1] !== wanted[j + 1] ||
                shown[i + 2] !== wanted[j + 2]) {
              if (!first) first = [x, y];
              ++differing;
            }
          }
        }
        if (!best || differing < best.differing) best = {differing, first, dx, dy};
        if (differing === 0) return best;
      }
    }
    return best;
  }, shot);
}

test('at device pixel ratios 1, 1.25, 1.5, 2 and 3 the page shows the ' +
     'canvas sharp, every pixel whole, and the canvas takes every change',
     async (browser, base) => {
  for (const ratio of [1, 1.25, 1.5, 2, 3]) {
    const page = await twoStrokes(browser, base, ratio, [60, 30, 250, 120],
                                  [230, 45, 70, 110]);
    const tab = page.page;
    await page.moveTo(300, 20, 4);
    await page.moveTo(158, 98, 4);
    const shown = await settledPixels(tab);
    const seen = await shownAgainstCanvas(tab);
    assert.equal(seen.differing, 0, 'at ' + ratio + ': ' + JSON.stringify(seen));
    // The canvas fills its stage but for a step of whole device pixels or
    // two, all of it inside.
    const room = await tab.evaluate(() => {
      const box = document.getElementById('canvas').getBoundingClientRect();
      const stage = document.getElementById('stage').getBoundingClientRect();
      return {free: Math.min(stage.width - box.width, stage.height - box.height),
              inside: box.left >= stage.left && box.top >= stage.top &&
                      box.right <= stage.right && box.bottom <= stage.bottom};
    });
    assert.ok(room.inside && room.free < 9, 'at ' + ratio + ': ' + JSON.stringify(room));
    assert.equal(await wholeFramePixels(page), shown, 'at ' + ratio);
    await tab.close();
  }
});

test('a touch stroke draws with the left button', async (browser, base) => {
  const page = await Page.open(browser, base, '', {touch: true});
  await waitForWelcome(page);
  const start = await page.client(1, 1);
  await page.page.touchscreen.tap(start.x, start.y);  // the welcome key
  await page.waitForPixel(319, 60, kWhite);
  const colour = await page.pixel(145, 170);
  const swatch = await page.client(2 * 145 + 1, 170);
  await page.page.touchscreen.tap(swatch.x, swatch.y);
  const a = await page.client(2 * 100 + 1, 100);
  const b = await page.client(2 * 180 + 1, 100);
  await page.page.touchscreen.touchStart(a.x, a.y);
  for (let i = 1; i <= 10; ++i) {
    await page.page.touchscreen.touchMove(a.x + (b.x - a.x) * i / 10, a.y);
  }
  await page.page.touchscreen.touchEnd();
  await page.waitFor(() => Module.FS.analyzePath('/work/OOPS.BSV').exists);
  await page.parkPointer();
  await page.waitForColourIn(100, 98, 180, 102, colour);
  assertCanvasMatches(await page.compareWithCanvas('/work/OOPS.BSV'), colour);
  await page.page.close();
});

// A press on the picture holds the pointer until its release, wherever that
// comes: a stroke dragged off the canvas onto the toolbar ends there (its
// undo picture is written), and the arrow then goes back over the picture
// without drawing; off the picture the page's cursor shows.
test('a stroke dragged off the canvas ends where the button is released',
     async (browser, base) => {
  const page = await Page.open(browser, base);
  await begin(page);
  const colour = await pickColour(page, 145, 170);
  assert.notEqual(colour, kBlack);
  const before = await page.readFile('/work/OOPS.BSV');
  await page.moveTo(200, 100);
  await page.page.mouse.down();
  await page.moveTo(220, 60, 5);
  const toolbar = await (await page.page.$('#toolbar')).boundingBox();
  await page.page.mouse.move(toolbar.x + toolbar.width / 2,
                             toolbar.y + toolbar.height / 2, {steps: 5});
  // The canvas holds the drag, yet off the picture the page's cursor shows.
  const cursor = () => page.page.evaluate(
      () => getComputedStyle(document.getElementById('canvas')).cursor);
  assert.equal(await cursor(), 'auto');
  await page.page.mouse.up();
  await waitForNewUndo(page, before);
  await page.moveTo(120, 150, 10);
  assert.equal(await cursor(), 'none');
  await page.parkPointer();
  await page.waitForColourIn(200, 60, 220, 100, colour);
  assertCanvasMatches(await page.compareWithCanvas('/work/OOPS.BSV'), colour);
  await page.page.close();
});

// The load command from its cell, answered yes, with `name` typed in the
// page's text field.
async function loadPicture(page, name) {
  await page.click(9, 85);  // the load cell
  await page.click(9, 122);  // yes
  await page.waitFor(() => !document.getElementById('typing').hidden);
  await page.page.keyboard.type(name);
  await page.page.keyboard.press('Enter');
}

test('a stored picture loads onto the canvas; a name not stored is ' +
     '"not found" until a key, and the program goes on', async (browser, base) => {
  const page = await Page.open(browser, base);
  await begin(page);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmor-web-'));
  try {
    fs.writeFileSync(path.join(dir, 'stripes.bsv'), stripedPicture());
    const upload = await page.page.$('#upload');
    await upload.uploadFile(path.join(dir, 'stripes.bsv'));
    await page.waitFor(() => Module.FS.analyzePath('/work/STRIPES.BSV').exists);
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
  await loadPicture(page, 'STRIPES');
  await page.parkPointer();
  await page.waitFor(() => document.getElementById('typing').hidden);
  const drawn = await page.compareWithCanvas('/work/STRIPES.BSV');
  assert.equal(drawn.mismatches, 0, 'pixels of one index in two colours');
  assert.equal(new Set(Object.values(drawn.colours)).size, 16,
               'the sixteen stripes in sixteen colours');
  // The failure comes as an exception through the load and the program's
  // waits; the message waits for a key, then the program takes the next.
  await loadPicture(page, 'NOSUCH');
  await waitForScreenText(page, /File NOSUCH not found\./);
  await page.waitFor(() => !document.getElementById('key').hidden);
  await page.page.keyboard.press('Space');
  await page.waitFor(() => document.getElementById('key').hidden);
  await loadPicture(page, 'STRIPES');
  await page.waitFor(() => document.getElementById('typing').hidden);
  assert.equal((await page.compareWithCanvas('/work/STRIPES.BSV')).mismatches, 0);
  await page.page.close();
});

test('an uploaded .BSV is stored under its name and downloads unchanged',
     async (browser, base) => {
  const page = await Page.open(browser, base);
  await begin(page);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmor-web-'));
  try {
    const picture = stripedPicture();
    fs.writeFileSync(path.join(dir, 'stripes.bsv'), picture);
    const upload = await page.page.$('#upload');
    await upload.uploadFile(path.join(dir, 'stripes.bsv'));
    await page.waitFor(() => Module.FS.analyzePath('/work/STRIPES.BSV').exists);
    assert.deepEqual(Buffer.from(await page.readFile('/work/STRIPES.BSV')),
                     picture);
    const refused = path.join(dir, 'toolongname.bsv');
    fs.writeFileSync(refused, picture);
    await upload.uploadFile(refused);
    await page.waitFor(() => /1 to 8 letters/.test(
        document.getElementById('message').textContent));
    await page.page.evaluate(catchDownloads);
    await page.page.click('#files');
    await page.page.select('#files', 'STRIPES.BSV');
    await page.page.click('#download');
    await page.waitFor(() => window.downloaded);
    const downloaded = await page.page.evaluate(() => window.downloaded);
    assert.equal(downloaded.name, 'STRIPES.BSV');
    assert.deepEqual(Buffer.from(downloaded.bytes), picture);
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
  await page.page.close();
});

// kelmor-bsv run natively on files in `dir`; its standard error when
// `refused`.
function runBsv(dir, args, refused = false) {
  try {
    execFileSync(kelmorBsv, args, {cwd: dir, stdio: ['ignore', 'ignore', 'pipe']});
  } catch (error) {
    if (refused) return error.stderr.toString();
    throw error;
  }
  assert.ok(!refused, 'kelmor-bsv ' + args.join(' ') + ' did not refuse');
  return '';
}

// The display palette (0xRRGGBB) as kelmor-bsv to-png writes it.
function displayPalette(dir) {
  fs.writeFileSync(path.join(dir, 'palette.bsv'), stripedPicture());
  runBsv(dir, ['to-png', 'palette.bsv', '-o', 'palette.png']);
  return decodePng(fs.readFileSync(path.join(dir, 'palette.png'))).palette;
}

function messageMatches(pattern) {
  return new RegExp(pattern).test(document.getElementById('message').textContent);
}

// Uploads `file` of `dir` and waits until the working directory holds
// `stored`; its bytes.
async function uploadAs(page, dir, file, stored) {
  const upload = await page.page.$('#upload');
  await upload.uploadFile(path.join(dir, file));
  await page.waitFor(f => Module.FS.analyzePath(f).exists, '/work/' + stored);
  return Buffer.from(await page.readFile('/work/' + stored));
}

// Offers `name` of the file list through the button `button`; what the
// browser was given.
async function downloadThrough(page, button, name) {
  await page.page.evaluate(catchDownloads);
  await page.page.click('#files');
  await page.page.select('#files', name);
  await page.page.click(button);
  await page.waitFor(() => window.downloaded);
  const file = await page.page.evaluate(() => window.downloaded);
  return {name: file.name, bytes: Buffer.from(file.bytes)};
}

test('an uploaded PNG is stored as kelmor-bsv from-png makes it and ' +
     'downloads as that .BSV', async (browser, base) => {
  const page = await Page.open(browser, base);
  await begin(page);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmor-web-'));
  try {
    const palette = displayPalette(dir);
    // A colour the palette holds twice: its later index.
    const twin = palette.findIndex((c, i) => palette.indexOf(c) < i);
    assert.ok(twin > 0);
    const bytesOf = colours => colours.flatMap(c => [c >> 16, c >> 8 & 255, c & 255]);
    // Every index, the twin among them; entry 3 transparent.
    const indices = [];
    for (let y = 0; y < 12; ++y) {
      const row = [];
      for (let x = 0; x < 30; ++x) row.push((y * 30 + x) % 256);
      indices.push(row);
    }
    indices[11][29] = twin;
    fs.writeFileSync(path.join(dir, 'logo.png'), encodePng(30, 12, 3, [
      {type: 'PLTE', data: bytesOf(palette)},
      {type: 'tRNS', data: [255, 255, 255, 0]},
      {type: 'IDAT', rows: indices}]));
    // Display colours in true colour, the twin's colour among them.
    const colours = [];
    for (let y = 0; y < 8; ++y) {
      const row = [];
      for (let x = 0; x < 32; ++x) row.push(palette[(y * 32 + x) % 256]);
      colours.push(bytesOf(row));
    }
    fs.writeFileSync(path.join(dir, 'Colours.PNG'), encodePng(32, 8, 2, [
      {type: 'gAMA', data: [0, 0, 0x27, 0x10]},  // ignored by both
      {type: 'IDAT', rows: colours}]));
    for (const [file, stored] of [['logo.png', 'LOGO.BSV'],
                                  ['Colours.PNG', 'COLOURS.BSV']]) {
      runBsv(dir, ['from-png', file, '-o', 'NATIVE-' + stored]);
      const native = fs.readFileSync(path.join(dir, 'NATIVE-' + stored));
      assert.deepEqual(await uploadAs(page, dir, file, stored), native, file);
      const downloaded = await downloadThrough(page, '#download', stored);
      assert.equal(downloaded.name, stored);
      assert.deepEqual(downloaded.bytes, native, file);
      assert.ok(await page.page.evaluate(messageMatches, 'Stored ' + stored));
    }
    // The indices themselves, read back through kelmor-bsv to-png.
    runBsv(dir, ['to-png', 'NATIVE-LOGO.BSV', '-o', 'logo-back.png']);
    const back = decodePng(fs.readFileSync(path.join(dir, 'logo-back.png')));
    indices[0][3] = indices[8][19] = 0;  // index 3 is transparent: colour 0
    assert.deepEqual(back.rows.map(r => Array.from(r)), indices);
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
  await page.page.close();
});

test('a PNG too large is refused as kelmor-bsv refuses it, nothing stored',
     async (browser, base) => {
  const page = await Page.open(browser, base);
  await begin(page);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmor-web-'));
  try {
    const rows = Array.from({length: 10}, () => new Array(270 * 3).fill(200));
    fs.writeFileSync(path.join(dir, 'wide.png'),
                     encodePng(270, 10, 2, [{type: 'IDAT', rows}]));
    const native = runBsv(dir, ['from-png', 'wide.png', '-o', 'WIDE.BSV'], true);
    assert.match(native, /too large \(270 × 10 pixels/);
    const upload = await page.page.$('#upload');
    await upload.uploadFile(path.join(dir, 'wide.png'));
    const expected = native.trim().replace(/^kelmor-bsv: /, '');
    await page.waitFor(text => document.getElementById('message').textContent ===
                       text, expected);
    assert.equal(await page.page.evaluate(
        () => Module.FS.analyzePath('/work/WIDE.BSV').exists), false);
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
  await page.page.close();
});

test('a stored picture downloads as the PNG kelmor-bsv to-png gives',
     async (browser, base) => {
  const page = await Page.open(browser, base);
  await begin(page);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmor-web-'));
  try {
    fs.writeFileSync(path.join(dir, 'stripes.bsv'), stripedPicture());
    await uploadAs(page, dir, 'stripes.bsv', 'STRIPES.BSV');
    const downloaded = await downloadThrough(page, '#download-png', 'STRIPES.BSV');
    assert.equal(downloaded.name, 'STRIPES.png');
    runBsv(dir, ['to-png', 'stripes.bsv', '-o', 'native.png']);
    const native = decodePng(fs.readFileSync(path.join(dir, 'native.png')));
    const png = decodePng(downloaded.bytes);
    for (const key of ['width', 'height', 'depth', 'colourType', 'palette']) {
      assert.deepEqual(png[key], native[key], key);
    }
    assert.deepEqual([png.width, png.height, png.colourType], [268, 134, 3]);
    assert.deepEqual(png.rows, native.rows);
    assert.equal(png.rows[5][20], 20 % 16 + 32);
    // Packed as the browser packs, not stored.
    const nativeSize = fs.statSync(path.join(dir, 'native.png')).size;
    assert.ok(downloaded.bytes.length < 2 * nativeSize,
              downloaded.bytes.length + ' bytes against ' + nativeSize);
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
  await page.page.close();
});

test('the screen downloads as an indexed PNG of the display palette',
     async (browser, base) => {
  const page = await Page.open(browser, base);
  await begin(page);
  const red = await pickColour(page, 145, 150);
  await stroke(page, 100, 30, 250, 120);
  await page.parkPointer();
  await page.page.evaluate(catchDownloads);
  await page.page.click('#png');
  await page.waitFor(() => window.downloaded);
  const file = await page.page.evaluate(() => window.downloaded);
  assert.match(file.name, /^KELMOR\d+\.png$/);
  const png = decodePng(Buffer.from(file.bytes));
  assert.deepEqual([png.width, png.height, png.depth, png.colourType],
                   [320, 200, 8, 3]);
  assert.equal(png.palette.length, 256);
  // Shown 4:3 as the desktop's screenshots and the replay's snaps say.
  const snap = nativeSnap('0 key Enter\n10 snap screen.png\n20 end\n');
  assert.ok(snap.phys, 'the native snap has a pHYs');
  assert.deepEqual(png.phys, snap.phys);
  assert.ok(file.bytes.length < 20000, file.bytes.length + ' bytes');
  const shown = await page.page.evaluate(canvasScreen);
  const differing = [];
  const indices = new Set();
  for (let y = 0; y < 200; ++y) {
    for (let x = 0; x < 320; ++x) {
      indices.add(png.rows[y][x]);
      if (png.palette[png.rows[y][x]] !== shown[y * 320 + x]) {
        differing.push(x + ',' + y);
      }
    }
  }
  assert.equal(differing.length, 0,
               'pixels unlike the canvas: ' + differing.slice(0, 10).join(' '));
  assert.ok(png.palette.includes(red) && indices.size > 10);
  await page.page.close();
});

test('a second tab says it is read-only and leaves the store alone',
     async (browser, base) => {
  const first = await Page.open(browser, base);
  await begin(first);
  await pickColour(first, 145, 150);
  await stroke(first, 100, 30, 150, 100);
  const stored = () => first.page.evaluate(storedFiles);
  let files = await stored();
  for (let i = 0; i < 100 && !files['/work/OOPS.BSV']; ++i) files = await stored();
  const kept = files['/work/OOPS.BSV'];
  assert.deepEqual(kept, await first.readFile('/work/OOPS.BSV'));
  const second = await Page.open(browser, base);
  await second.waitFor(() => /read-only/.test(
      document.getElementById('message').textContent));
  await begin(second);
  await pickColour(second, 145, 170);
  await stroke(second, 200, 30, 250, 100);
  assert.notDeepEqual(await second.readFile('/work/OOPS.BSV'), kept);
  // Hidden, the first tab writes its directory through; the second never.
  await second.page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
  assert.deepEqual((await stored())['/work/OOPS.BSV'], kept);
  await second.page.close();
  await first.page.close();
});

test('a full quota is failure 61 and leaves no file behind',
     async (browser, base) => {
  const page = await Page.open(browser, base);
  // The browser grants room once it is asked for it, so the quota is cut
  // before the first write.
  const session = await page.page.createCDPSession();
  await session.send('Storage.overrideQuotaForOrigin',
                     {origin: base, quotaSize: 1000});
  await begin(page);
  await pickColour(page, 145, 150);
  await page.moveTo(200, 60);
  await page.page.mouse.down();
  await page.moveTo(250, 100, 5);
  await page.page.mouse.up();
  // The error trap's message reaches past where a position readout ends.
  await page.waitForBrightIn(120, 184, 175, 191);
  assert.deepEqual(await page.page.evaluate(() => Module.FS.readdir('/work')),
                   ['.', '..'], 'no undo picture and no half-written file');
  assert.deepEqual(await page.page.evaluate(storedFiles), {});
  // After a key the program goes on: off the canvas the status lines clear.
  await page.parkPointer();
  await page.page.keyboard.press('Space');
  await page.waitForBlackIn(0, 184, 319, 199);
  await page.page.close();
});

test('a quota full at a save is failure 61, the program goes on and the ' +
     'store holds what the program has', async (browser, base) => {
  const page = await Page.open(browser, base);
  const session = await page.page.createCDPSession();
  await session.send('Storage.overrideQuotaForOrigin',
                     {origin: base, quotaSize: 300 * 1024});
  await begin(page);
  // The browser's storage compresses what it keeps: the canvas is noise.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmor-web-'));
  try {
    const noise = stripedPicture();
    for (let i = 0; i < 268 * 134; ++i) noise[11 + i] = Math.floor(Math.random() * 256);
    fs.writeFileSync(path.join(dir, 'noise.bsv'), noise);
    await uploadAs(page, dir, 'noise.bsv', 'NOISE.BSV');
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
  await page.click(9, 85);  // the load cell
  await page.click(9, 122);
  await page.waitFor(() => !document.getElementById('typing').hidden);
  await page.page.keyboard.type('noise');
  await page.page.keyboard.press('Enter');
  await page.waitFor(() => document.getElementById('typing').hidden);
  let refused = null;
  for (let n = 1; n <= 12 && !refused; ++n) {
    await saveCanvas(page, 'pic' + n);
    const outcome = await page.waitFor(f => {
      if (/File Error Number\s+61/.test(
              document.getElementById('screen-text').textContent)) {
        return 'refused';
      }
      return Module.FS.analyzePath(f).exists &&
             !document.getElementById('screen-text').textContent.includes('Name?') &&
             'saved';
    }, '/work/PIC' + n + '.BSV');
    if (await outcome.jsonValue() === 'refused') refused = 'PIC' + n + '.BSV';
  }
  assert.ok(refused, 'no save was refused');
  assert.equal(await page.page.evaluate(
      f => Module.FS.analyzePath(f).exists, '/work/' + refused), false,
      'the refused picture is not in the working directory');
  await assertStoreAgrees(page);
  // The message waits for a key; then the program draws again.
  await page.page.keyboard.press('Space');
  await page.waitFor(() => !/Error/.test(
      document.getElementById('screen-text').textContent));
  await page.moveTo(150, 60);
  await page.waitFor(() => /\d/.test(
      document.getElementById('screen-text').textContent));
  await page.page.close();
});

test('a read-only second tab saves nothing to the store, fsync included',
     async (browser, base) => {
  const first = await Page.open(browser, base);
  await begin(first);
  await pickColour(first, 145, 150);
  await stroke(first, 100, 30, 150, 100);
  await saveCanvas(first, 'newone');
  await first.waitFor(() => Module.FS.analyzePath('/work/NEWONE.BSV').exists);
  await assertStoreAgrees(first);
  const before = await first.page.evaluate(storedFiles);
  const second = await Page.open(browser, base);
  await second.waitFor(() => /read-only/.test(
      document.getElementById('message').textContent));
  await begin(second);
  await saveCanvas(second, 'twotab');
  await second.waitFor(() => Module.FS.analyzePath('/work/TWOTAB.BSV').exists);
  await second.page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
  await second.page.close();
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.deepEqual(await first.page.evaluate(storedFiles), before);
  await first.page.close();
});

// A phone: touch, no keyboard.
async function openPhone(browser, base) {
  const page = await browser.newPage();
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3,
                          isMobile: true, hasTouch: true});
  const kelmor = new Page(page, base);
  await kelmor.load();
  return kelmor;
}

async function touchHold(page, column, row, ms) {
  const at = await page.client(2 * column + 1, row);
  await page.page.touchscreen.touchStart(at.x, at.y);
  await new Promise((resolve) => setTimeout(resolve, ms));
  await page.page.touchscreen.touchEnd();
}

async function tapAt(page, column, row) {
  const at = await page.client(2 * column + 1, row);
  await page.page.touchscreen.tap(at.x, at.y);
}

test('on a phone a touch begins, a name is typed in the text field and ' +
     'every message is dismissed', async (browser, base) => {
  const page = await openPhone(browser, base);
  await waitForWelcome(page);
  await touchHold(page, 100, 100, 300);  // a slow touch is the key too
  await page.waitForPixel(319, 60, kWhite);
  // Undo before any stroke: a message that waits for a key.
  await tapAt(page, 28, 85);
  await tapAt(page, 9, 122);
  await waitForScreenText(page, /not found/);
  await page.waitFor(() => !document.getElementById('key').hidden);
  await page.page.tap('#key');
  await page.waitFor(() => document.getElementById('key').hidden &&
                     !/not found/.test(document.getElementById('screen-text').textContent));
  // Load: the text field takes the name, typed as a phone's keyboard types.
  await tapAt(page, 9, 85);
  await tapAt(page, 9, 122);
  await page.waitFor(() => !document.getElementById('typing').hidden &&
                     document.activeElement === document.getElementById('typing'));
  await waitForScreenText(page, /Load:Name\?/);
  await page.page.keyboard.sendCharacter('abx');
  await page.page.evaluate(() => {
    // The keyboard's delete key, which sends no key code.
    const typing = document.getElementById('typing');
    typing.dispatchEvent(new InputEvent('beforeinput',
        {inputType: 'deleteContentBackward', cancelable: true}));
  });
  await page.page.keyboard.sendCharacter('c');
  await waitForScreenText(page, /Load:Name\? abc/);
  await page.page.evaluate(() => document.getElementById('typing-form').requestSubmit());
  await waitForScreenText(page, /File ABC not found/);
  assert.equal(await page.page.evaluate(() => document.getElementById('typing').hidden), true);
  // A touch on the picture dismisses a message as well.
  await tapAt(page, 150, 60);
  await page.waitFor(() => !/not found/.test(
      document.getElementById('screen-text').textContent));
  await page.page.close();
});

// Drops `file` (a path) on the picture as a browser drops one.
async function dropFile(page, file, type) {
  const bytes = Array.from(fs.readFileSync(file));
  await page.page.evaluate((name, bytes, type) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], name, {type}));
    const canvas = document.getElementById('canvas');
    canvas.dispatchEvent(new DragEvent('dragover', {dataTransfer: transfer,
                                                    bubbles: true, cancelable: true}));
    canvas.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer,
                                                bubbles: true, cancelable: true}));
  }, path.basename(file), bytes, type);
}

test('a dropped picture is uploaded; a dropped script plays in a new tab ' +
     'once asked, the picture kept', async (browser, base) => {
  const page = await Page.open(browser, base);
  await begin(page);
  await pickColour(page, 145, 150);
  await stroke(page, 100, 30, 150, 100);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmor-web-'));
  try {
    fs.writeFileSync(path.join(dir, 'stripes.bsv'), stripedPicture());
    await dropFile(page, path.join(dir, 'stripes.bsv'), '');
    await page.waitFor(() => Module.FS.analyzePath('/work/STRIPES.BSV').exists);
    assert.deepEqual(Buffer.from(await page.readFile('/work/STRIPES.BSV')),
                     stripedPicture());
    fs.writeFileSync(path.join(dir, 'logo.png'), encodePng(4, 2, 2, [
      {type: 'IDAT', rows: [new Array(12).fill(0), new Array(12).fill(255)]}]));
    await dropFile(page, path.join(dir, 'logo.png'), 'image/png');
    await page.waitFor(() => Module.FS.analyzePath('/work/LOGO.BSV').exists);
    const oops = await page.readFile('/work/OOPS.BSV');
    await dropFile(page, path.join(fixtures, 'draw.txt'), 'text/plain');
    await page.waitFor(() => !document.getElementById('offer').hidden);
    const opened = new Promise(resolve => browser.once('targetcreated', resolve));
    await page.page.click('#offer-play');
    const replay = new Page(await (await opened).page(), base);
    await replay.waitFor(() => document.body.dataset.ended !== undefined);
    const script = fs.readFileSync(path.join(fixtures, 'draw.txt'), 'utf8');
    assert.deepEqual(Buffer.from(await replay.readFile('/replay/OOPS.BSV')),
                     nativeReplay(script));
    await replay.page.close();
    assert.equal(new URL(page.page.url()).search, '');
    assert.deepEqual(await page.readFile('/work/OOPS.BSV'), oops);
    assert.equal(await page.page.evaluate(() => document.body.dataset.ended), undefined);
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
  await page.page.close();
});

// The press lengths and the pages they turn, as the window's tests have them.
const kPageTurns = fs.readFileSync(path.join(__dirname, '..', 'shared', 'page_turns.txt'),
                                   'utf8').split('\n')
    .filter(line => line && !line.startsWith('#'))
    .map(line => line.split(' ').map(Number));

test('a press on a page arrow turns as many pages as in the window',
     async (browser, base) => {
  const page = await Page.open(browser, base);
  await begin(page);
  await page.page.evaluate(watchStrip);
  // How long each press lasted as the page saw it: a release that the
  // test's own timer or the browser's input queue delays past another of
  // the program's waits is a longer press, and the press is made again.
  await page.page.evaluate(() => {
    window.pressMs = 0;
    addEventListener('mousedown', () => { window.pressedAt = performance.now(); }, true);
    addEventListener('mouseup', () => {
      window.pressMs = performance.now() - window.pressedAt;
    }, true);
  });
  const turned = [];
  for (const [ms] of kPageTurns) {
    let pages;
    for (let attempt = 0; attempt < 5; ++attempt) {
      const before = await page.page.evaluate(() => window.stripChanges.length);
      await page.moveTo(55, 172);  // the lower arrow
      await page.page.mouse.down();
      await new Promise((resolve) => setTimeout(resolve, ms));
      await page.page.mouse.up();
      await new Promise((resolve) => setTimeout(resolve, 2 * kPaceMs + 100));
      pages = await page.page.evaluate(() => window.stripChanges.length) - before;
      const seen = await page.page.evaluate(() => window.pressMs);
      if (Math.floor(seen / kPaceMs) === Math.floor(ms / kPaceMs)) break;
    }
    turned.push([ms, pages]);
  }
  assert.deepEqual(turned, kPageTurns);
  await page.page.close();
});

// The PNG `kelmor --replay` snaps for `script` (its screen.png), decoded.
function nativeSnap(script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmor-replay-'));
  try {
    fs.writeFileSync(path.join(dir, 'session.txt'), script);
    execFileSync(kelmor, ['--replay', 'session.txt'], {cwd: dir});
    return decodePng(fs.readFileSync(path.join(dir, 'screen.png')));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

test('a replay that cannot be played says why on the page',
     async (browser, base) => {
  for (const [query, reason] of [['?replay=fixtures/missing.txt', /status 404/],
                                 ['?replay=fixtures/bad.txt', /bad\.txt:2/]]) {
    const page = await Page.open(browser, base, query);
    await page.waitFor(() => !document.getElementById('ended').hidden);
    const text = await page.page.evaluate(
        () => document.getElementById('ended-text').textContent);
    assert.match(text, /could not be played/);
    assert.match(text, reason);
    await page.page.close();
  }
});

test('a replay plays at the script\'s own pace', async (browser, base) => {
  const page = await browser.newPage();
  const kelmor = new Page(page, base);
  await page.goto(base + '/index.html?replay=fixtures/paced.txt');
  const started = Date.now();
  await kelmor.waitFor(() => document.body.dataset.ended !== undefined);
  const took = Date.now() - started;
  // The script ends at 2000 ms of its clock.
  assert.ok(took > 1800 && took < 2200, 'played in ' + took + ' ms');
  await page.close();
});

test('the help names the toolbox cells and shows the manual; the toolbar ' +
     'is reached and used by keyboard', async (browser, base) => {
  const page = await Page.open(browser, base);
  await begin(page);
  await page.moveTo(150, 60);
  await page.page.keyboard.press('Tab');
  assert.equal(await page.page.evaluate(() => document.activeElement.id), 'help-button');
  await page.page.keyboard.press('Enter');
  await page.waitFor(() => !document.getElementById('help').hidden &&
                     document.querySelector('#manual h3'));
  const help = await page.page.evaluate(() => ({
    cells: Array.from(document.querySelectorAll('#toolbox-cells td')).map(td => td.textContent),
    headings: Array.from(document.querySelectorAll('#manual h3')).map(h => h.textContent),
    manual: document.getElementById('manual').textContent,
  }));
  assert.deepEqual(help.cells, ['Quit', 'Circle', 'Oval', 'Line', 'Box', 'Fill',
                                'Erase screen', 'Save', 'Load', 'Undo', 'Airbrush', 'Eraser']);
  assert.ok(help.headings.includes('1. STARTING KELMOR'), help.headings.join('|'));
  assert.match(help.manual, /The User's Manual/);
  // The licences of the code of others in the site are one link away.
  const licences = await page.page.evaluate(async () => {
    const link = document.querySelector('#licences a');
    return (await fetch(link.href)).text();
  });
  for (const holder of ['omggif', 'Emscripten Authors', 'Rich Felker', 'KELMOR developers',
                        'console-data']) {
    assert.ok(licences.includes(holder), 'LICENSES.txt names ' + holder);
  }
  assert.match(licences, /The above copyright notice and this permission notice/);
  await page.page.keyboard.press('Escape');
  await page.waitFor(() => document.getElementById('help').hidden &&
                     document.activeElement.id === 'help-button');
  // Back on the picture the keys are the program's again: the load
  // command's prompt takes a typed name.
  await page.click(9, 85);
  await page.click(9, 122);
  await waitForScreenText(page, /Load:Name\?/);
  await page.page.keyboard.type('xy');
  await waitForScreenText(page, /Load:Name\? xy/);
  await page.page.close();
});

test('leaving asks first while the canvas has changed since the last save',
     async (browser, base) => {
  const page = await Page.open(browser, base);
  const asks = () => page.page.evaluate(() => {
    const event = new Event('beforeunload', {cancelable: true});
    window.dispatchEvent(event);
    return event.defaultPrevented;
  });
  await begin(page);
  assert.equal(await asks(), false);
  await pickColour(page, 145, 150);
  await stroke(page, 100, 30, 150, 100);
  // Once the storage holds the undo picture.
  await page.waitFor(() => {
    const event = new Event('beforeunload', {cancelable: true});
    window.dispatchEvent(event);
    return event.defaultPrevented;
  });
  await saveCanvas(page, 'kept');
  await page.waitFor(() => Module.FS.analyzePath('/work/KEPT.BSV').exists);
  await page.waitFor(() => {
    const event = new Event('beforeunload', {cancelable: true});
    window.dispatchEvent(event);
    return !event.defaultPrevented;
  });
  await page.page.close();
});

test('uploads ask before replacing a picture or a working file; the file ' +
     'list is filled from the start, working files apart',
     async (browser, base) => {
  const page = await Page.open(browser, base);
  await begin(page);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmor-web-'));
  try {
    const picture = stripedPicture();
    fs.writeFileSync(path.join(dir, 'stripes.bsv'), picture);
    await uploadAs(page, dir, 'stripes.bsv', 'STRIPES.BSV');
    const changed = Buffer.from(picture);
    changed[20] ^= 1;
    fs.writeFileSync(path.join(dir, 'stripes.bsv'), changed);
    const dialogs = [];
    let answer = false;
    page.page.on('dialog', dialog => {
      if (dialog.type() === 'beforeunload') return;
      dialogs.push(dialog.message());
      (answer ? dialog.accept() : dialog.dismiss());
    });
    const upload = await page.page.$('#upload');
    await upload.uploadFile(path.join(dir, 'stripes.bsv'));
    await page.waitFor(() => /Nothing was uploaded/.test(
        document.getElementById('message').textContent));
    assert.deepEqual(Buffer.from(await page.readFile('/work/STRIPES.BSV')), picture);
    answer = true;
    await upload.uploadFile(path.join(dir, 'stripes.bsv'));
    await page.waitFor(() => Module.FS.readFile('/work/STRIPES.BSV')[20] !== 32 + 9 % 16);
    assert.deepEqual(Buffer.from(await page.readFile('/work/STRIPES.BSV')), changed);
    await pickColour(page, 145, 150);
    await stroke(page, 100, 30, 150, 100);
    fs.writeFileSync(path.join(dir, 'oops.bsv'), picture);
    answer = false;
    await upload.uploadFile(path.join(dir, 'oops.bsv'));
    await page.waitFor(() => /Nothing was uploaded/.test(
        document.getElementById('message').textContent));
    assert.equal(dialogs.length, 3);
    assert.match(dialogs[2], /OOPS\.BSV is one of KELMOR's working files/);
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
  await page.reload();
  const groups = await page.page.evaluate(() =>
      Array.from(document.querySelectorAll('#files optgroup')).map(
          g => [g.label, Array.from(g.children).map(o => o.value)]));
  assert.deepEqual(groups.map(g => g[0]), ['Pictures', 'Working files']);
  assert.deepEqual(groups[0][1], ['STRIPES.BSV']);
  assert.ok(groups[1][1].includes('OOPS.BSV'), groups[1][1].join(' '));
  await page.page.close();
});

test('the page has an icon, a description and a named picture, and nothing ' +
     'moves as it starts', async (browser, base) => {
  const page = await browser.newPage();
  await page.setViewport({width: 1366, height: 768});
  const missing = [];
  page.on('response', r => { if (r.status() >= 400) missing.push(r.url()); });
  await page.evaluateOnNewDocument(() => {
    window.layoutShift = 0;
    new PerformanceObserver(list => {
      for (const entry of list.getEntries()) {
        if (!entry.hadRecentInput) window.layoutShift += entry.value;
        window.shifted = (window.shifted || []).concat(entry.sources.map(
            s => (s.node && (s.node.id || s.node.nodeName)) + ' ' +
                 JSON.stringify(s.previousRect) + ' ' + JSON.stringify(s.currentRect)));
      }
    }).observe({type: 'layout-shift', buffered: true});
  });
  const kelmor = new Page(page, base);
  await kelmor.load();
  await waitForWelcome(kelmor);
  await new Promise(resolve => setTimeout(resolve, 500));
  const facts = await page.evaluate(() => ({
    icon: document.querySelector('link[rel=icon]').href.slice(0, 14),
    description: document.querySelector('meta[name=description]').content,
    name: document.getElementById('canvas').getAttribute('aria-label'),
    shift: window.layoutShift,
    finger: getComputedStyle(document.getElementById('finger')).display,
  }));
  assert.deepEqual(missing, []);
  assert.equal(facts.icon, 'data:image/svg');
  assert.ok(facts.description.length > 40);
  assert.match(facts.name, /KELMOR/);
  assert.ok(facts.shift < 0.01, 'layout shift ' + facts.shift + ': ' +
            (await page.evaluate(() => window.shifted || [])).join('; '));
  assert.equal(facts.finger, 'none', 'no finger button with a mouse');
  await page.close();
});

test('on a phone the picture is at the top, the toolbar one row of ' +
     'controls 44 px or more', async (browser, base) => {
  const page = await openPhone(browser, base);
  await waitForWelcome(page);
  const layout = await page.page.evaluate(() => {
    const box = e => e.getBoundingClientRect();
    const controls = Array.from(document.querySelectorAll(
        '#toolbar button, #toolbar select, #toolbar .button'))
        .filter(e => getComputedStyle(e).display !== 'none');
    return {canvas: box(document.getElementById('canvas')).toJSON(),
            toolbar: box(document.getElementById('toolbar')).toJSON(),
            controls: controls.map(e => [e.id || e.className, box(e).top,
                                         box(e).width, box(e).height])};
  });
  assert.ok(layout.canvas.top < 5 && layout.canvas.bottom <= layout.toolbar.top + 1,
            JSON.stringify([layout.canvas, layout.toolbar]));
  assert.ok(layout.canvas.width > 380);
  assert.ok(layout.controls.length >= 9);
  const tops = new Set(layout.controls.map(c => Math.round(c[1])));
  assert.equal(tops.size, 1, 'one row: ' + JSON.stringify(layout.controls));
  for (const [id, , width, height] of layout.controls) {
    assert.ok(width >= 44 && height >= 44, id + ': ' + width + ' x ' + height);
  }
  await page.page.close();
});

// The undo picture `kelmor --replay` writes for `script`.
function nativeReplay(script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmor-replay-'));
  try {
    fs.writeFileSync(path.join(dir, 'session.txt'), script);
    execFileSync(kelmor, ['--replay', 'session.txt'], {cwd: dir});
    return fs.readFileSync(path.join(dir, 'OOPS.BSV'));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

test('a script replayed in the page gives the OOPS.BSV of kelmor --replay',
     async (browser, base) => {
  const script = fs.readFileSync(path.join(fixtures, 'draw.txt'), 'utf8');
  const page = await Page.open(browser, base,
                               '?replay=' + encodeURIComponent('fixtures/draw.txt'));
  await page.waitFor(() => document.body.dataset.ended !== undefined);
  assert.equal(await page.page.evaluate(() => document.body.dataset.ended), '0');
  assert.deepEqual(Buffer.from(await page.readFile('/replay/OOPS.BSV')),
                   nativeReplay(script));
  await page.page.close();
});

test('the recording of a session replays to the same OOPS.BSV',
     async (browser, base) => {
  const page = await Page.open(browser, base);
  await begin(page);
  assert.notEqual(await pickColour(page, 145, 170), kBlack);
  await stroke(page, 100, 30, 150, 100);
  assert.notEqual(await pickColour(page, 165, 150), kBlack);
  await stroke(page, 200, 20, 210, 120);
  const oops = Buffer.from(await page.readFile('/work/OOPS.BSV'));
  const recording = Buffer.from(await page.readFile('/session/recording.txt'))
                        .toString('utf8');
  assert.match(recording, /^0 mouse 320 100\n/);
  assert.deepEqual(nativeReplay(recording), oops);
  await page.page.close();
});

// Whether two GIFs show the same frames, by Pillow (tests/e2e/lib).
function assertSameFrames(dir, page, desktop) {
  const check = path.join(__dirname, '..', 'e2e', 'lib', 'timelapse_check.py');
  fs.writeFileSync(path.join(dir, 'page.gif'), page);
  execFileSync('/usr/bin/python3', [check, 'same', 'page.gif', desktop],
               {cwd: dir, stdio: ['ignore', 'ignore', 'pipe']});
}

// The time-lapse `kelmor --replay` makes of `script` as the page makes it.
function nativeTimelapse(dir, script) {
  fs.writeFileSync(path.join(dir, 'session.txt'), script);
  fs.mkdirSync(path.join(dir, 'run'));
  execFileSync(kelmor, ['--replay', '../session.txt', '--timelapse',
                        'desktop.gif', '--aspect'], {cwd: path.join(dir, 'run')});
  return path.join('run', 'desktop.gif');
}

// Clicks the Time-lapse button (without moving the pointer, which the
// recording would keep) and waits for the GIF.
async function timelapseThrough(page) {
  await page.page.evaluate(catchDownloads);
  await page.page.$eval('#timelapse', button => button.click());
  await page.page.waitForFunction(() => window.downloaded,
                                  {timeout: 60000, polling: 50});
  const file = await page.page.evaluate(() => window.downloaded);
  assert.equal(file.name, 'kelmor-timelapse.gif');
  assert.match(await page.page.evaluate(() =>
      document.getElementById('message').textContent), /^Time-lapse: done/);
  return Buffer.from(file.bytes);
}

test('the Time-lapse of a session has the frames of the desktop\'s GIF',
     async (browser, base) => {
  const page = await Page.open(browser, base);
  await begin(page);
  await pickColour(page, 145, 170);
  await stroke(page, 100, 30, 150, 100);
  const gif = await timelapseThrough(page);
  const recording = Buffer.from(await page.readFile('/session/recording.txt'));
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmor-lapse-'));
  try {
    assertSameFrames(dir, gif, nativeTimelapse(dir, recording));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
  // The session goes on where it was: the readout follows the pointer.
  await page.moveTo(200, 50);
  await waitForScreenText(page, /149 +49/);
  await page.page.close();
});

test('the Time-lapse of a script played with ?replay= is the desktop\'s',
     async (browser, base) => {
  const script = fs.readFileSync(path.join(fixtures, 'lapse.txt'));
  const page = await Page.open(browser, base,
                               '?replay=' + encodeURIComponent('fixtures/lapse.txt'));
  await page.waitForPixel(319, 60, kWhite);
  const gif = await timelapseThrough(page);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelmor-lapse-'));
  try {
    assertSameFrames(dir, gif, nativeTimelapse(dir, script));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
  // Once the program has ended there is none to replay the script.
  await page.waitFor(() => document.body.dataset.ended !== undefined);
  await page.page.$eval('#timelapse', button => button.click());
  assert.match(await page.page.evaluate(() =>
      document.getElementById('message').textContent), /while the program runs/);
  await page.page.close();
});

async function main() {
  const server = await serve({'/fixtures/': fixtures, '/': site});
  const base = 'http://127.0.0.1:' + server.address().port;
  const browser = await launch();
  let failed = 0;
  // KELMOR_WEB_TESTS=WORD runs only the tests whose names hold it.
  const only = process.env.KELMOR_WEB_TESTS;
  const chosen = tests.filter(t => !only || t.name.includes(only));
  for (const {name, fn} of chosen) {
    // Each test starts with an empty store.
    const context = await browser.createBrowserContext();
    const started = Date.now();
    try {
      await fn(context, base);
      console.log('ok   ' + name + ' (' + (Date.now() - started) + ' ms)');
    } catch (error) {
      ++failed;
      console.log('FAIL ' + name + '\n     ' + String(error.stack || error).replace(/\n/g, '\n     '));
      let n = 0;
      for (const page of await context.pages()) {
        if (page.kelmorLog) console.log(page.kelmorLog.join('\n'));
        const shot = path.join(os.tmpdir(), 'kelmor-web-failure-' + ++n + '.png');
        await page.screenshot({path: shot}).catch(() => {});
        console.log('     the page as it stood: ' + shot);
      }
    } finally {
      await context.close();
    }
  }
  await browser.close();
  server.close();
  console.log('page: ' + (chosen.length - failed) + ' passed, ' + failed +
              ' failed');
  process.exit(failed ? 1 : 0);
}

main().catch(error => { console.error(error); process.exit(1); });
