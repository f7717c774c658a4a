// The page's size and speed figures: node bench/web_bench.js SITE_DIR
// [SECONDS]. The site's size as it is served compressed (each file's .gz
// beside it, as scripts/build-web.sh writes them) and uncompressed; the
// first frame over a 20 Mbit/s, 40 ms link served both ways; the CPU
// figures are the share of one core taken by all of the browser's
// processes, for a tab with the program beside an empty tab, measured
// alternately in one run (medians of three rounds each), drawing at device
// pixel ratios 1 and 2.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {serve, launch, Page} = require('../tests/web/harness');

const site = path.resolve(process.argv[2] || 'build-web/site');
const seconds = Number(process.argv[3] || 5);
const ticksPerSecond = 100;  // USER_HZ on Linux

// CPU ticks of each of the browser's processes.
function cpuTicks(root) {
  const parents = {};
  const ticks = {};
  for (const pid of fs.readdirSync('/proc').filter(p => /^\d+$/.test(p))) {
    try {
      const stat = fs.readFileSync('/proc/' + pid + '/stat', 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents[pid] = fields[1];
      ticks[pid] = Number(fields[11]) + Number(fields[12]);
    } catch (e) {}
  }
  const ours = {};
  for (const pid of Object.keys(ticks)) {
    for (let p = pid; p && p !== '0' && p !== '1'; p = parents[p]) {
      if (p === String(root)) { ours[pid] = ticks[pid]; break; }
    }
  }
  return ours;
}

// The share of one core the browser's processes take while `during` runs
// (a process that ends meanwhile is not counted).
async function share(browser, during) {
  const root = browser.process().pid;
  const start = cpuTicks(root);
  const started = Date.now();
  await during();
  const elapsed = (Date.now() - started) / 1000;
  const end = cpuTicks(root);
  let used = 0;
  for (const pid of Object.keys(end)) used += end[pid] - (start[pid] || 0);
  return 100 * used / ticksPerSecond / elapsed;
}

// Moves the mouse over `page` every 16 ms for `seconds`, back and forth
// over the middle of `box`.
async function scribble(page, box) {
  const at = i => ({x: box.x + box.width * (0.3 + 0.4 * ((i % 120) / 120)),
                    y: box.y + box.height * (0.2 + 0.4 * (((i * 7) % 90) / 90))});
  const end = Date.now() + seconds * 1000;
  for (let i = 1; Date.now() < end; ++i) {
    const next = Date.now() + 16;
    await page.mouse.move(at(i).x, at(i).y);
    await sleep(Math.max(0, next - Date.now()));
  }
}

const sleep = ms => new Promise(r => setTimeout(r, ms));
const median = xs => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Every file of the site: gzipped as served (its .gz, or gzip -9 of it
// when there is none) and as it is.
function sizes() {
  const files = fs.readdirSync(site).filter(f => !/\.(gz|br)$/.test(f)).sort();
  let total = 0;
  let raw = 0;
  const parts = files.map(name => {
    const file = path.join(site, name);
    const gz = fs.existsSync(file + '.gz') ? fs.statSync(file + '.gz').size :
        zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
    total += gz;
    raw += fs.statSync(file).size;
    return name + ' ' + (gz / 1024).toFixed(1);
  });
  return {total, raw, parts};
}

async function firstFrame(browser, base) {
  const page = await browser.newPage();
  await page.setViewport({width: 1366, height: 768});
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', {
    offline: false, latency: 40,
    downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8,
  });
  await page.goto(base + '/index.html');
  await page.waitForFunction(() => window.Module && Module.firstFrameAt,
                             {timeout: 30000, polling: 10});
  const ms = await page.evaluate(() => Module.firstFrameAt);
  await page.close();
  return ms;
}

const verdict = met => (met ? 'met' : 'missed');

async function main() {
  const server = await serve({'/': site}, {gzip: true});
  const plain = await serve({'/': site});
  const base = 'http://127.0.0.1:' + server.address().port;
  const plainBase = 'http://127.0.0.1:' + plain.address().port;
  const browser = await launch();
  const {total, raw, parts} = sizes();
  console.log('site, gzipped:       ' + (total / 1024).toFixed(1) +
              ' KB (goal: at most 120 KB: ' + verdict(total <= 120 * 1024) +
              '); uncompressed ' + (raw / 1024).toFixed(1) + ' KB  [KB gzipped: ' +
              parts.join(', ') + ']');
  for (const [how, url, goal] of [['served compressed', base, 300],
                                  ['served uncompressed', plainBase, null]]) {
    const frames = [];
    for (let i = 0; i < 3; ++i) frames.push(await firstFrame(browser, url));
    const frame = median(frames);
    console.log('first frame, ' + how + ': ' + frame.toFixed(0) +
                ' ms over 20 Mbit/s, 40 ms' +
                (goal ? ' (goal: at most ' + goal + ' ms: ' + verdict(frame <= goal) + ')' : ''));
  }

  const empty = await browser.newPage();
  await empty.goto('about:blank');
  const kelmor = await Page.open(browser, base);
  await kelmor.waitForBrightIn(0, 0, 80, 7, 640);
  await kelmor.page.keyboard.press('Space');
  await kelmor.waitForPixel(319, 60, 0xFFFFFF);
  await kelmor.moveTo(150, 60);  // on the canvas: the main loop's readout
  await sleep(1000);
  const idle = [];
  const blank = [];
  for (let round = 0; round < 3; ++round) {
    await empty.bringToFront();
    await kelmor.page.close();
    blank.push(await share(browser, () => sleep(seconds * 1000)));
    // A fresh tab with the program, idle in its main loop.
    const page = await Page.open(browser, base);
    await page.waitForBrightIn(0, 0, 80, 7, 640);
    await page.page.keyboard.press('Space');
    await page.waitForPixel(319, 60, 0xFFFFFF);
    await page.moveTo(150, 60);
    await sleep(1000);
    idle.push(await share(browser, () => sleep(seconds * 1000)));
    Object.assign(kelmor, page);
  }
  const idleCost = median(idle) - median(blank);
  console.log('idle tab:            ' + median(idle).toFixed(2) +
              ' % of a core, empty tab ' + median(blank).toFixed(2) +
              ' %: ' + idleCost.toFixed(2) + ' % more (goal: within 0.5 %: ' +
              verdict(idleCost <= 0.5) + ')');
  await kelmor.page.close();
  for (const ratio of [1, 2]) await drawingCost(browser, base, empty, ratio);
  await browser.close();
  server.close();
  plain.close();
}

// Drawing: the pointer moves every 16 ms with the left button down, beside
// the same moves over the empty tab, both at device pixel ratio `ratio`.
async function drawingCost(browser, base, empty, ratio) {
  const viewport = {width: 1000, height: 700, deviceScaleFactor: ratio};
  await empty.setViewport(viewport);
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const kelmor = new Page(page, base);
  await kelmor.load();
  await kelmor.waitForBrightIn(0, 0, 80, 7, 640);
  await page.keyboard.press('Space');
  await kelmor.waitForPixel(319, 60, 0xFFFFFF);
  const box = await (await page.$('#canvas')).boundingBox();
  const movings = [];
  const drawings = [];
  for (let round = 0; round < 3; ++round) {
    await empty.bringToFront();
    movings.push(await share(browser, () => scribble(empty, box)));
    await page.bringToFront();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 3);
    await page.mouse.down();
    drawings.push(await share(browser, () => scribble(page, box)));
    await page.mouse.up();
  }
  const moving = median(movings);
  const drawing = median(drawings);
  const cost = drawing - moving;
  console.log('drawing at 60 moves a second, DPR ' + ratio + ': ' +
              drawing.toFixed(1) + ' % of a core, the empty tab under the same moves ' +
              moving.toFixed(1) + ' %: ' + cost.toFixed(1) +
              ' % more (goal: at most 15 %: ' + verdict(cost <= 15) + ')');
  await page.close();
}

main().catch(error => { console.error(error); process.exit(1); });
