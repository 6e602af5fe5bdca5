// What the browser checks share: the game server on loopback serving the web build (so
// that the game talks to its page's own origin, as it does for players), Debian's
// Chromium through playwright-core, the page's console, and the game's own log read
// from it.
import { spawn } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

/// Starts hexbreach-server on a free port with a database of its own, serving the web build
/// in `site` at its root (and `extra` arguments); resolves to { port, url, stop() } once it
/// listens.
export async function startGameServer(program, site, extra = []) {
  const dir = await mkdtemp(join(tmpdir(), 'hexbreach-web-'));
  const portFile = join(dir, 'port');
  const child = spawn(program, ['--port', '0', '--port-file', portFile, '--db', `sqlite:${join(dir, 'db.sqlite')}`,
                                '--web', site, '--log-level', 'warn', ...extra],
                      { stdio: ['ignore', 'inherit', 'inherit'] });
  const deadline = Date.now() + 10000;
  let port = 0;
  while (!port && Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`hexbreach-server ended at start (${child.exitCode})`);
    port = Number((await readFile(portFile, 'utf8').catch(() => '')).trim());
    if (!port) await new Promise((r) => setTimeout(r, 50));
  }
  if (!port) throw new Error('hexbreach-server did not start listening');
  return {
    port,
    url: `http://127.0.0.1:${port}/`,
    async stop() {
      child.kill('SIGTERM');
      await new Promise((r) => (child.exitCode !== null ? r() : child.once('exit', r)));
      await rm(dir, { recursive: true, force: true });
    },
  };
}

/// Debian's Chromium, headless; `args` adds switches.
export async function launchBrowser(args = []) {
  return chromium.launch({
    executablePath: process.env.HB_CHROMIUM || '/usr/bin/chromium',
    // SwiftShader gives headless Chromium its WebGL.
    args: ['--enable-unsafe-swiftshader', '--no-sandbox', ...args],
  });
}

/// Follows a page: the problems (console errors, page errors) and the game's log lines.
export function watch(page) {
  const seen = { problems: [], log: [] };
  page.on('console', (m) => {
    if (m.type() === 'error') seen.problems.push(`console error: ${m.text()} (${m.location().url})`);
    else seen.log.push(m.text());
  });
  page.on('pageerror', (e) => seen.problems.push('page error: ' + e.message));
  // A refused request says why in its body: printed with what was sent (a raid report's run
  // record among it), so a failed walk shows the server's reason and can be played again.
  page.on('response', async (r) => {
    if (r.status() < 400) return;
    console.log(`HTTP ${r.status()} ${r.url()}: ${await r.text().catch(() => '')}`);
    const sent = r.request().postData();
    if (sent) console.log(`HTTP request body: ${sent}`);
  });
  return seen;
}

/// Waits until a line of the game's log (from `from` on) contains `text`; its index.
export async function waitForLog(page, seen, text, from = 0, timeout = 60000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const i = seen.log.findIndex((line, k) => k >= from && line.includes(text));
    if (i >= 0) return i;
    if (Date.now() > deadline) throw new Error(`the game never logged "${text}"`);
    await page.waitForTimeout(20);
  }
}

/// A click as a person makes one: the press and the release some frames apart (the game
/// reads its input once a frame, and a press released within the same frame is lost).
export async function click(page, x, y) {
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.waitForTimeout(120);
  await page.mouse.up();
}

/// Waits for the loading screen to give way to the game.
export async function waitForGame(page) {
  await page.waitForFunction(() => document.getElementById('screen').className === 'hidden', null,
                             { timeout: 60000 });
}

/// Share of the screenshot's pixels near `colour` ([r, g, b] and a tolerance), in the
/// rectangle [x0, y0, x1, y1] given as fractions of the picture. The page decodes the PNG.
export async function colourShare(page, png, colour, rect = [0, 0, 1, 1]) {
  return page.evaluate(async ({ base64, colour, rect }) => {
    // An image element, not fetch(): the game's page allows connections to its server only.
    const bitmap = new Image();
    bitmap.src = 'data:image/png;base64,' + base64;
    await bitmap.decode();
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const x0 = Math.floor(rect[0] * bitmap.width), y0 = Math.floor(rect[1] * bitmap.height);
    const x1 = Math.ceil(rect[2] * bitmap.width), y1 = Math.ceil(rect[3] * bitmap.height);
    const { data } = g.getImageData(x0, y0, x1 - x0, y1 - y0);
    const [r, gr, b, tolerance] = colour;
    let near = 0;
    for (let i = 0; i < data.length; i += 4)
      if (Math.abs(data[i] - r) + Math.abs(data[i + 1] - gr) + Math.abs(data[i + 2] - b) <= tolerance) ++near;
    return near / ((x1 - x0) * (y1 - y0));
  }, { base64: png.toString('base64'), colour, rect });
}

/// Runs `body`, prints the problems it met, and exits 0 only when there were none.
export async function check(body) {
  const problems = [];
  try {
    await body(problems);
  } catch (e) {
    problems.push(e.stack || String(e));
  }
  for (const p of problems) console.error(p);
  process.exit(problems.length ? 1 : 0);
}
