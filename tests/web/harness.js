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

// Serves `roots` (URL prefix -> directory) on a free port of 127.0.0.1,
// gzipped (the file's .gz when there is one) when `options.gzip` is set and
// the browser takes it.
function serve(roots, options = {}) {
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
    const headers = {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    };
    if (options.gzip && /gzip/.test(request.headers['accept-encoding'] || '')) {
      // The build's own .gz beside the file, when there is one.
      const body = fs.existsSync(file + '.gz') ? fs.readFileSync(file + '.gz') :
          require('zlib').gzipSync(fs.readFileSync(file), {level: 9});
      headers['Content-Encoding'] = 'gzip';
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(body);
      return;
    }
    response.writeHead(200, headers);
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
    // Leaving a page with a drawing not saved is allowed.
    page.on('dialog', d => { if (d.type() === 'beforeunload') d.accept(); });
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

  // Waits until `test` (the source of a function of a colour 0xRRGGBB)
  // holds for some pixel (or, with `every`, for every pixel) of the screen
  // rectangle (x1, y1)-(x2, y2) of a screen `width` pixels wide.
  waitForPixels(x1, y1, x2, y2, width, test, every) {
    return this.waitFor(
        new Function('x1', 'y1', 'x2', 'y2', 'w', 'every',
                     'const test = ' + test + ';' +
                     'for (let y = y1; y <= y2; ++y) for (let x = x1; x <= x2; ++x) {' +
                     ' if (test((' + screenPixel + ')(x, y, w)) !== every) return !every; }' +
                     ' return every;'),
        x1, y1, x2, y2, width, !!every);
  }

  waitForColourIn(x1, y1, x2, y2, colour) {
    return this.waitForPixels(x1, y1, x2, y2, 320, 'c => c === ' + colour);
  }

  // Bright: the text screen's thin strokes blend with their neighbours when
  // enlarged by less than two.
  waitForBrightIn(x1, y1, x2, y2, width = 320) {
    return this.waitForPixels(x1, y1, x2, y2, width,
        'c => (c >> 16) > 128 && (c >> 8 & 255) > 128 && (c & 255) > 128');
  }

  waitForBlackIn(x1, y1, x2, y2) {
    return this.waitForPixels(x1, y1, x2, y2, 320, 'c => c === 0', true);
  }

  // The program's file at `file` as an array of bytes, or null.
  readFile(file) {
    return this.page.evaluate(f => {
      if (!Module.FS.analyzePath(f).exists) return null;
      return Array.from(Module.FS.readFile(f));
    }, file);
  }

  // How the canvas block of the picture file `file` compares with the
  // canvas: each colour index must show one colour everywhere. The arrow may
  // still be on its way off the picture (after a release the pointer stays
  // put a moment), so this polls until the two agree or 5 s pass and gives
  // the last comparison.
  async compareWithCanvas(file) {
    const deadline = Date.now() + 5000;
    for (;;) {
      const result = await this.page.evaluate(compareBlock, file);
      if (result.mismatches === 0 || Date.now() > deadline) return result;
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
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

// An 8-bit PNG without interlacing: its colour type, size, palette (as
// 0xRRGGBB) and rows of samples.
function decodePng(bytes) {
  const zlib = require('zlib');
  let at = 8;
  const png = {palette: [], data: []};
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      png.width = body.readUInt32BE(0);
      png.height = body.readUInt32BE(4);
      png.depth = body[8];
      png.colourType = body[9];
      png.interlace = body[12];
    } else if (type === 'PLTE') {
      for (let i = 0; i < body.length; i += 3) {
        png.palette.push(body[i] << 16 | body[i + 1] << 8 | body[i + 2]);
      }
    } else if (type === 'IDAT') {
      png.data.push(body);
    } else if (type === 'pHYs') {
      png.phys = [body.readUInt32BE(0), body.readUInt32BE(4), body[8]];
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(png.data));
  const channels = png.colourType === 2 ? 3 : 1;
  const stride = png.width * channels;
  png.rows = [];
  for (let y = 0; y < png.height; ++y) {
    const filter = raw[y * (stride + 1)];
    if (filter !== 0) throw new Error('filter ' + filter + ' on row ' + y);
    png.rows.push(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
  }
  return png;
}

// A PNG file: IHDR of `colourType` at 8 bits, then `chunks` ({type, data}
// in file order, IDAT among them as {type: 'IDAT', rows}), then IEND. Rows
// of samples are given unfiltered.
function encodePng(width, height, colourType, chunks) {
  const zlib = require('zlib');
  const crcTable = [];
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    crcTable.push(c >>> 0);
  }
  function chunk(type, data) {
    const typed = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    let crc = 0xFFFFFFFF;
    for (const byte of typed) crc = crcTable[(crc ^ byte) & 0xFF] ^ (crc >>> 8);
    const frame = Buffer.alloc(4);
    frame.writeUInt32BE(data.length);
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE((crc ^ 0xFFFFFFFF) >>> 0);
    return Buffer.concat([frame, typed, tail]);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = colourType;
  const parts = [Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
                 chunk('IHDR', header)];
  for (const c of chunks) {
    const data = c.type !== 'IDAT' ? Buffer.from(c.data) :
        zlib.deflateSync(Buffer.concat(
            c.rows.map(row => Buffer.concat([Buffer.from([0]), Buffer.from(row)]))));
    parts.push(chunk(c.type, data));
  }
  parts.push(chunk('IEND', Buffer.alloc(0)));
  return Buffer.concat(parts);
}

// The whole 320 x 200 screen as canvas colours, one a pixel, row-major.
function canvasScreen() {
  const canvas = document.getElementById('canvas');
  const W = canvas.width;
  const H = canvas.height;
  const data = canvas.getContext('2d').getImageData(0, 0, W, H).data;
  const out = [];
  for (let y = 0; y < 200; ++y) {
    for (let x = 0; x < 320; ++x) {
      const i = (Math.floor((y + 0.5) * H / 200) * W +
                 Math.floor((x + 0.5) * W / 320)) * 4;
      out.push(data[i] << 16 | data[i + 1] << 8 | data[i + 2]);
    }
  }
  return out;
}

// The names of the files IndexedDB holds for the stored working directory.
function storedFiles() {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('/work');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const name = db.objectStoreNames[0];
      if (!name) { resolve({}); return; }
      const transaction = db.transaction(name);
      const store = transaction.objectStore(name);
      const all = store.getAll();
      const keys = store.getAllKeys();
      transaction.oncomplete = () => {
        const files = {};
        keys.result.forEach((key, i) => {
          const entry = all.result[i];
          if (entry.contents) files[key] = Array.from(entry.contents);
        });
        db.close();
        resolve(files);
      };
    };
  });
}

// Keeps, as window.downloaded, what the page next gives the browser to save.
function catchDownloads() {
  window.downloaded = null;
  document.addEventListener('click', event => {
    const link = event.target;
    if (!link.download) return;
    fetch(link.href).then(r => r.arrayBuffer()).then(data => {
      window.downloaded = {name: link.download,
                           bytes: Array.from(new Uint8Array(data))};
    });
  }, true);
}

module.exports = {serve, launch, Page, decodePng, encodePng, canvasScreen,
                  storedFiles, catchDownloads};
