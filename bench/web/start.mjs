// How much a phone downloads on its first visit and how long it waits for the first frame: the game's
// page against a bare SDL + WebGL 2 page, loaded in turns in the same run, each time in a fresh browser
// profile (no cache, no service worker), through the page's own server (which compresses with gzip).
// The first visit counts what the server sent until the service worker holds its copy of the page,
// so what the worker asks for again counts too. The first frame is `Module.firstFrameAt`, which both
// pages stamp once the GPU has drawn their first frame (they read a pixel of each canvas back, which
// the browser answers only then), not once its drawing calls are queued: on the CPU the game's first
// frame is drawn long after its calls return.
//
// usage: node bench/web/start.mjs [RUNS] [--screenshot FILE]
// Needs scripts/web, `cmake --build --preset web --target toyring_bare_page` and, in tests/web,
// `npm ci` (which brings puppeteer-core).
import { writeFileSync } from 'node:fs';
import { launchBrowser, sleep, startServer, waitForFirstFrame } from '../../tests/web/harness.mjs';

const args = process.argv.slice(2);
const shotAt = args.indexOf('--screenshot');
const screenshot = shotAt >= 0 ? args.splice(shotAt, 2)[1] : null;
const runs = Number(args[0] || 3);
const kVisitGoalKiB = 900;
const kFirstFrameGoal = 1.5;

async function load(server, url, { worker = false, takeScreenshot = null } = {}) {
  const { browser, close } = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 450, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    const before = server.sent();
    await page.goto(url);
    await waitForFirstFrame(page);
    const firstFrame = await page.evaluate(() => Module.firstFrameAt);
    if (worker) await page.evaluate(() => navigator.serviceWorker.ready);
    await sleep(500);  // the server's last counts
    const bytes = server.sent() - before;
    if (takeScreenshot) {
      await sleep(2500);
      writeFileSync(takeScreenshot, await page.screenshot({ type: 'png' }));
    }
    return { bytes, firstFrame };
  } finally {
    await close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await startServer();
try {
  const results = { game: [], bare: [] };
  for (let run = 0; run < runs; run++) {
    results.bare.push(await load(server, `${server.url}bench/bare.html`));
    results.game.push(await load(server, server.url, { worker: true, takeScreenshot: run === 0 ? screenshot : null }));
  }
  const figures = {};
  for (const [name, list] of Object.entries(results)) {
    figures[name] = { kib: median(list.map((r) => r.bytes)) / 1024, ms: median(list.map((r) => r.firstFrame)) };
    console.log(`${name.padEnd(5)} first visit ${figures[name].kib.toFixed(0).padStart(6)} KiB (gzip)` +
      `   first frame ${figures[name].ms.toFixed(0).padStart(6)} ms` +
      `   (median of ${list.length}; each: ${list.map((r) => r.firstFrame.toFixed(0)).join(', ')} ms)`);
  }
  const ratio = figures.game.ms / figures.bare.ms;
  console.log(`first visit ${figures.game.kib.toFixed(0)} KiB (goal ≤ ${kVisitGoalKiB}); ` +
    `first frame ${ratio.toFixed(2)}× the bare page's (goal ≤ ${kFirstFrameGoal}×)`);
} finally {
  await server.stop();
}
