// The browser build's first screen: the page from the game server on loopback, opened in Debian's
// Chromium, reaches the main menu and draws it (its cyan title, which needs the
// preloaded font, and its button frames), with nothing at the error level on the console.
//
//   node main-menu.mjs SITE_DIR HEXBREACH_SERVER [SCREENSHOT.png]
//
// Prints the time from navigation to the main menu.
import { check, colourShare, launchBrowser, startGameServer, waitForGame, waitForLog, watch } from './lib.mjs';

const [site, serverProgram, screenshot = '/tmp/web-main-menu.png'] = process.argv.slice(2);
const CYAN = [33, 230, 255, 90];

await check(async (problems) => {
  const server = await startGameServer(serverProgram, site);
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
    const seen = watch(page);
    const start = Date.now();
    await page.goto(server.url);
    await waitForGame(page);
    await waitForLog(page, seen, 'scene "MainMenu"');
    console.log(`main menu ${Date.now() - start} ms after navigation`);
    await page.waitForTimeout(500);  // its first frames on the screen
    const png = await page.screenshot({ path: screenshot });
    const title = await colourShare(page, png, CYAN, [0, 0, 1, 0.25]);
    const all = await colourShare(page, png, CYAN);
    console.log(`cyan: ${(100 * title).toFixed(2)} % of the top quarter, ${(100 * all).toFixed(2)} % of all`);
    // The title alone covers about 5 % of the top quarter; title and frames about 3 % of all.
    if (title < 0.01) problems.push('no title drawn in the top quarter');
    if (all < 0.01) problems.push('no menu frames drawn');
    console.log(`screenshot: ${screenshot}`);
    problems.push(...seen.problems);
  } finally {
    await browser.close();
    await server.stop();
  }
});
