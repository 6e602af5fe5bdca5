// The game's Exit in the browser: the game is torn down as on the desktop (what its
// window and managers store at their end reaches the data folder in IndexedDB), the
// page says that the game has closed, and no error reaches the console on the way.
//
//   node exit.mjs SITE_DIR HEXBREACH_SERVER [SCREENSHOT.png]
import { check, click, launchBrowser, startGameServer, waitForGame, waitForLog, watch } from './lib.mjs';

const [site, serverProgram, screenshot = '/tmp/web-exit.png'] = process.argv.slice(2);
const EXIT = [640, 576];  // the main menu's Exit button at 1280x720

// The data folder's preferences file as IndexedDB holds it (IDBFS: one database per
// mount point, one record per file, keyed by its path).
function storedPreferences(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/saves');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/saves/hexbreach/preferences.json');
      get.onerror = () => reject(get.error);
      get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
    };
  }));
}

await check(async (problems) => {
  const server = await startGameServer(serverProgram, site);
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
    const seen = watch(page);
    await page.goto(`${server.url}?offline`);
    await waitForGame(page);
    await waitForLog(page, seen, 'scene "MainMenu"');
    await page.waitForTimeout(300);
    await click(page, ...EXIT);
    await waitForLog(page, seen, 'frames, last scene "MainMenu"');
    await page.waitForFunction(() => document.getElementById('screen').className === 'said', null,
                               { timeout: 5000 });
    const said = await page.textContent('#status');
    if (!/has closed/.test(said)) problems.push(`the page says "${said}"`);
    // The copy to IndexedDB runs after the teardown's last save.
    let preferences = null;
    for (let i = 0; i < 50 && !(preferences && preferences.includes('windowWidth')); ++i) {
      await page.waitForTimeout(50);
      preferences = await storedPreferences(page);
    }
    if (!preferences || !preferences.includes('windowWidth'))
      problems.push(`the window's size, stored at the game's end, is not in IndexedDB: ${preferences}`);
    await page.screenshot({ path: screenshot });
    console.log(`screenshot: ${screenshot}`);
    problems.push(...seen.problems);
  } finally {
    await browser.close();
    await server.stop();
  }
});
