// What the browser test and the start benchmark share: the page's server, headless Chromium (Debian's,
// driven through puppeteer-core) and the page's read-only view of the game.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const pageFolder = join(root, 'build', 'web');

// Serves `folder` on a free port of 127.0.0.1; resolves once the server answers. `sent()` is how many
// bytes of files it has sent so far (as compressed, headers left out), to whoever asked; `sentTimes(path)`
// how often it has sent the file at `path` ("/toyring.wasm") whole, answers that it was unchanged left out.
export function startServer(folder = pageFolder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [join(root, 'scripts', 'web-serve'), folder, '0'], {
      env: { ...process.env, TOYRING_SERVE_QUIET: '1', TOYRING_SERVE_COUNT: '1' },
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let sent = 0;
    const times = new Map();
    let pending = '';
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`the page's server stopped (${code})`)));
    server.stdout.on('data', (chunk) => {
      pending += chunk.toString();
      const lines = pending.split('\n');
      pending = lines.pop();
      for (const line of lines) {
        const counted = /^sent (\d+) (\S+)/.exec(line);
        if (counted) {
          sent += Number(counted[1]);
          times.set(counted[2], (times.get(counted[2]) || 0) + 1);
        }
        const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(line);
        if (found) {
          server.removeAllListeners('exit');
          const stopped = new Promise((done) => server.once('exit', done));
          resolve({
            url: found[0],
            sent: () => sent,
            sentTimes: (path) => times.get(path) || 0,
            stop: () => {
              server.kill();
              return stopped;
            },
          });
        }
      }
    });
  });
}

// Headless Chromium with a profile of its own (its storage starts empty and is removed afterwards),
// drawing WebGL 2 on the CPU.
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'toyring-browser-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens `url` in a phone-shaped page with touch, and waits for the game's first frame.
export async function openPage(browser, url, { width = 800, height = 450, scale = 2 } = {}) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: true, isMobile: true, isLandscape: true });
  await page.goto(url);
  await waitForFirstFrame(page);
  return { page, problems };
}

export async function waitForFirstFrame(page, timeout = 90000) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.firstFrameAt, { timeout, polling: 50 });
}

// The console's `get`, `find` or `prefs` answer, as JSON.
export async function query(page, line) {
  const reply = await page.evaluate((l) => Module.ccall('toyring_query', 'string', ['string'], [l]), line);
  const answer = JSON.parse(reply);
  if (answer.error) throw new Error(`${line}: ${answer.error}`);
  return answer;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
