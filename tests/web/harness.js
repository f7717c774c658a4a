// What the page tests share: a static server for the built site and the
// fixtures, Debian's Chromium driven headless, and readings of the page's
// visible state (the canvas, the program's files through Module.FS).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.txt': 'text/plain',
};

// Serves `roots` (URL prefix -> directory) on a free port of 127.0.0.1.
function serve(roots) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const prefix = Object.keys(roots).find(p => url.pathname.startsWith(p));
    const root = prefix && roots[prefix];
    const rest = prefix ? decodeURIComponent(url.pathname.slice(prefix.length)) : '';
    const file = root && path.join(root, rest || 'index.html');
    if (!file || !file.startsWith(root) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function launch() {
  const args = ['--mute-audio', '--disable-gpu'];
  // Chromium's sandbox cannot start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
  });
}

// A page of the site with its console and errors kept for failure reports.
class Page {
  constructor(page, base) {
    this.page = page;
    this.base = base;
    this.log = [];
    page.kelmorLog = this.log;
    page.on('console', m => this.log.push('console: ' + m.text()));
    page.on('pageerror', e => this.log.push('page error: ' + e.message));
  }

  static async open(browser, base, query = '', options = {}) {
    const page = await browser.newPage();
    await page.setViewport({width: 800, height: 640, hasTouch: !!options.touch});
    const result = new Page(page, base);
    await result.load(query);
    return result;
  }

  async load(query = '') {
    await this.page.goto(this.base + '/index.html' + query);
    await this.waitFor(() => window.Module && Module.calledRun);
  }

  async reload() {
    await this.page.reload();
    await this.waitFor(() => window.Module && Module.calledRun);
  }

  waitFor(fn, ...args) {
    return this.page.waitForFunction(fn, {timeout: 15000, polling: 20}, ...args);
  }

  // The client position of driver point (x, y).
  async client(x, y) {
    const box = await (await this.page.$('#canvas')).boundingBox();
    return {x: box.x + (x + 0.5) * box.width / 640,
            y: box.y + (y + 0.5) * box.height / 200};
  }

  // The pointer to screen pixel (column, row), as driver units.
  async moveTo(column, row, steps = 1) {
    const at = await this.client(2 * column + 1, row);
    await this.page.mouse.move(at.x, at.y, {steps});
  }

  async click(column, row) {
    await this.moveTo(column, row);
    await this.page.mouse.down();
    await this.page.mouse.up();
  }

  // Moves the arrow off the picture (its tip just past the right edge).
  async parkPointer() {
    const at = await this.client(639, 199);
    await this.page.mouse.move(at.x + 0.4, at.y + 0.4);
  }

  // The canvas colour (0xRRGGBB) at the centre of screen pixel (column,
  // row) of a screen `width` pixels wide.
  pixel(column, row, width = 320) {
    return this.page.evaluate(screenPixel, column, row, width);
  }

  // Waits until screen pixel (column, row) shows `colour`.
  waitForPixel(column, row, colour, width = 320) {
    return this.waitFor(
        new Function('c', 'r', 'w', 'want',
                     'return (' + screenPixel + ')(c, r, w) === want;'),
        column, row, width, colour);
  }

  // Waits until some pixel of the screen rectangle (x1, y1)-(x2, y2) shows
  // `colour`.
  waitForColourIn(x1, y1, x2, y2, colour) {
    return this.waitFor(
        new Function('x1', 'y1', 'x2', 'y2', 'want',
                     'for (let y = y1; y <= y2; ++y) for (let x = x1; x <= x2; ++x)' +
                     ' if ((' + screenPixel + ')(x, y, 320) === want) return true;' +
                     ' return false;'),
        x1, y1, x2, y2, colour);
  }

  // Waits until some pixel of the screen rectangle (x1, y1)-(x2, y2) of a
  // screen `width` pixels wide is bright (the text screen's thin strokes
  // blend with their neighbours when enlarged by less than two).
  waitForBrightIn(x1, y1, x2, y2, width = 320) {
    return this.waitFor(
        new Function('x1', 'y1', 'x2', 'y2', 'w',
                     'for (let y = y1; y <= y2; ++y) for (let x = x1; x <= x2; ++x) {' +
                     ' const c = (' + screenPixel + ')(x, y, w);' +
                     ' if ((c >> 16) > 128 && (c >> 8 & 255) > 128 && (c & 255) > 128) return true; }' +
                     ' return false;'),
        x1, y1, x2, y2, width);
  }

  // The program's file at `file` as an array of bytes, or null.
  readFile(file) {
    return this.page.evaluate(f => {
      if (!Module.FS.analyzePath(f).exists) return null;
      return Array.from(Module.FS.readFile(f));
    }, file);
  }

  // How the canvas block of the picture file `file` compares with the
  // canvas: each colour index must show one colour everywhere.
  compareWithCanvas(file) {
    return this.page.evaluate(compareBlock, file);
  }
}

function screenPixel(column, row, width) {
  const canvas = document.getElementById('canvas');
  const x = Math.floor((column + 0.5) * canvas.width / width);
  const y = Math.floor((row + 0.5) * canvas.height / 200);
  const d = canvas.getContext('2d').getImageData(x, y, 1, 1).data;
  return d[0] << 16 | d[1] << 8 | d[2];
}

function compareBlock(file) {
  const bytes = Module.FS.readFile(file);
  const canvas = document.getElementById('canvas');
  const W = canvas.width;
  const H = canvas.height;
  const data = canvas.getContext('2d').getImageData(0, 0, W, H).data;
  const width = (bytes[7] | bytes[8] << 8) / 8;
  const height = bytes[9] | bytes[10] << 8;
  const colours = {};
  let mismatches = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const bx = Math.floor((51 + x + 0.5) * W / 320);
      const by = Math.floor((1 + y + 0.5) * H / 200);
      const i = (by * W + bx) * 4;
      const rgb = data[i] << 16 | data[i + 1] << 8 | data[i + 2];
      const index = bytes[11 + y * width + x];
      if (!(index in colours)) colours[index] = rgb;
      else if (colours[index] !== rgb) ++mismatches;
    }
  }
  return {width, height, mismatches, colours};
}

module.exports = {serve, launch, Page};
