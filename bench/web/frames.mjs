// How steadily the page draws on a weak phone: the game's page against a bare SDL + WebGL 2 page that
// clears a canvas of the same size, loaded in turns in the same run, each in a fresh browser profile.
// The phone is 390 × 844 CSS px at a device scale of 3, with touch, and its CPU is throttled 4× through
// the DevTools protocol once the first frame is up. After the page has settled (the room's start, the
// scene's resolution finding its step), the intervals between the page's animation frames are taken:
// their mean and 90th percentile, each against the bare page's. The game plays with detailed graphics,
// its default on a fresh profile (checked).
//
// usage: node bench/web/frames.mjs [TURNS] [--seconds S] [--screenshot FILE]
// Needs scripts/web, `cmake --build --preset web --target toyring_bare_page` and, in tests/web,
// `npm ci` (which brings puppeteer-core).
import { writeFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { launchBrowser, query, sleep, startServer, waitForFirstFrame } from '../../tests/web/harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args.splice(at, 2)[1] : fallback;
};
const screenshot = option('--screenshot', null);
const seconds = Number(option('--seconds', 8));
const turns = Number(args[0] || 3);
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const kThrottle = 4;
const kSettleMs = 6000;
const kMeanGoal = 1.1;
const kP90Goal = 1.5;

// The intervals between the page's animation frames for `ms` milliseconds, as the page sees them.
function frameIntervals(page, ms) {
  return page.evaluate(
    (length) =>
      new Promise((resolve) => {
        const times = [];
        const tick = (now) => {
          times.push(now);
          if (now - times[0] < length) requestAnimationFrame(tick);
          else resolve(times.slice(1).map((t, i) => t - times[i]));
        };
        requestAnimationFrame(tick);
      }),
    ms);
}

async function measure(url, { game = false, takeScreenshot = null } = {}) {
  const { browser, close } = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport(kPhone);
    await page.goto(url);
    await waitForFirstFrame(page);
    const devtools = await page.createCDPSession();
    await devtools.send('Emulation.setCPUThrottlingRate', { rate: kThrottle });
    if (game) {
      const { prefs } = await query(page, 'prefs');
      if (prefs.graphics === 0) throw new Error('the game plays with simple graphics');
    }
    await sleep(kSettleMs);
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    const intervals = await frameIntervals(page, seconds * 1000);
    // The scene's size as the game tells it, and whether it is drawn on a canvas of its own.
    const scene = game
      ? await page.evaluate(() => {
          const own = document.getElementById('scene');
          return Module.sceneSize ? { size: Module.sceneSize, ownCanvas: own !== null && own.width === Module.sceneSize[0] } : null;
        })
      : null;
    if (takeScreenshot) writeFileSync(takeScreenshot, await page.screenshot({ type: 'png' }));
    return { intervals, canvas, scene };
  } finally {
    await close();
  }
}

const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
const percentile = (values, share) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
};
const load = () => loadavg().map((l) => l.toFixed(1)).join(' ');

const server = await startServer();
try {
  console.log(`machine: ${cpus().length} cores, load average ${load()} at the start`);
  const results = { bare: [], game: [] };
  for (let turn = 0; turn < turns; turn++) {
    results.bare.push(await measure(`${server.url}bench/bare.html`));
    results.game.push(await measure(server.url, { game: true, takeScreenshot: turn === 0 ? screenshot : null }));
    const [bare, game] = [results.bare[turn], results.game[turn]];
    console.log(`turn ${turn + 1}: bare mean ${mean(bare.intervals).toFixed(1)} ms, p90 ` +
      `${percentile(bare.intervals, 0.9).toFixed(1)}; game mean ${mean(game.intervals).toFixed(1)} ms, p90 ` +
      `${percentile(game.intervals, 0.9).toFixed(1)} (canvas ${game.canvas.join(' × ')}, ` +
      `scene ${game.scene ? game.scene.size.join(' × ') : 'as the canvas'}` +
      `${game.scene && game.scene.ownCanvas ? ' on its own canvas' : ''}); load ${load()}`);
  }
  const figures = {};
  for (const [name, list] of Object.entries(results)) {
    const all = list.flatMap((r) => r.intervals);
    figures[name] = { mean: mean(all), p90: percentile(all, 0.9), frames: all.length };
    console.log(`${name.padEnd(5)} mean frame interval ${figures[name].mean.toFixed(1).padStart(5)} ms, ` +
      `90th percentile ${figures[name].p90.toFixed(1).padStart(5)} ms (${all.length} frames in ${turns} turns)`);
  }
  console.log(`game against bare: mean ${(figures.game.mean / figures.bare.mean).toFixed(2)}× ` +
    `(goal ≤ ${kMeanGoal}×), 90th percentile ${(figures.game.p90 / figures.bare.p90).toFixed(2)}× ` +
    `(goal ≤ ${kP90Goal}×); load average ${load()} at the end`);
} finally {
  await server.stop();
}
