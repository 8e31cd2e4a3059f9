// How much a phone downloads and how long it waits for the first frame: the game's page against a
// bare SDL + WebGL 2 page, loaded in turns in the same run, each time in a fresh browser profile (no
// cache, no service worker), through the page's own server (which compresses with gzip).
//
// usage: node bench/web/start.mjs [RUNS] [--screenshot FILE]
// Needs scripts/web, `cmake --build --preset web --target toyring_bare_page` and, in tests/web,
// `npm ci` (which brings puppeteer-core).
import { writeFileSync } from 'node:fs';
import { launchBrowser, startServer, waitForFirstFrame } from '../../tests/web/harness.mjs';

const args = process.argv.slice(2);
const shotAt = args.indexOf('--screenshot');
const screenshot = shotAt >= 0 ? args.splice(shotAt, 2)[1] : null;
const runs = Number(args[0] || 3);

async function load(url, takeScreenshot) {
  const { browser, close } = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 450, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    let bytes = 0;
    cdp.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
    await page.goto(url);
    await waitForFirstFrame(page);
    const firstFrame = await page.evaluate(() => Module.firstFrameAt);
    if (takeScreenshot) {
      await new Promise((resolve) => setTimeout(resolve, 3000));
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
    results.bare.push(await load(`${server.url}bench/bare.html`));
    results.game.push(await load(server.url, run === 0 ? screenshot : null));
  }
  for (const [name, list] of Object.entries(results)) {
    const kb = median(list.map((r) => r.bytes)) / 1024;
    const ms = median(list.map((r) => r.firstFrame));
    console.log(`${name.padEnd(5)} transfer ${kb.toFixed(0).padStart(6)} KiB (gzip)   first frame ${ms.toFixed(0).padStart(6)} ms` +
      `   (median of ${list.length}; each: ${list.map((r) => r.firstFrame.toFixed(0)).join(', ')} ms)`);
  }
} finally {
  await server.stop();
}
