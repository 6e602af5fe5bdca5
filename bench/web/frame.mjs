// The page's level frame beside the native build's (bench/web/frame says how to run it).
//
//   node frame.mjs SITE_DIR HEXBREACH_SERVER BENCH_FRAME
//
// The native figure is bench_frame's judged one (BM_FrameBesideBare/60: update, build and
// draw of the 60-node level at 1920x1080 with SDL's software renderer), taken before and
// after the page and averaged, so that a change of the machine's load weighs on both. The
// page opens the same level (`?bench-frame`) in a 1920x1080 viewport and its frames are read
// from the page's ring of frame times (Module.frameTimes, web/pre.js).
import { spawnSync } from 'node:child_process';
import { launchBrowser, startGameServer, waitForGame, waitForLog, watch } from '../../tests/web/lib.mjs';

const [site, serverProgram, benchFrame] = process.argv.slice(2);
const GOAL = 2.0;
const SECONDS = Number(process.env.HB_BENCH_SECONDS || 5);

function nativeFrame() {
  const run = spawnSync(benchFrame, ['--benchmark_filter=BM_FrameBesideBare/60$', '--benchmark_min_time=1'], {
    encoding: 'utf8',
    env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
  });
  const m = /60-node frame: ([\d.]+) ms/.exec(run.stdout || '');
  if (!m) throw new Error(`bench_frame gave no frame figure (exit ${run.status}):\n${run.stdout}${run.stderr}`);
  return Number(m[1]);
}

function quantile(sorted, q) {
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

async function pageFrames(problems) {
  const server = await startGameServer(serverProgram, site);
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1920, height: 1080 }, deviceScaleFactor: 1 });
    const seen = watch(page);
    await page.goto(`${server.url}?bench-frame`);
    await waitForGame(page);
    const ready = await waitForLog(page, seen, 'frame benchmark level ready');
    const nodes = Number(/(\d+) nodes/.exec(seen.log[ready])[1]);
    await page.waitForTimeout(1000);  // the first frames' textures made
    const clock = () => page.evaluate(() => [Module.framesTimed(), performance.now()]);
    const [since, t0] = await clock();
    await page.waitForTimeout(SECONDS * 1000);
    const [until, t1] = await clock();
    const times = await page.evaluate((from) => Module.frameTimes(from), since);
    const rate = ((until - since) * 1000) / (t1 - t0);
    const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    const renderer = seen.log.filter((l) => /renderer/i.test(l));
    problems.push(...seen.problems);
    return { times, rate, nodes, canvas, renderer };
  } finally {
    await browser.close();
    await server.stop();
  }
}

const problems = [];
try {
  const before = nativeFrame();
  const page = await pageFrames(problems);
  const after = nativeFrame();
  const native = (before + after) / 2;
  const sorted = [...page.times].sort((a, b) => a - b);
  if (sorted.length < 30) throw new Error(`only ${sorted.length} page frames were timed`);
  const median = quantile(sorted, 0.5);
  const ratio = median / native;
  for (const line of page.renderer) console.log(`page: ${line}`);
  console.log(`native frame (bench_frame, software renderer, 1920x1080): ${native.toFixed(2)} ms ` +
              `(${before.toFixed(2)} before the page, ${after.toFixed(2)} after)`);
  console.log(`page frame (Chromium, WebGL on SwiftShader, ${page.canvas.join('x')}, ${page.nodes} nodes): ` +
              `median ${median.toFixed(2)} ms, p90 ${quantile(sorted, 0.9).toFixed(2)} ms, ` +
              `${sorted.length} frames`);
  // The page's main thread only issues the GL calls; SwiftShader draws the pixels in Chromium's
  // GPU process, and how often the page gets to its next frame shows what that costs.
  console.log(`page frames shown: ${page.rate.toFixed(1)} a second (${(1000 / page.rate).toFixed(1)} ms apart)`);
  const missed = ratio > GOAL;
  console.log(`page frame / native frame: ${ratio.toFixed(2)}x (goal <= ${GOAL}x)${missed ? '  MISSED' : ''}`);
  if (missed) problems.push('the page frame missed its goal');
  if (page.canvas[0] !== 1920 || page.canvas[1] !== 1080) problems.push(`the page drew at ${page.canvas.join('x')}`);
} catch (e) {
  problems.push(e.stack || String(e));
}
for (const p of problems) console.error(p);
process.exit(problems.length ? 1 : 0);
