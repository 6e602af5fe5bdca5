// The game in the browser as a person plays it, against a real game server that also hands
// out the page: once by mouse in a 1280x720 window, once by touch on a 20:9 phone
// (915x412, touch events, a device pixel ratio of 2).
//
//   main menu → Story → Normal → the map's welcome dialog → Handshake → Connect → the level
//   (zoomed in by its button, dragged, zoomed out, its start node held for the help) won by
//   taps → the result → the map; back → Settings → Russian; Survival → a nickname → a raid
//   won by taps; the tab reloaded, and the progress is still there.
//
// The sound must start with the first click or touch (not before, where the browser holds
// it back). On the phone also: swipes and a pinch on the menu move neither the page nor its
// zoom, and the phone is turned to portrait and back on the menu and in the level (the
// canvas follows, the network stays on the screen).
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
const CYAN = [33, 230, 255, 90];  // the main menu's title

// Where the screens' buttons are, in CSS pixels of each viewport.
const PROFILES = {
  desktop: {
    context: { viewport: { width: 1280, height: 720 } },
    touch: false,
    at: {
      story: [640, 279], normal: [839, 306], dialog: [640, 600], handshake: [186, 230], connect: [1066, 647],
      gotIt: [640, 530], mapBack: [102, 50], settings: [640, 499], language: [793, 320], russian: [786, 340], close: [640, 460], settingsBack: [640, 646],
      survival: [640, 362], nameField: [640, 430], register: [640, 520], target: [315, 238], raid: [1043, 404],
      zoomIn: [1223, 573], zoomOut: [1223, 663], dragFrom: [420, 420], dragBy: 110,
    },
  },
  phone: {
    context: { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    touch: true,
    at: {
      story: [457, 160], normal: [600, 160], dialog: [457, 360], handshake: [198, 131], connect: [701, 370],
      gotIt: [457, 303], mapBack: [60, 28], settings: [457, 285], language: [555, 204], russian: [551, 193], close: [457, 270], settingsBack: [457, 365],
      survival: [457, 207], nameField: [457, 205], register: [457, 297], target: [202, 127], raid: [763, 259],
      zoomIn: [878, 318], zoomOut: [878, 376], dragFrom: [300, 250], dragBy: 80,
      bare: [[100, 300], [800, 110]],  // where the menu has no button
    },
  },
};

/// A pointer as a person moves one: the mouse with its left button, or one finger (touch
/// events through the DevTools protocol, as a phone's screen sends them).
function pointer(page, touch) {
  if (!touch) {
    return {
      down: async (x, y) => {
        await page.mouse.move(x, y);
        await page.mouse.down();
      },
      move: (x, y) => page.mouse.move(x, y),
      up: () => page.mouse.up(),
    };
  }
  let cdp = null;
  const send = async (type, touchPoints) => {
    cdp ??= await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  };
  return {
    down: (x, y) => send('touchStart', [{ x, y }]),
    move: (x, y) => send('touchMove', [{ x, y }]),
    up: () => send('touchEnd', []),
  };
}

/// A tap as a person makes one: down, some frames, up.
function tapper(page, finger) {
  return async (x, y) => {
    await finger.down(x, y);
    await page.waitForTimeout(120);
    await finger.up();
  };
}

/// A drag: down, moved by `by` in steps a couple of frames apart, held a moment, up.
async function drag(page, finger, [x, y], [dx, dy]) {
  await finger.down(x, y);
  for (let i = 1; i <= 12; ++i) {
    await finger.move(x + (dx * i) / 12, y + (dy * i) / 12);
    await page.waitForTimeout(35);
  }
  await page.waitForTimeout(100);
  await finger.up();
}

/// The board as the game last wrote it: [{ q, r, kind, state, x, y }] in CSS pixels, and as
/// `nodes.screen` the screen it was drawn on, in pixels. (The page's console gets the log line
/// by line.)
function latestBoard(seen, cssPerPixel) {
  for (let i = seen.log.length - 1; i >= 0; --i) {
    if (!seen.log[i].includes('board: ')) continue;
    const nodes = [];
    const screen = seen.log[i].match(/screen (\d+)x(\d+)/);
    nodes.screen = screen ? [+screen[1], +screen[2]] : null;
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

/// How far the board's nodes lie from their middle, on average (grows with the zoom).
function spread(board) {
  const mx = board.reduce((a, n) => a + n.x, 0) / board.length, my = board.reduce((a, n) => a + n.y, 0) / board.length;
  return board.reduce((a, n) => a + Math.hypot(n.x - mx, n.y - my), 0) / board.length;
}

/// Nodes of the board outside the CSS viewport `w` x `h`.
function offScreen(board, w, h) {
  return board.filter((n) => n.x < 0 || n.y < 0 || n.x > w || n.y > h);
}

/// The level's view controls as a person uses them, each judged by the board the game then
/// shows: a zoom button in, a drag that pans the network one to one and hacks nothing, the
/// other button out until the whole network is in view again, and a long press on the start
/// node that opens its help.
async function viewControls(page, seen, { name, finger, tap, at, cssPerPixel, viewport, shot, readDialog, problems }) {
  const board = async () => {
    await page.waitForTimeout(700);
    return latestBoard(seen, cssPerPixel);
  };
  const opened = await board();
  // In as far as the button goes (the network outgrows the free area, so that a drag can pan it).
  await tap(...at.zoomIn);
  let zoomed = await board();
  const zoomGrowth = spread(zoomed) / spread(opened);
  if (!(zoomGrowth > 1.04)) problems.push(`${name}: the zoom-in button left the board at ${zoomGrowth.toFixed(3)}x`);
  for (let i = 0; i < 8; ++i) {
    await tap(...at.zoomIn);
    const closer = await board();
    if (spread(closer) <= spread(zoomed) * 1.001) break;
    zoomed = closer;
  }
  await shot('level-zoomed');

  // Drags each way: the network follows the finger one to one until the view's bounds hold
  // it (the network's edge at the free area's), so at least one way pans it (nearly) the
  // whole way, none further, and no drag hacks or connects a node.
  let before = zoomed, best = 0;
  for (const [ux, uy] of [[-1, 0], [1, 0], [0, -1], [0, 1]]) {
    const by = [ux * at.dragBy, uy * at.dragBy];
    await drag(page, finger, at.dragFrom, by);
    const dragged = await board();
    const moved = before.map((n) => {
      const m = dragged.find((d) => d.q === n.q && d.r === n.r);
      return m ? (m.x - n.x) * ux + (m.y - n.y) * uy : 0;
    });
    const along = moved.reduce((a, d) => a + d, 0) / moved.length;
    if (along > 1.1 * at.dragBy) problems.push(`${name}: a drag of ${at.dragBy} px moved the network ${along.toFixed(0)} px`);
    best = Math.max(best, along);
    const changed = dragged.filter((d) => before.find((n) => n.q === d.q && n.r === d.r)?.state !== d.state);
    if (changed.length) problems.push(`${name}: a drag changed ${changed.length} nodes (it hacked or connected)`);
    if (ux < 0) await shot('level-dragged');
    before = dragged;
  }
  if (best < 0.5 * at.dragBy) problems.push(`${name}: drags of ${at.dragBy} px moved the network at most ${best.toFixed(0)} px`);

  // Out until the button stops: the whole network in view, as the level opened.
  for (let i = 0; i < 12; ++i) {
    const wider = spread(latestBoard(seen, cssPerPixel));
    await tap(...at.zoomOut);
    await board();
    if (spread(latestBoard(seen, cssPerPixel)) >= wider * 0.999) break;
  }
  const back = latestBoard(seen, cssPerPixel);
  if (Math.abs(spread(back) / spread(opened) - 1) > 0.01) problems.push(`${name}: the zoom-out button never brought the whole network back`);
  const away = offScreen(back, ...viewport);
  if (away.length) problems.push(`${name}: after zooming out ${away.length} nodes are off the screen`);

  // The player's first tap connects the start node; a long press on it then opens its help.
  let start = back.find((n) => n.kind === 'start');
  await tap(start.x, start.y);
  await page.waitForTimeout(700);
  if (dialogOpen(seen)) await readDialog();
  start = latestBoard(seen, cssPerPixel).find((n) => n.kind === 'start');
  if (start.state !== 'connected') problems.push(`${name}: the first tap left the start node ${start.state}`);
  const around = latestBoard(seen, cssPerPixel);
  const pressed = seen.log.length, held = Date.now();
  await finger.down(start.x, start.y);
  await page.waitForTimeout(900);
  await shot('level-hold');  // the ring filling around the node
  await page.waitForTimeout(Math.max(0, 2600 - (Date.now() - held)));  // past the long press
  await finger.up();
  await waitForLog(page, seen, 'DialogController: opening dialog', pressed, 5000).catch(() =>
    problems.push(`${name}: a long press on the start node opened no help`));
  await shot('level-help');
  await readDialog();
  const after = await board();
  const touched = after.filter((d) => around.find((n) => n.q === d.q && n.r === d.r)?.state !== d.state);
  if (touched.length) problems.push(`${name}: the long press changed ${touched.length} nodes`);
}

/// What the page itself shows of its zoom and scroll: none of either, whatever the touches.
async function pageStill(page) {
  return page.evaluate(() => ({
    scale: window.visualViewport ? window.visualViewport.scale : 1,
    x: window.scrollX, y: window.scrollY,
    top: document.scrollingElement ? document.scrollingElement.scrollTop : 0,
  }));
}

async function checkPageStill(page, name, when, problems) {
  const still = await pageStill(page);
  if (still.scale !== 1 || still.x || still.y || still.top)
    problems.push(`${name}: after ${when} the page itself moved (${JSON.stringify(still)})`);
}

/// The phone turned to `w` x `h`: the canvas follows the window at the device's pixel ratio.
async function turn(page, name, [w, h], problems) {
  await page.setViewportSize({ width: w, height: h });
  await page.waitForTimeout(900);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, dpr: window.devicePixelRatio };
  });
  if (canvas.cw !== w || canvas.ch !== h || canvas.w !== Math.round(w * canvas.dpr) || canvas.h !== Math.round(h * canvas.dpr))
    problems.push(`${name}: turned to ${w}x${h} the canvas is ${JSON.stringify(canvas)}`);
}

async function walk(browser, server, name, profile, problems) {
  for (const file of await readdir(out)) if (file.startsWith(`${name}-`)) await rm(join(out, file));
  const context = await browser.newContext(profile.context);
  const page = await context.newPage();
  const seen = watch(page);
  const finger = pointer(page, profile.touch);
  const tap = tapper(page, finger);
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
  // The game's sound waits for the player's first touch or click, as browsers require. Read
  // without a gesture: Playwright's own evaluations count as one (and its waits evaluate), so
  // until then the walk only reads the log.
  await waitForLog(page, seen, 'scene "MainMenu"');
  await page.waitForTimeout(500);
  const probe = await page.context().newCDPSession(page);
  const sound = async () => (await probe.send('Runtime.evaluate', {
    expression: `JSON.stringify({ active: navigator.userActivation.hasBeenActive,
      state: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none' })`,
    userGesture: false, returnByValue: true })).result.value;
  const soundBefore = JSON.parse(await sound());
  if (soundBefore.active) problems.push(`${name}: the page had a gesture before the player's first`);
  else if (soundBefore.state !== 'suspended') problems.push(`${name}: before the first gesture the sound is ${soundBefore.state}`);
  await waitForGame(page);
  const cssPerPixel = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return c.clientWidth / c.width;
  });
  await shot('menu');
  if (profile.touch) {
    // Swipes and a pinch where the menu has no button: the game takes them, the page neither
    // scrolls nor zooms.
    const cdp = await page.context().newCDPSession(page);
    for (const [x, y] of at.bare) {
      await cdp.send('Input.synthesizeScrollGesture', { x, y, yDistance: -250, xDistance: 0, gestureSourceType: 'touch', speed: 1200 });
      await cdp.send('Input.synthesizePinchGesture', { x, y, scaleFactor: 2.5, relativeSpeed: 600, gestureSourceType: 'touch' });
    }
    await page.waitForTimeout(300);
    await checkPageStill(page, name, 'swipes and a pinch', problems);
    // Portrait and back: the canvas and the menu follow.
    const [w, h] = [profile.context.viewport.width, profile.context.viewport.height];
    await turn(page, name, [h, w], problems);
    await shot('menu-portrait');
    // Upright, the page asks for the device to be turned (the screens are laid out for
    // landscape), and takes the notice away again once it is.
    const notice = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    if (!(await notice())) problems.push(`${name}: in portrait the page does not ask to turn the device`);
    await turn(page, name, [w, h], problems);
    if (await notice()) problems.push(`${name}: turned back to landscape, the page still asks to turn`);
  }
  await press('story');
  await page.waitForTimeout(300);
  const soundAfter = JSON.parse(await sound()).state;
  console.log(`${name}: sound ${soundBefore.state} before the first ${profile.touch ? 'touch' : 'click'}, ${soundAfter} after it`);
  if (soundAfter !== 'running') problems.push(`${name}: after the first ${profile.touch ? 'touch' : 'click'} the sound is ${soundAfter}`);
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
  const viewport = [profile.context.viewport.width, profile.context.viewport.height];
  await viewControls(page, seen, { name, finger, tap, at, cssPerPixel, viewport, shot, readDialog, problems });
  await checkPageStill(page, name, 'the zoom, the drag and the long press', problems);
  if (profile.touch) {
    // The phone turned during the level: the network is framed in the new screen, and again
    // when it turns back.
    for (const size of [[viewport[1], viewport[0]], viewport]) {
      await turn(page, name, size, problems);
      const board = latestBoard(seen, cssPerPixel);
      const away = offScreen(board, ...size);
      if (!board.screen || board.screen[0] !== Math.round(size[0] / cssPerPixel)) problems.push(`${name}: turned to ${size.join('x')} the board is drawn on ${board.screen}`);
      if (away.length) problems.push(`${name}: turned to ${size.join('x')}, ${away.length} nodes are off the screen`);
      if (size !== viewport) await shot('level-portrait');
    }
  }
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
