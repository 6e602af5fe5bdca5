// The browser build's first screen: the page served from a static server on loopback,
// opened in Debian's Chromium (WebGL through SwiftShader), must reach the main menu and
// draw it (its cyan title, which needs the preloaded font, and its button frames), with
// nothing on the console at the error level.
//
//   node main-menu.mjs SITE_DIR [SCREENSHOT.png]
//
// Prints the time from navigation to the main menu. Exits 0 when the menu is drawn,
// 1 when it is not (or an error reached the console).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';

const site = process.argv[2];
const screenshot = process.argv[3] || '/tmp/web-main-menu.png';
const chromiumPath = process.env.HB_CHROMIUM || '/usr/bin/chromium';
const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
};

// A static server of the site folder, on a free loopback port.
function serve(root) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const file = join(root, path.endsWith('/') ? path + 'index.html' : path);
    if (!file.startsWith(root)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Share of the screenshot's pixels near the game's cyan, in the top quarter (the title)
// and in the whole picture (title and button frames). The page decodes the PNG itself.
async function cyanShares(page, png) {
  return page.evaluate(async (base64) => {
    const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
    const bitmap = await createImageBitmap(blob);
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const { data, width, height } = g.getImageData(0, 0, bitmap.width, bitmap.height);
    let top = 0;
    let all = 0;
    for (let y = 0; y < height; ++y)
      for (let x = 0; x < width; ++x) {
        const i = 4 * (y * width + x);
        const cyan = data[i] < 90 && data[i + 1] > 170 && data[i + 2] > 200;
        if (!cyan) continue;
        ++all;
        if (y < height / 4) ++top;
      }
    return { top: top / (width * height / 4), all: all / (width * height) };
  }, png.toString('base64'));
}

const server = await serve(normalize(site));
const port = server.address().port;
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--enable-unsafe-swiftshader', '--no-sandbox'],
});
let failed = false;
const problems = [];
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  let menuAt = null;
  const start = Date.now();
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console error: ${m.text()} (${m.location().url})`);
    if (menuAt === null && m.text().includes('scene "MainMenu"')) menuAt = Date.now();
  });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  // Offline: a static server answers none of the survival requests.
  await page.goto(`http://127.0.0.1:${port}/?offline`);
  await page.waitForFunction(() => document.getElementById('screen').className === 'hidden', null,
                             { timeout: 30000 });
  const deadline = Date.now() + 30000;
  while (menuAt === null && Date.now() < deadline) await page.waitForTimeout(20);
  if (menuAt === null) problems.push('the main menu never loaded');
  // A few frames more, so the menu's first frames are on the screen.
  await page.waitForTimeout(500);
  const png = await page.screenshot({ path: screenshot });
  const shares = await cyanShares(page, png);
  if (menuAt !== null) console.log(`main menu ${menuAt - start} ms after navigation`);
  console.log(`cyan: ${(100 * shares.top).toFixed(2)} % of the top quarter, ${(100 * shares.all).toFixed(2)} % of all`);
  // The title alone covers about 3 % of the top quarter; the frames about 1 % of all.
  if (shares.top < 0.01) problems.push('no title drawn in the top quarter');
  if (shares.all < 0.01) problems.push('no menu frames drawn');
  console.log(`screenshot: ${screenshot}`);
} catch (e) {
  problems.push(String(e));
} finally {
  await browser.close();
  server.close();
}
for (const p of problems) {
  console.error(p);
  failed = true;
}
process.exit(failed ? 1 : 0);
