// Survival in the browser against a real game server, and the saves across a reload:
// the game talks to the server that handed out its page (the Fetch API, same origin),
// registers a hacker by mouse and keyboard, and after a reload of the tab the data
// folder (IndexedDB) still knows the hacker and the vault the server gave.
//
//   node survival-saves.mjs SITE_DIR HEXBREACH_SERVER [SCREENSHOT.png]
import { check, click, colourShare, launchBrowser, startGameServer, waitForGame, waitForLog, watch }
  from './lib.mjs';

const [site, serverProgram, screenshot = '/tmp/web-survival-saves.png'] = process.argv.slice(2);
const AMBER = [255, 194, 61, 120];
// Where the main menu's Survival button and the registration's button sit at 1280x720.
const SURVIVAL = [640, 362];
const REGISTER = [640, 520];
// The vault's figure in the survival map's header.
const VAULT = [0.54, 0.05, 0.62, 0.12];

await check(async (problems) => {
  const game = await startGameServer(serverProgram, site);
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
    const seen = watch(page);
    await page.goto(game.url);
    await waitForGame(page);
    await waitForLog(page, seen, 'scene "MainMenu"');
    if (!seen.log.some((l) => l.includes('You never create a survival user before')))
      problems.push('a new browser already knew a survival hacker');
    await click(page, ...SURVIVAL);
    await waitForLog(page, seen, 'scene "SurvivalMap"');
    await page.waitForTimeout(800);
    await page.keyboard.type('browserhacker');
    await click(page, ...REGISTER);
    const registered = await waitForLog(page, seen, 'playerInfo set: ');
    const id = seen.log[registered].split('playerInfo set: ')[1];

    // The tab is reloaded: the game starts again from what IndexedDB kept.
    const before = seen.log.length;
    await page.reload();
    await waitForGame(page);
    const known = await waitForLog(page, seen, 'playerInfo set: ', before);
    if (seen.log[known].split('playerInfo set: ')[1] !== id)
      problems.push(`after the reload the hacker is ${seen.log[known]}, not ${id}`);
    if (seen.log.slice(before).some((l) => l.includes('No player data file yet')))
      problems.push('after the reload the story saves were gone');
    await waitForLog(page, seen, 'scene "MainMenu"', before);
    await click(page, ...SURVIVAL);
    await waitForLog(page, seen, 'scene "SurvivalMap"', before);
    await page.waitForTimeout(1500);  // the server's answers drawn
    const png = await page.screenshot({ path: screenshot });
    const vault = await colourShare(page, png, AMBER, VAULT);
    console.log(`hacker ${id}; amber vault figure: ${(100 * vault).toFixed(2)} % of its box`);
    if (vault < 0.02) problems.push('the survival map shows no vault figure after the reload');
    console.log(`screenshot: ${screenshot}`);
    problems.push(...seen.problems);
  } finally {
    await browser.close();
    await game.stop();
  }
});
