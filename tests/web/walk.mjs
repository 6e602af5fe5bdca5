// The game in the browser as a person plays it, against a real game server that also hands
// out the page: once by mouse in a 1280x720 window, once by touch on a 20:9 phone
// (915x412, touch events, a device pixel ratio of 2).
//
//   main menu → Story → Normal → the map's welcome dialog → Handshake → Connect → the level
//   won by taps → the result → the map; back → Settings → Russian; Survival → a nickname →
//   a raid won by taps; the tab reloaded, and the progress is still there.
//
// The nodes are found as a person finds them, on the screen: the game writes what its board
// shows at trace level (play/BoardLog.h: each node's kind, state and place on the screen),
// and the walk taps what a player would tap next. Screenshots of each step go to OUT_DIR.
//
//   node walk.mjs SITE_DIR HEXBREACH_SERVER [OUT_DIR]      (WALK=desktop or WALK=phone: one only)
import { mkdir, readdir, rm } from 'node:fs/promises';
import { join } from 'node:path';
import { check, colourShare, launchBrowser, startGameServer, waitForGame, waitForLog, watch } from './lib.mjs';

const [site, serverProgram, out = '/tmp/web-walk'] = process.argv.slice(2);

const GREEN = [61, 255, 153, 120];  // the won level's mark (the palette's green)

// Where the screens' buttons are, in CSS pixels of each viewport.
const PROFILES = {
  desktop: {
    context: { viewport: { width: 1280, height: 720 } },
    touch: false,
    at: {
      story: [640, 279], normal: [839, 306], dialog: [640, 600], handshake: [186, 230], connect: [1066, 647],
      gotIt: [640, 530], mapBack: [102, 50], settings: [640, 499], language: [793, 320], russian: [786, 340], close: [640, 460], settingsBack: [640, 646],
      survival: [640, 362], nameField: [640, 430], register: [640, 520], target: [315, 238], raid: [1043, 404],
    },
  },
  phone: {
    context: { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    touch: true,
    at: {
      story: [457, 160], normal: [600, 160], dialog: [457, 360], handshake: [198, 131], connect: [701, 370],
      gotIt: [457, 303], mapBack: [60, 28], settings: [457, 285], language: [555, 204], russian: [551, 193], close: [457, 270], settingsBack: [457, 365],
      survival: [457, 207], nameField: [457, 205], register: [457, 297], target: [202, 127], raid: [763, 259],
    },
  },
};

/// A tap as a person makes one: down, some frames, up.
function tapper(page, touch) {
  if (!touch) {
    return async (x, y) => {
      await page.mouse.move(x, y);
      await page.mouse.down();
      await page.waitForTimeout(120);
      await page.mouse.up();
    };
  }
  let cdp = null;
  return async (x, y) => {
    cdp ??= await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await page.waitForTimeout(120);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
}

/// The board as the game last wrote it: [{ q, r, kind, state, x, y }] in CSS pixels. (The
/// page's console gets the log line by line.)
function latestBoard(seen, cssPerPixel) {
  for (let i = seen.log.length - 1; i >= 0; --i) {
    if (!seen.log[i].includes('board: ')) continue;
    const nodes = [];
    for (let k = i + 1; k < seen.log.length; ++k) {
      const m = seen.log[k].match(/^board node (-?\d+),(-?\d+) (\w+) (\w+) at (-?\d+),(-?\d+)$/);
      if (!m) break;
      nodes.push({ q: +m[1], r: +m[2], kind: m[3], state: m[4], x: m[5] * cssPerPixel, y: m[6] * cssPerPixel });
    }
    return nodes;
  }
  return [];
}

/// What a player taps next: the core once it can be reached, else the lit node nearest to
/// it, else a connected node that still holds something to hack (its neighbours may open).
function nextTap(board) {
  const core = board.find((n) => n.kind === 'core');
  if (!core) return null;
  if (core.state === 'available' || core.state === 'connected') return core;
  const distance = (n) => Math.hypot(n.x - core.x, n.y - core.y);
  const lit = board.filter((n) => n.state === 'available').sort((a, b) => distance(a) - distance(b));
  if (lit.length) return lit[0];
  const open = board.filter((n) => n.state === 'connected' && n.kind !== 'empty' && n.kind !== 'start');
  return open.sort((a, b) => distance(a) - distance(b))[0] || null;
}

/// Whether the last dialog the game opened is still open.
function dialogOpen(seen) {
  for (let i = seen.log.length - 1; i >= 0; --i) {
    if (/DialogController: dialog .* finished/.test(seen.log[i])) return false;
    if (seen.log[i].includes('DialogController: opening dialog')) return true;
  }
  return false;
}

/// Plays the level on screen by taps (reading the dialogs that open on the way) until the
/// game says the level has ended: { won, taps, end } (`end`: the log line that said so).
async function playLevel(page, seen, tap, readDialog, cssPerPixel, shot) {
  const from = seen.log.length;
  for (let taps = 0; taps < 200; ++taps) {
    // The story's analytics line, or the survival manager's.
    const end = seen.log.findIndex((l, i) => i >= from && /analytics: levelFinished|Survival level complete/.test(l));
    if (end >= 0) return { won: /"withVictory":true|victory: True/.test(seen.log[end]), taps, end };
    if (dialogOpen(seen)) {
      await shot('level-dialog');
      await readDialog();
      continue;
    }
    const target = nextTap(latestBoard(seen, cssPerPixel));
    if (!target) throw new Error('the board shows no node to tap');
    await tap(target.x, target.y);
    await page.waitForTimeout(350);
    if (taps === 2) await shot('level');
  }
  await shot('level-stuck');
  throw new Error('the level was not won in 200 taps');
}

/// The story's first level must be won.
async function winLevel(...args) {
  const result = await playLevel(...args);
  if (!result.won) throw new Error('the first level was lost');
  return result;
}

async function walk(browser, server, name, profile, problems) {
  for (const file of await readdir(out)) if (file.startsWith(`${name}-`)) await rm(join(out, file));
  const context = await browser.newContext(profile.context);
  const page = await context.newPage();
  const seen = watch(page);
  const tap = tapper(page, profile.touch);
  const at = profile.at;
  let step = 0;
  const shot = async (what) => page.screenshot({ path: join(out, `${name}-${String(++step).padStart(2, '0')}-${what}.png`) });
  const press = async (where, wait = 700) => {
    await tap(...at[where]);
    await page.waitForTimeout(wait);
  };
  /// Taps `where` and waits for the game to open `scene`.
  const go = async (where, scene) => {
    const from = seen.log.length;
    await tap(...at[where]);
    await waitForLog(page, seen, `scene "${scene}"`, from);
    await page.waitForTimeout(800);
  };
  /// Taps through a dialog until the game says it is finished.
  const readDialog = async () => {
    const from = seen.log.length;
    for (let i = 0; i < 40; ++i) {
      if (seen.log.slice(from).some((l) => /DialogController: dialog .* finished/.test(l))) return;
      await press('dialog', 350);
    }
    throw new Error('a dialog did not finish in 40 taps');
  };

  await page.goto(`${server.url}?log-level=trace`);
  await waitForGame(page);
  await waitForLog(page, seen, 'scene "MainMenu"');
  await page.waitForTimeout(500);
  const cssPerPixel = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return c.clientWidth / c.width;
  });
  await shot('menu');
  await press('story');
  await shot('difficulty');
  await press('normal', 300);
  await waitForLog(page, seen, 'scene "StoryModeMap"');
  await page.waitForTimeout(800);
  await shot('map-dialog');
  await readDialog();
  await press('handshake');
  await shot('map-selected');
  await go('connect', 'Level');
  await shot('level-hint');
  await press('gotIt');
  const level = await winLevel(page, seen, tap, readDialog, cssPerPixel, shot);
  console.log(`${name}: level 0 won in ${level.taps} taps`);
  await page.waitForTimeout(1000);
  await shot('result');
  await waitForLog(page, seen, 'scene "StoryModeMap"', level.end);
  await page.waitForTimeout(1000);
  await readDialog();
  await shot('map-after');

  // Back to the main menu; the settings in Russian.
  await go('mapBack', 'MainMenu');
  await go('settings', 'Settings');
  await press('language');
  await shot('language');
  await press('russian');
  await shot('settings-ru');
  await go('settingsBack', 'MainMenu');
  await shot('menu-ru');

  // Survival against the server that handed out the page: a hacker, then a raid.
  await go('survival', 'SurvivalMap');
  await shot('survival-register');
  if (profile.touch) {
    // As on a phone: a tap on the field brings up the on-screen keyboard (the page's hidden
    // entry field takes the focus), which types without key presses.
    await press('nameField', 300);
    const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
    if (focused !== 'entry') problems.push(`${name}: a tap on the name field brought up no keyboard`);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.insertText', { text: `${name}_walker` });
  } else {
    await page.keyboard.type(`${name}_walker`);
  }
  await page.waitForTimeout(300);
  await shot('survival-name');
  const registering = seen.log.length;
  await press('register', 300);
  const registered = await waitForLog(page, seen, 'playerInfo set: ', registering);
  const id = seen.log[registered].split('playerInfo set: ')[1];
  const named = (await (await fetch(`${server.url}getUser/${id}`)).json()).playerData.nickname;
  if (named !== `${name}_walker`) problems.push(`${name}: the hacker was registered as "${named}"`);
  if (profile.touch && (await page.evaluate(() => document.activeElement && document.activeElement.id)) === 'entry')
    problems.push(`${name}: the on-screen keyboard stayed up after the registration`);
  await page.waitForTimeout(1000);
  await shot('survival-map');
  await press('target');
  await go('raid', 'Level');
  await shot('raid');
  const raid = await playLevel(page, seen, tap, readDialog, cssPerPixel, shot);
  console.log(`${name}: raid ${raid.won ? 'won' : 'lost'} in ${raid.taps} taps`);
  await page.waitForTimeout(1000);
  await shot('raid-result');
  await waitForLog(page, seen, 'scene "SurvivalMap"', raid.end);
  await page.waitForTimeout(1500);
  await shot('survival-after');
  const vault = (await (await fetch(`${server.url}getUser/${id}`)).json()).playerData.currencyAmount;
  console.log(`${name}: hacker ${id}, vault ${vault} after the raid`);
  if (raid.won && !(vault > 100)) problems.push(`${name}: a won raid left the vault at ${vault}`);

  // The tab reloaded: the story's progress, the language and the hacker are still there.
  const before = seen.log.length;
  await page.reload();
  await waitForGame(page);
  const known = await waitForLog(page, seen, 'playerInfo set: ', before);
  if (seen.log[known].split('playerInfo set: ')[1] !== id) problems.push(`${name}: the hacker was forgotten`);
  await waitForLog(page, seen, 'scene "MainMenu"', before);
  await page.waitForTimeout(800);
  await shot('menu-reloaded');
  await go('story', 'StoryModeMap');
  await shot('map-reloaded');
  // Handshake wears the green mark of a won level, as before the reload.
  const png = await page.screenshot();
  const [hx, hy] = at.handshake, [w, h] = [profile.context.viewport.width, profile.context.viewport.height];
  const green = await colourShare(page, png, GREEN, [(hx - 30) / w, (hy - 30) / h, (hx + 30) / w, (hy + 30) / h]);
  console.log(`${name}: green ${(100 * green).toFixed(1)} % around Handshake after the reload`);
  if (green < 0.02) problems.push(`${name}: after the reload the map forgot that Handshake was won`);
  problems.push(...seen.problems.map((p) => `${name}: ${p}`));
  await context.close();
}

await check(async (problems) => {
  await mkdir(out, { recursive: true });
  const server = await startGameServer(serverProgram, site);
  const browser = await launchBrowser();
  try {
    for (const [name, profile] of Object.entries(PROFILES)) {
      if (process.env.WALK && process.env.WALK !== name) continue;
      await walk(browser, server, name, profile, problems);
    }
    console.log(`screenshots: ${out}`);
  } finally {
    await browser.close();
    await server.stop();
  }
});
