// The web build in headless Chromium, played by touch as on a phone: the room shows, the ring turns
// under a finger, a swipe up sends, the elephant is solved, and the result survives a reload, then an
// offline reload from the service worker's copy. The progress then leaves as a download and comes
// back into a fresh browser as an upload, where a forged or oversized file is refused.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import { createServer } from 'node:net';
import { test } from 'node:test';
import { decodePng } from './png.mjs';
import { launchBrowser, openPage, query, sleep, startServer, waitForFirstFrame } from './harness.mjs';

const board = 'elephant ContainerController';

// The board as the turning needs it, read in one visit to the page (each visit waits for a frame):
// the piece in the check bar, the wanted one, how far the ring must still turn to bring the wanted
// one into the bar, in degrees either way, and the ring's turn so far.
function readBoard(page) {
  return page.evaluate(() => {
    const ask = (line) => JSON.parse(Module.ccall('toyring_query', 'string', ['string'], [line]));
    const state = ask('get elephant ContainerController id turn ellenorzosavAktiv szetszortJatekdarabok');
    const centre = ask('get elephant/RingCenter Object position').position;
    const angle = (path) => {
      const at = ask(`get ${path} Object position`).position;
      return (Math.atan2(at[0] - centre[0], at[2] - centre[2]) * 180) / Math.PI;
    };
    const piece = state.szetszortJatekdarabok[state.turn];
    const left = piece ? angle(piece) - angle('Ellenorzosav') : 0;
    return {
      inBar: state.ellenorzosavAktiv && state.id === state.turn,
      turn: state.turn,
      left: ((((left + 180) % 360) + 360) % 360) - 180,
      yturn: ask('get elephant TouchControl Yturn').Yturn,
    };
  });
}

// A finger drawn across the scene (clear of the buttons) in `moves` steps, one every frame or so.
async function swipe(page, from, by, moves = 6) {
  await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= moves; i++) {
    await sleep(16);
    await page.touchscreen.touchMove(from.x + (by.x * i) / moves, from.y + (by.y * i) / moves);
  }
  await sleep(16);
  await page.touchscreen.touchEnd();
}

function sceneSpot(page) {
  const { width, height } = page.viewport();
  return { x: width * 0.5, y: height * 0.45 };
}

// Turns the ring by sideways swipes until the wanted piece stands in the check bar. A swipe turns the
// ring by its movement in each frame, so how far one goes depends on the frame rate: each swipe is
// aimed at what is left, with the turn per pixel learnt from the swipes before it.
let degreesPerPixel = 0.5;
async function turnWantedIntoBar(page) {
  let state = await readBoard(page);
  for (let tries = 0; tries < 40 && !state.inBar; tries++) {
    const pixels = Math.max(-250, Math.min(250, state.left / degreesPerPixel));
    await swipe(page, { x: sceneSpot(page).x - pixels / 2, y: sceneSpot(page).y }, { x: pixels, y: 0 });
    const after = await readBoard(page);
    const turned = after.yturn - state.yturn;
    if (Math.abs(turned) > 0.5) degreesPerPixel = turned / pixels;
    state = after;
  }
  if (!state.inBar) throw new Error('the wanted piece never came into the check bar');
  return state.turn;
}

async function solveByTouch(page) {
  for (let sent = 0; sent < 3; sent++) {
    const wanted = await turnWantedIntoBar(page);
    const spot = sceneSpot(page);
    await swipe(page, { x: spot.x, y: spot.y + 60 }, { x: 0, y: -160 }, 8);
    await page.waitForFunction(
      (line, before) => JSON.parse(Module.ccall('toyring_query', 'string', ['string'], [line])).turn > before,
      { timeout: 20000, polling: 50 }, `get ${board} turn`, wanted);
  }
}

async function waitForStorage(page) {
  await page.waitForFunction(() => Module.storageKept(), { timeout: 10000, polling: 50 });
}

// The commonest colour (to 8 levels a channel) of the rows from `top` to `bottom` (shares of the
// height), with the share of those rows it covers.
function dominant(picture, top, bottom) {
  const counts = new Map();
  const first = Math.floor(picture.height * top);
  const last = Math.floor(picture.height * bottom);
  for (let i = first * picture.width * 4; i < last * picture.width * 4; i += 4) {
    const key = [0, 1, 2].map((k) => picture.rgba[i + k] >> 3).join(',');
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const [key, count] = [...counts.entries()].sort((a, b) => b[1] - a[1])[0];
  return { colour: key.split(',').map((c) => Number(c) * 8 + 4), share: count / ((last - first) * picture.width) };
}

function blackShare(picture) {
  let black = 0;
  for (let i = 0; i < picture.rgba.length; i += 4) {
    if (picture.rgba[i] < 12 && picture.rgba[i + 1] < 12 && picture.rgba[i + 2] < 12) black++;
  }
  return black / (picture.width * picture.height);
}

async function expectResultKept(page, bestTime, grade) {
  const prefs = (await query(page, 'prefs')).prefs;
  assert.equal(prefs.elephantkirakva, 'kirakva');
  assert.equal(prefs.elephantbestTime, bestTime);
  assert.equal(prefs.elephantosztalyzat, grade);
  // The board writes its labels as it starts, the frame after the first.
  const label = 'get Canvas/DetailsPanel/BestTimeText Label text';
  await page.waitForFunction(
    (line) => JSON.parse(Module.ccall('toyring_query', 'string', ['string'], [line])).text !== '',
    { timeout: 10000, polling: 50 }, label);
  const shown = (await query(page, label)).text;
  // Under a minute the time reads as seconds and milliseconds, each padded to two digits; a slow
  // machine may take longer than that, and the time then reads in minutes.
  const ms = Math.round(bestTime * 1000);
  const short = `${String(Math.floor(ms / 1000)).padStart(2, '0')}.${String(ms % 1000).padStart(2, '0')} s`;
  if (bestTime < 59) assert.equal(shown, `Best time: ${short}`);
  else assert.match(shown, /^Best time: \d/);
}

// A tap at the middle of a UI element, as a finger gives it. The game places its elements in device
// pixels from the bottom left; the page is touched in CSS pixels from the top left.
async function tap(page, path) {
  const rect = (await query(page, `get ${path} UiRect screenRect`)).screenRect;
  const at = await page.evaluate(([x, y, width, height]) => {
    const scale = Module.canvas.width / Module.canvas.clientWidth;
    return { x: (x + width / 2) / scale, y: (Module.canvas.height - y - height / 2) / scale };
  }, rect);
  await page.touchscreen.tap(at.x, at.y);
}

// Opens the menu by its button and waits until its panel has come onto the screen and stands still:
// its Import button in the same place for half a second, over several frames however slow they are.
async function openMenu(page) {
  await tap(page, 'MenuOpenCanvas/KnotMenuOpenButton');
  const where = async () => (await query(page, 'get MenuCanvas/MenuPanel/ImportButton UiRect screenRect')).screenRect;
  let last = null;
  let still = 0;
  for (let tries = 0; tries < 100 && still < 5; tries++) {
    await sleep(100);
    const rect = await where();
    still = rect[1] >= 0 && JSON.stringify(rect) === JSON.stringify(last) ? still + 1 : 0;
    last = rect;
  }
  if (still < 5) throw new Error(`the menu never came to rest on the screen: ${JSON.stringify(last)}`);
}

const progressMessage = 'MenuCanvas/MenuPanel/ProgressMessage';
async function waitForMessage(page, text) {
  await page.waitForFunction(
    (line, wanted) => JSON.parse(Module.ccall('toyring_query', 'string', ['string'], [line])).text === wanted,
    { timeout: 10000, polling: 50 }, `get ${progressMessage} Label text`, text);
}

// Presses Export and catches the download the page starts, through the browser's own download events.
async function exportByDownload(browser, page, folder) {
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
  let name = null;
  session.on('Browser.downloadWillBegin', (event) => { name = event.suggestedFilename; });
  const done = new Promise((resolve, reject) => {
    session.on('Browser.downloadProgress', (event) => {
      if (event.state === 'completed') resolve();
      if (event.state === 'canceled') reject(new Error('the download was cancelled'));
    });
  });
  await tap(page, 'MenuCanvas/MenuPanel/ExportButton');
  await Promise.race([done, sleep(10000).then(() => { throw new Error('no download came'); })]);
  await waitForMessage(page, 'Saved as toyring-progress.json in your downloads');
  await session.detach();
  return join(folder, name);
}

// Presses Import and answers the browser's file chooser with `file`.
async function importByUpload(page, file) {
  const [chooser] = await Promise.all([
    page.waitForFileChooser({ timeout: 10000 }),
    tap(page, 'MenuCanvas/MenuPanel/ImportButton'),
  ]);
  await chooser.accept([file]);
}

// A fresh browser (its own empty profile) takes the exported file through Import and the file chooser,
// refuses whole a file whose content no longer matches its digest and one too large to be read (a
// sound progress file padded out), and keeps what it merged over a reload.
async function importInFreshBrowser(exported, expected) {
  const server = await startServer();
  const { browser, close } = await launchBrowser();
  try {
    const { page, problems } = await openPage(browser, server.url);
    assert.equal((await query(page, 'prefs')).prefs.elephantosztalyzat, undefined);
    await openMenu(page);
    await importByUpload(page, exported);
    await waitForMessage(page, 'Progress merged from toyring-progress.json');
    const merged = (await query(page, 'prefs')).prefs;
    assert.equal(merged.elephantosztalyzat, expected.elephantosztalyzat);
    assert.equal(merged.elephantbestTime, expected.elephantbestTime);
    assert.equal(merged.elephantkirakva, 'kirakva');
    if (process.env.TOYRING_WEB_SHOTS) {
      await page.screenshot({ path: join(process.env.TOYRING_WEB_SHOTS, 'progress-imported.png') });
    }

    const document = JSON.parse(readFileSync(exported, 'utf8'));
    document.content.prefs.elephantbestTime = 0.5;
    const forged = join(dirname(exported), 'forged-progress.json');
    writeFileSync(forged, JSON.stringify(document));
    const oversized = join(dirname(exported), 'oversized-progress.json');
    writeFileSync(oversized, readFileSync(exported, 'utf8') + ' '.repeat(2 * 1024 * 1024));
    for (const file of [forged, oversized]) {
      await importByUpload(page, file);
      await waitForMessage(page, `Not imported, nothing changed: ${basename(file)}`);
      assert.deepEqual((await query(page, 'prefs')).prefs, merged);
    }
    if (process.env.TOYRING_WEB_SHOTS) {
      await page.screenshot({ path: join(process.env.TOYRING_WEB_SHOTS, 'progress-refused.png') });
    }

    await waitForStorage(page);
    await page.reload();
    await waitForFirstFrame(page);
    await expectResultKept(page, expected.elephantbestTime, expected.elephantosztalyzat);
    assert.deepEqual(problems, []);
  } finally {
    await close();
    await server.stop().catch(() => {});
  }
}

test('the elephant is solved by touch and its result outlives a reload, online and offline', { timeout: 600000 }, async (t) => {
  const server = await startServer();
  const { browser, close } = await launchBrowser();
  const downloads = mkdtempSync(join(tmpdir(), 'toyring-downloads-'));
  try {
    const { page, problems } = await openPage(browser, server.url);

    // The canvas fills the page in device pixels, and follows the page when it turns to portrait and
    // back. The rest is played at one device pixel to the page's pixel: the browser draws on the CPU.
    const canvasSize = () => page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(await canvasSize(), [1600, 900]);
    await page.setViewport({ width: 450, height: 800, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    await page.waitForFunction(() => Module.canvas.width === 900 && Module.canvas.height === 1600, { timeout: 10000 });
    await page.setViewport({ width: 800, height: 450, deviceScaleFactor: 1, hasTouch: true, isMobile: true, isLandscape: true });
    await page.waitForFunction(() => Module.canvas.width === 800 && Module.canvas.height === 450, { timeout: 10000 });
    await sleep(500);
    assert.deepEqual((await query(page, 'get elephant TouchControl horizontalSpeed')).horizontalSpeed, 6);

    // The room fills the picture: a lit wall above and a floor below, each one colour over much of
    // its band and told apart from each other, and no black void anywhere.
    const picture = decodePng(await page.screenshot({ type: 'png' }));
    const wall = dominant(picture, 0.15, 0.35);
    const floor = dominant(picture, 0.75, 0.9);
    for (const [name, band] of Object.entries({ wall, floor })) {
      assert.ok(band.share > 0.3, `${name} ${JSON.stringify(band)}`);
      assert.ok(Math.min(...band.colour) > 140, `${name} is not lit: ${band.colour}`);
    }
    assert.ok(wall.colour.some((c, k) => Math.abs(c - floor.colour[k]) >= 16), `wall ${wall.colour}, floor ${floor.colour}`);
    assert.ok(blackShare(picture) < 0.01, `black ${blackShare(picture)}`);

    // A sideways swipe turns the ring; an upward one over a wrong piece sends nothing.
    const before = (await query(page, 'get elephant TouchControl Yturn')).Yturn;
    await swipe(page, { x: 300, y: sceneSpot(page).y }, { x: 120, y: 0 });
    await sleep(100);
    assert.notEqual((await query(page, 'get elephant TouchControl Yturn')).Yturn, before);

    const started = Date.now();
    await solveByTouch(page);
    t.diagnostic(`solved by touch in ${((Date.now() - started) / 1000).toFixed(1)} s`);
    await page.waitForFunction(
      () => JSON.parse(Module.ccall('toyring_query', 'string', ['string'], ['prefs'])).prefs.elephantkirakva === 'kirakva',
      { timeout: 20000, polling: 100 });
    const prefs = (await query(page, 'prefs')).prefs;
    t.diagnostic(`the attempt's time: ${prefs.elephantbestTime} s, ${prefs.elephantosztalyzat}`);
    assert.ok(prefs.elephantbestTime > 0, `best time ${prefs.elephantbestTime}`);
    assert.ok(['bronze', 'silver', 'gold'].includes(prefs.elephantosztalyzat), prefs.elephantosztalyzat);

    // Right after the finish, once the browser holds the files, a reload finds it all.
    await waitForStorage(page);
    await page.reload();
    await waitForFirstFrame(page);
    await expectResultKept(page, prefs.elephantbestTime, prefs.elephantosztalyzat);

    // The menu's Export hands the progress to the player as a download: the file the game wrote, with
    // its digest and the result just earned.
    await openMenu(page);
    const exported = await exportByDownload(browser, page, downloads);
    if (process.env.TOYRING_WEB_SHOTS) {
      await page.screenshot({ path: join(process.env.TOYRING_WEB_SHOTS, 'progress-exported.png') });
    }
    assert.equal(basename(exported), 'toyring-progress.json');
    const document = JSON.parse(readFileSync(exported, 'utf8'));
    assert.equal(document.format, 'toyring-progress');
    assert.match(document.sha256, /^[0-9a-f]{64}$/);
    assert.equal(document.content.prefs.elephantosztalyzat, prefs.elephantosztalyzat);
    assert.equal(document.content.prefs.elephantbestTime, prefs.elephantbestTime);

    // With the server gone, the service worker's copy starts the game, and it still plays.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await server.stop();
    await page.reload();
    await waitForFirstFrame(page);
    await expectResultKept(page, prefs.elephantbestTime, prefs.elephantosztalyzat);
    const offlineBefore = (await query(page, 'get elephant TouchControl Yturn')).Yturn;
    await swipe(page, { x: 300, y: sceneSpot(page).y }, { x: 120, y: 0 });
    await sleep(100);
    assert.notEqual((await query(page, 'get elephant TouchControl Yturn')).Yturn, offlineBefore);

    assert.deepEqual(problems, []);

    await t.test('the download comes back into a fresh browser by upload, and a forged or oversized file is refused', () =>
      importInFreshBrowser(exported, prefs));
  } finally {
    await close();
    await server.stop().catch(() => {});
    rmSync(downloads, { recursive: true, force: true });
  }
});

// How many of a picture's pixels outside the circle of `radius` (a share of its side) around its middle
// differ from its corner's colour by more than a little.
function inkOutside(picture, radius) {
  const corner = picture.rgba.subarray(0, 4);
  const middle = picture.width / 2;
  let ink = 0;
  for (let y = 0; y < picture.height; y++) {
    for (let x = 0; x < picture.width; x++) {
      if (Math.hypot(x + 0.5 - middle, y + 0.5 - middle) <= radius * picture.width) continue;
      const at = (y * picture.width + x) * 4;
      if ([0, 1, 2].some((k) => Math.abs(picture.rgba[at + k] - corner[k]) > 6)) ink++;
    }
  }
  return ink;
}

async function pictureAt(url) {
  const response = await fetch(url);
  assert.equal(response.status, 200, url);
  return decodePng(Buffer.from(await response.arrayBuffer()));
}

// Listens on `port` of 127.0.0.1 and takes every connection without ever answering: a network that
// stalls rather than fails.
function stallOn(port) {
  return new Promise((resolve, reject) => {
    const sockets = new Set();
    let requests = 0;
    const staller = createServer((socket) => {
      sockets.add(socket);
      socket.on('data', () => { requests++; });
      socket.on('error', () => {});
      socket.on('close', () => sockets.delete(socket));
    });
    staller.on('error', reject);
    staller.listen(port, '127.0.0.1', () => resolve({
      requests: () => requests,
      stop: () => new Promise((done) => {
        for (const socket of sockets) socket.destroy();
        staller.close(done);
      }),
    }));
  });
}

test('the page installs with its own id and icons, and starts from its cached copy when the network stalls', { timeout: 300000 }, async (t) => {
  const server = await startServer();
  const { browser, close } = await launchBrowser();
  let staller = null;
  try {
    const { page, problems } = await openPage(browser, server.url);

    // The manifest as the browser reads it: no errors, the page's own id, plain icons for any use and a
    // maskable one of its own whose toy keeps inside the safe zone (the middle circle of 40 % of the
    // side), on a background that reaches the edges. Each icon is the size the manifest says.
    const cdp = await page.createCDPSession();
    const { errors } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    assert.equal((await cdp.send('Page.getAppId')).appId, server.url);
    const manifest = await (await fetch(`${server.url}manifest.webmanifest`)).json();
    assert.equal(manifest.id, './');
    const purposes = manifest.icons.map((icon) => `${icon.src} ${icon.sizes} ${icon.purpose}`);
    assert.deepEqual(purposes, ['icon-192.png 192x192 any', 'icon-512.png 512x512 any',
      'icon-maskable-512.png 512x512 maskable']);
    for (const icon of manifest.icons) {
      const picture = await pictureAt(server.url + icon.src);
      assert.equal(`${picture.width}x${picture.height}`, icon.sizes, icon.src);
    }
    const maskable = await pictureAt(`${server.url}icon-maskable-512.png`);
    assert.equal(inkOutside(maskable, 0.4), 0);
    assert.ok(inkOutside(maskable, 0.2) > 1000, 'the maskable icon shows no toy');
    const plain = await pictureAt(`${server.url}icon-512.png`);
    assert.ok(inkOutside(plain, 0.4) > 0, 'the plain icon is drawn to its edges and needs no safe zone');
    const apple = await page.evaluate(() => document.querySelector('link[rel="apple-touch-icon"]').href);
    const appleIcon = await pictureAt(apple);
    assert.deepEqual([appleIcon.width, appleIcon.height], [180, 180]);

    // Once the service worker holds the page, a network that takes requests and never answers them
    // still lets the page start, from the cached copy, within seconds.
    await page.evaluate(() => navigator.serviceWorker.ready);
    // Its copy came from what the page had loaded, confirmed by the server as unchanged: a first visit
    // downloads the game once.
    for (const file of ['/toyring.js', '/toyring.wasm', '/toyring.data']) {
      assert.equal(server.sentTimes(file), 1, `${file} was downloaded ${server.sentTimes(file)} times`);
    }
    const port = Number(new URL(server.url).port);
    await server.stop();
    staller = await stallOn(port);
    const started = Date.now();
    await page.reload({ waitUntil: 'domcontentloaded', timeout: 60000 });
    await waitForFirstFrame(page, 60000);
    const seconds = (Date.now() - started) / 1000;
    t.diagnostic(`with the network stalled, the first frame came ${seconds.toFixed(1)} s after the reload`);
    assert.ok(staller.requests() > 0, 'the stalled network was never asked');
    assert.equal((await query(page, 'get elephant TouchControl horizontalSpeed')).horizontalSpeed, 6);
    assert.deepEqual(problems, []);
  } finally {
    await close();
    if (staller) await staller.stop();
    await server.stop().catch(() => {});
  }
});

// Where the browser lets a page vibrate the phone, a refused piece buzzes it: the page's vibration
// call is stood in for before the game loads, and a wrong piece is swiped up.
test('a wrong send buzzes the phone where the browser offers vibration', { timeout: 300000 }, async () => {
  const server = await startServer();
  const { browser, close } = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      window.buzzes = [];
      navigator.vibrate = (pattern) => {
        window.buzzes.push(pattern);
        return true;
      };
    });
    await page.setViewport({ width: 800, height: 450, deviceScaleFactor: 1, hasTouch: true, isMobile: true, isLandscape: true });
    await page.goto(server.url);
    await waitForFirstFrame(page);

    // A wrong piece into the check bar: the ring turns until the bar holds one that is not wanted.
    for (let tries = 0; tries < 20; tries++) {
      const state = await query(page, `get ${board} id turn ellenorzosavAktiv`);
      if (state.ellenorzosavAktiv && state.id !== state.turn) break;
      await swipe(page, { x: 340, y: sceneSpot(page).y }, { x: 60, y: 0 });
      await sleep(300);
    }
    const state = await query(page, `get ${board} id turn ellenorzosavAktiv`);
    assert.ok(state.ellenorzosavAktiv && state.id !== state.turn, JSON.stringify(state));
    assert.deepEqual(await page.evaluate(() => window.buzzes), []);

    const spot = sceneSpot(page);
    await swipe(page, { x: spot.x, y: spot.y + 60 }, { x: 0, y: -160 }, 8);
    await page.waitForFunction(() => window.buzzes.length > 0, { timeout: 20000, polling: 50 });
    const faults = (await query(page, `get ${(await query(page, 'find FaultCount')).path} Label text`)).text;
    assert.equal(faults, '\u00d7 1');
    assert.deepEqual(await page.evaluate(() => window.buzzes), [120]);
  } finally {
    await close();
    await server.stop().catch(() => {});
  }
});
