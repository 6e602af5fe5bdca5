// The network of the day in the browser, against the server that handed out the page (its
// own origin): a hacker registered in survival, the tab reloaded, then the main menu's
// Daily network shows today's board, Play grows the day's level, the start node is tapped
// and the level left, and back on the daily screen the server's verdict says the run was
// verified (practice: a run left is never ranked); the server holds it.
//
//   node daily.mjs SITE_DIR HEXBREACH_SERVER [SCREENSHOT.png]
import { check, click, launchBrowser, startGameServer, waitForGame, waitForLog, watch } from './lib.mjs';

const [site, serverProgram, screenshot = '/tmp/web-daily.png'] = process.argv.slice(2);
// At 1280x720: the main menu's Survival and Daily network, the registration's button, the
// level's help panel, Disconnect and its confirmation.
const SURVIVAL = [640, 344];
const DAILY = [640, 421];
const REGISTER = [640, 520];
const GOT_IT = [640, 513];
const DISCONNECT = [115, 674];
const CONFIRM = [506, 494];

/// The start node as the game's trace log last drew the board, in CSS pixels.
function startNode(seen, cssPerPixel) {
  for (let i = seen.log.length - 1; i >= 0; --i) {
    const m = seen.log[i].match(/^board node 0,0 start \w+ at (-?\d+),(-?\d+)$/);
    if (m) return [m[1] * cssPerPixel, m[2] * cssPerPixel];
  }
  return null;
}

await check(async (problems) => {
  const game = await startGameServer(serverProgram, site, ['--daily-secret', 'the browser check of the day, a secret']);
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
    const seen = watch(page);
    await page.goto(`${game.url}?log-level=trace`);
    await waitForGame(page);
    await waitForLog(page, seen, 'scene "MainMenu"');
    await click(page, ...SURVIVAL);
    await waitForLog(page, seen, 'scene "SurvivalMap"');
    await page.waitForTimeout(800);
    await page.keyboard.type('daily_browser');
    await click(page, ...REGISTER);
    await waitForLog(page, seen, 'playerInfo set: ');

    const before = seen.log.length;
    await page.reload();
    await waitForGame(page);
    await waitForLog(page, seen, 'scene "MainMenu"', before);
    await page.waitForTimeout(500);
    await click(page, ...DAILY);
    await waitForLog(page, seen, 'scene "Daily"', before);
    const board = await waitForLog(page, seen, 'The network of the day: ', before);
    console.log(seen.log[board]);
    await page.keyboard.press('Enter');  // Play
    await waitForLog(page, seen, 'scene "Level"', before);
    await page.waitForTimeout(1500);
    await click(page, ...GOT_IT);
    await page.waitForTimeout(500);
    const cssPerPixel = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return c.clientWidth / c.width;
    });
    const start = startNode(seen, cssPerPixel);
    if (!start) throw new Error('the game logged no board');
    await click(page, ...start);
    await page.waitForTimeout(600);
    for (let i = 0; i < 6; ++i) {  // a first-encounter dialog, if one opened
      await page.keyboard.press('Enter');
      await page.waitForTimeout(250);
    }
    const leaving = seen.log.length;
    await click(page, ...DISCONNECT);
    await page.waitForTimeout(600);
    await click(page, ...CONFIRM);
    await waitForLog(page, seen, 'scene "Daily"', leaving);
    const verdict = await waitForLog(page, seen, "The network of the day's verdict: ", leaving);
    console.log(seen.log[verdict]);
    if (!seen.log[verdict].endsWith('practice')) problems.push(`the run was not verified: ${seen.log[verdict]}`);
    await page.waitForTimeout(1000);
    await page.screenshot({ path: screenshot });
    console.log(`screenshot: ${screenshot}`);
    problems.push(...seen.problems);
  } finally {
    await browser.close();
    await game.stop();
  }
});
