// The browser page in a real browser: Chromium, headless, drives build-web/belvu.html from a
// static server on 127.0.0.1 that this test starts and stops. With the PC clock fixed by the
// page's ?clock=, a key past the title and four steps north must give the same pixels as the
// native headless program's shot of the same keys; a click on France must then name France
// in the page's live region, with the same line the native program writes. Also measured:
// time to the first picture and to the globe, idle CPU of the tab, and that the user's files
// outlive a reload.
//
//   node browser_test.mjs PAGE_DIR NATIVE_BELVU DATA_DIR WORK_DIR
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { serve } from '../../scripts/serve.mjs';

const [pageDir, nativeBelvu, dataDir, workDir] = process.argv.slice(2);
if (!workDir) {
  console.error('usage: node browser_test.mjs PAGE_DIR NATIVE_BELVU DATA_DIR WORK_DIR');
  process.exit(64);
}
const CLOCK = '1994-06-21T12:00';
const FRANCE = { x: 330, y: 330 };
const MOVE_TITLE = { x: 170, y: 44 };
const FIND_TITLE = { x: 268, y: 44 }, FIND_TEXT = 'pari';
const QUIZ_TITLE = { x: 604, y: 44 }, QUIZ_PLACE = { x: 320, y: 260 };
const IDLE_CPU_LIMIT = 0.02;

let failures = 0, passes = 0;
function check(ok, what, detail = '') {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
}

// ---- The native program's shot -----------------------------------------------------------

// Decodes a non-interlaced PNG of 8-bit RGB, RGBA or palette (1..8 bits) into RGB bytes.
function decodePng(file) {
  const buf = fs.readFileSync(file);
  let pos = 8, width = 0, height = 0, depth = 0, type = 0, palette = null;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const kind = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      depth = data[8];
      type = data[9];
      if (data[12] !== 0) throw new Error('interlaced PNG');
    } else if (kind === 'PLTE') palette = data;
    else if (kind === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const channels = { 2: 3, 6: 4, 3: 1 }[type];
  if (!channels || (type !== 3 && depth !== 8)) throw new Error(`PNG type ${type}/${depth}`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const bpp = Math.max(1, (channels * depth) / 8);
  const stride = Math.ceil((width * channels * depth) / 8);
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? out[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
      let p = 0;
      if (f === 1) p = a;
      else if (f === 2) p = b;
      else if (f === 3) p = (a + b) >> 1;
      else if (f === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = (src[i] + p) & 255;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const o = (y * width + x) * 3;
      if (type === 3) {
        const bit = x * depth;
        const v = (rows[y * stride + (bit >> 3)] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        palette.copy(rgb, o, v * 3, v * 3 + 3);
      } else {
        rows.copy(rgb, o, y * stride + x * channels, y * stride + x * channels + 3);
      }
    }
  }
  return { width, height, rgb };
}

function nativeRun() {
  const dir = path.join(workDir, 'native');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.cpSync(dataDir, dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'keys.txt'),
                   ['key Space', 'key Up 4', 'shot globe.png',
                    `click ${FRANCE.x} ${FRANCE.y}`, `click ${MOVE_TITLE.x} ${MOVE_TITLE.y}`,
                    'shot menu.png', 'key Escape', `click ${FIND_TITLE.x} ${FIND_TITLE.y}`,
                    `type ${FIND_TEXT}`, 'key Enter', 'shot find.png',
                    `click ${QUIZ_TITLE.x} ${QUIZ_TITLE.y}`, `click ${QUIZ_PLACE.x} ${QUIZ_PLACE.y}`,
                    'key 1', 'shot quiz.png'].join('\n') + '\n');
  const run = spawnSync(nativeBelvu, ['--headless', '--script', path.join(dir, 'keys.txt'),
                                      '--clock', CLOCK, '--dir', dir,
                                      '--text-log', path.join(dir, 'texts.txt')],
                        { env: { ...process.env, TZ: 'UTC' }, encoding: 'latin1' });
  if (run.status !== 0) throw new Error(`native belvu failed (${run.status}): ${run.stderr}`);
  const tones = [...run.stderr.matchAll(/^host: speaker (\d+ Hz \d+ ms)$/gm)].map((m) => m[1]);
  // The feature line after the click on France (the bottom panel's baseline), with the
  // degree sign the font draws for '^'.
  const texts = fs.readFileSync(path.join(dir, 'texts.txt'), 'latin1');
  const line = texts.split('\n')
    .map((l) => l.match(/^(\d+) (\d+) \d+ (.*)$/)).filter((m) => m && +m[2] >= 446)
    .map((m) => m[3].trimEnd().replace(/\^/g, '\u00B0')).find((l) => /France/.test(l));
  const shot = (name) => decodePng(path.join(dir, `${name}.png`));
  return { globe: shot('globe'), menu: shot('menu'), find: shot('find'), quiz: shot('quiz'),
           featureLine: line, tones: tones };
}

// ---- The page ---------------------------------------------------------------------------

// Waits until the program has gone back to waiting for input twice with nothing queued.
async function settle(page) {
  const before = await page.evaluate(() => belvuTiming.idleWaits);
  await page.waitForFunction((n) => belvuTiming.idleWaits > n + 1 && belvuTiming.queued() === 0,
                             { timeout: 20000, polling: 20 }, before);
}

async function canvasRgb(page) {
  const b64 = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    return btoa(s);
  });
  return Buffer.from(b64, 'base64');
}

async function saveCanvas(page, file) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  fs.writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
}

// The canvas against a native shot, pixel for pixel; the page's picture is kept for review.
async function sameAsNative(page, shot, name, when) {
  const rgb = await canvasRgb(page);
  await saveCanvas(page, path.join(workDir, `browser-${name}.png`));
  let differ = 0;
  for (let i = 0; i < rgb.length; i += 3)
    if (rgb[i] !== shot.rgb[i] || rgb[i + 1] !== shot.rgb[i + 1] || rgb[i + 2] !== shot.rgb[i + 2])
      differ++;
  check(differ === 0 && shot.width === 640 && shot.height === 480,
        `the page equals the native shot ${when}`,
        `${differ} pixels differ (browser-${name}.png and native/${name}.png in ${workDir})`);
}

async function clickScreen(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  await page.mouse.click(r.left + (x + 0.5) * r.width / 640, r.top + (y + 0.5) * r.height / 480);
}

// BELVU_CHROMIUM, else chromium (or chromium-browser) on PATH.
function findChromium() {
  if (process.env.BELVU_CHROMIUM) return process.env.BELVU_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH (set BELVU_CHROMIUM to the browser to use)');
}

async function main() {
  fs.mkdirSync(workDir, { recursive: true });
  const native = nativeRun();
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/belvu.html?clock=${CLOCK}`;
  // The machine has no network: Chromium's own background connections are turned off. Its
  // sandbox cannot start as root, so only then does the test go without it.
  const args = ['--disable-gpu', '--mute-audio', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, args: args,
    env: { ...process.env, TZ: 'UTC' },
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1400, height: 1100 });
    await page.emulateTimezone('UTC');
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));

    const start = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => belvuTiming.pictures > 0, { timeout: 30000 });
    await settle(page);
    const titleMs = Date.now() - start;
    await page.keyboard.press('Space');
    await settle(page);
    const globeMs = Date.now() - start;
    console.log(`time to the title: ${titleMs} ms; to the globe, a key pressed at once: ${globeMs} ms`);
    check(globeMs < 3000, 'the first globe within 3 s of loading', `${globeMs} ms`);

    for (let i = 0; i < 4; i++) {
      await page.keyboard.press('ArrowUp');
      await settle(page);
    }
    await sameAsNative(page, native.globe, 'globe', 'after a key and four steps north');

    await clickScreen(page, FRANCE.x, FRANCE.y);
    await settle(page);
    const line = await page.$eval('#feature-line', (e) => e.textContent);
    check(/France/.test(line) && line === native.featureLine, 'a click on France names it in the live region',
          `page "${line}", native "${native.featureLine}"`);

    await clickScreen(page, MOVE_TITLE.x, MOVE_TITLE.y);
    await settle(page);
    await sameAsNative(page, native.menu, 'menu', 'with the Move menu opened by a click');

    // Find by typed letters, then a quiz question answered by key: pictures and tones.
    await page.keyboard.press('Escape');
    await settle(page);
    await clickScreen(page, FIND_TITLE.x, FIND_TITLE.y);
    await settle(page);
    for (const c of FIND_TEXT) {
      await page.keyboard.press(c);
      await settle(page);
    }
    await page.keyboard.press('Enter');
    await settle(page);
    await sameAsNative(page, native.find, 'find', `after Find "${FIND_TEXT}"`);
    await clickScreen(page, QUIZ_TITLE.x, QUIZ_TITLE.y);
    await settle(page);
    await clickScreen(page, QUIZ_PLACE.x, QUIZ_PLACE.y);
    await settle(page);
    await page.keyboard.press('1');
    await settle(page);
    await sameAsNative(page, native.quiz, 'quiz', 'after a quiz answer');
    const tones = await page.evaluate(() => belvuTiming.tones);
    check(tones.length > 0 && tones.join() === native.tones.join(),
          'the speaker plays the native tones', `page [${tones}], native [${native.tones}]`);

    // Idle: the tab's main thread busy time over five quiet seconds.
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    const t0 = await busy(), w0 = Date.now();
    await new Promise((r) => setTimeout(r, 5000));
    const cpu = (await busy() - t0) / ((Date.now() - w0) / 1000);
    check(cpu < IDLE_CPU_LIMIT, 'the idle tab uses under 2 % of a core', `${(cpu * 100).toFixed(2)} %`);

    // Escape closes the menu, then leaves; the view "last" the program writes then must be
    // there after a reload.
    await page.keyboard.press('Escape');
    await settle(page);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => /ended/.test(document.getElementById('note').textContent),
                               { timeout: 20000 });
    await page.reload();
    await page.waitForFunction(() => belvuTiming.pictures > 0, { timeout: 30000 });
    const kept = await page.evaluate(() => {
      try { return Module.FS.isFile(Module.FS.lstat('/run/last.stt').mode); } catch (e) { return false; }
    });
    check(kept, 'the view written on leaving is kept across a reload');
    check(errors.length === 0, 'no script errors on the page', errors.join('; '));
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
