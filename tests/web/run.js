'use strict';
// The browser build in Debian's headless chromium, driven through the DevTools protocol:
// a scripted run, its screenshot, the records across a reload, and touch on a phone-sized page.
// Then the same build under node, headless, against the desktop binary.
//
//   node tests/web/run.js [build/web]      (scripts/web test builds first)
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const CDP = require('chrome-remote-interface');
const { launch } = require('./chromium');
const { createServer } = require('./serve');
const { pictureCheck, fileBase64 } = require('./picture');

const repo = path.resolve(__dirname, '../..');
const page = path.resolve(process.argv[2] || path.join(repo, 'build/web'));
const scripts = path.join(__dirname, 'scripts');
const artefacts = path.join(repo, 'build/web-test');
const seed = 7;

let server, base, browser, client;

before(async () => {
  assert.ok(fs.existsSync(path.join(page, 'index.html')), `${page}/index.html is missing: run scripts/web first`);
  fs.mkdirSync(artefacts, { recursive: true });
  server = createServer({ '/': page, '/scripts/': scripts });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = launch();
  client = await CDP({ port: await browser.port });
  await client.Page.enable();
  await client.Runtime.enable();
  await desktopSize();
  client.Runtime.exceptionThrown((e) => {
    const details = e.exceptionDetails;
    console.error('page exception:', (details.exception && details.exception.description) || details.text);
  });
});

// The server is closed whatever else fails: an open one keeps node, and CI, waiting for ever.
after(async () => {
  try {
    if (client) await client.close();
  } finally {
    try {
      if (browser) await browser.close();
    } finally {
      if (server) {
        server.closeAllConnections();
        server.close();
      }
    }
  }
});

// A desktop browser's 1280×720 page at one pixel per CSS pixel.
function desktopSize() {
  return client.Emulation.setDeviceMetricsOverride({ width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
}

async function evaluate(expression) {
  const { result, exceptionDetails } = await client.Runtime.evaluate({ expression, awaitPromise: true, returnByValue: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text}`);
  return result.value;
}

// Opens the page and waits for its first frame; returns ms from navigation to it.
async function open(query) {
  await client.Page.navigate({ url: `${base}index.html?${query}` });
  await client.Page.loadEventFired();
  const deadline = Date.now() + 30000;
  for (;;) {
    const frame = await evaluate('typeof korvan === "object" ? korvan.firstFrame() : undefined');
    if (frame !== undefined && frame !== null) return frame;
    if (Date.now() > deadline) throw new Error(`no first frame: ${JSON.stringify(await evaluate('typeof korvan === "object" ? korvan.errors : []'))}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Runs console lines in the page and gives back the JSON lines they printed.
async function consoleLines(text) {
  const before = await evaluate('korvan.output.length');
  assert.ok(await evaluate(`korvan.console(${JSON.stringify(text)})`), 'the page takes console lines');
  const code = await evaluate('korvan.idle()');
  const errors = await evaluate('korvan.errors.filter((l) => l.startsWith("{"))');
  assert.equal(code, 0, `console error: ${errors.join('\n')}`);
  const lines = await evaluate(`korvan.output.slice(${before})`);
  return lines.filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
}

async function pageScreenshot(name) {
  const { data } = await client.Page.captureScreenshot({ format: 'png' });
  fs.writeFileSync(path.join(artefacts, name), Buffer.from(data, 'base64'));
  return data;
}

test('a scripted one-way run ends, pays its score and shows sky and road', { timeout: 300000 }, async () => {
  const firstFrame = await open(`script=scripts/one-way.txt&seed=${seed}&mode=one-way&quality=low`);
  assert.ok(firstFrame < 10000, `first frame after ${firstFrame} ms`);
  assert.equal(await evaluate('korvan.idle()'), 0, (await evaluate('korvan.errors')).join('\n'));
  const states = (await evaluate('korvan.output')).filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
  assert.equal(states.length, 2);
  const [start, end] = states;
  assert.equal(start.scene, 'Game');
  assert.equal(start.data.quality, 0);
  assert.equal(end.gameOver.visible, true, JSON.stringify(end.gameOver));
  const score = end.data.highScore.find((h) => h.type === 0).score;
  assert.ok(score > 0, 'the run scored');
  assert.equal(end.gameOver.score, String(score));
  assert.equal(end.data.currency, start.data.currency + score, 'the score is paid out');

  // The game's own screenshot, mid-run, from the page's file system.
  const driving = await evaluate(`(${fileBase64})('/driving.png')`);
  fs.writeFileSync(path.join(artefacts, 'driving.png'), Buffer.from(driving, 'base64'));
  const picture = await evaluate(`(${pictureCheck})(${JSON.stringify(driving)})`);
  assert.equal(picture.width, 1280);
  assert.equal(picture.height, 720);
  assert.ok(picture.distinct > 200, `a picture, not a flat colour (${picture.distinct} distinct samples)`);
  assert.ok(picture.skyLike > 0.6, `sky above (${picture.skyLike})`);
  assert.ok(picture.roadLike > 0.6, `asphalt below (${picture.roadLike})`);
  // The page as the browser shows it: the canvas fills it.
  const shown = await evaluate(`(${pictureCheck})(${JSON.stringify(await pageScreenshot('game-over.png'))})`);
  assert.ok(shown.distinct > 200, 'the page shows the game');
  module.exports.lastRun = end;
});

test('the records survive a reload', { timeout: 60000 }, async () => {
  const last = module.exports.lastRun;
  assert.ok(last, 'needs the scripted run');
  await evaluate('korvan.saved()');
  await open('console');
  const [state] = await consoleLines('frames 1\nstate');
  assert.deepEqual(state.data.highScore, last.data.highScore);
  assert.equal(state.data.currency, last.data.currency);
  assert.equal(state.data.quality, 0, 'the quality chosen by the link was kept');
  const files = await evaluate('FS.readdir("/data").filter((f) => f !== "." && f !== "..").sort()');
  assert.ok(files.includes('GameData'), files.join(', '));
  assert.ok(!files.some((f) => f.endsWith('.tmp')), `no temporary left: ${files.join(', ')}`);
});

test('on a phone-sized page, touch drives the stick and nitro, and the canvas follows turns', { timeout: 120000 }, async () => {
  const { Emulation, Input } = client;
  await Emulation.setDeviceMetricsOverride({ width: 412, height: 915, deviceScaleFactor: 2.625, mobile: true });
  await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });
  try {
    await open(`console&mode=one-way&seed=${seed}`);
    const [stickInfo, nitroInfo] = await consoleLines('ads duration 0\nwait Startup\nseconds 4\nget JoystickView\nget NitroButton');
    const canvas = await evaluate('({ w: Module.canvas.width, h: Module.canvas.height, cw: Module.canvas.clientWidth, ch: Module.canvas.clientHeight, touch: getComputedStyle(Module.canvas).touchAction, button: !document.getElementById("fullscreen").hidden })');
    // The device's 2.625 pixels per CSS pixel are capped at 2.
    assert.deepEqual([canvas.cw, canvas.ch, canvas.w, canvas.h], [412, 915, 824, 1830]);
    assert.equal(canvas.touch, 'none');
    assert.equal(canvas.button, true, 'the fullscreen button shows');
    const audioBefore = await evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');

    // Canvas pixels to the page's CSS pixels.
    const css = (rect) => ({ x: (rect.x + rect.width / 2) / 2, y: (rect.y + rect.height / 2) / 2, r: rect.width / 4 });
    const stick = css(stickInfo.behaviours.find((b) => b.rect).rect);
    const nitro = css(nitroInfo.behaviours.find((b) => b.rect).rect);
    const thumb = { x: stick.x, y: stick.y, id: 1 };
    await Input.dispatchTouchEvent({ type: 'touchStart', touchPoints: [thumb] });
    thumb.x += stick.r * 0.8;
    await Input.dispatchTouchEvent({ type: 'touchMove', touchPoints: [thumb] });
    await Input.dispatchTouchEvent({ type: 'touchStart', touchPoints: [thumb, { x: nitro.x, y: nitro.y, id: 2 }] });
    const [held, heldState] = await consoleLines('frames 5\nget JoystickView\nstate');
    const deflection = held.behaviours.find((b) => b.type === 'OnScreenJoystick');
    assert.ok(deflection.x > 0.5 && Math.abs(deflection.y) < 0.2, `stick pushed right: ${JSON.stringify(deflection)}`);
    assert.equal(heldState.hud.nitro, true, 'nitro held');
    await pageScreenshot('phone-touch.png');

    await Input.dispatchTouchEvent({ type: 'touchEnd', touchPoints: [] });
    const [released, releasedState] = await consoleLines('frames 2\nget JoystickView\nstate');
    const rest = released.behaviours.find((b) => b.type === 'OnScreenJoystick');
    assert.deepEqual([rest.x, rest.y], [0, 0], 'the stick centres when the thumb lifts');
    assert.equal(releasedState.hud.nitro, false);
    assert.equal(await evaluate('Module.SDL2.audioContext.state'), 'running', `sound resumed after the first touch (was ${audioBefore})`);

    // Turned to landscape: the canvas and the HUD follow.
    await Emulation.setDeviceMetricsOverride({ width: 915, height: 412, deviceScaleFactor: 2.625, mobile: true });
    const [turned] = await consoleLines('frames 2\nget NitroButton');
    const size = await evaluate('[Module.canvas.width, Module.canvas.height]');
    assert.deepEqual(size, [1830, 824]);
    const rect = turned.behaviours.find((b) => b.rect).rect;
    assert.ok(rect.x + rect.width <= 1830 && rect.x > 915 && rect.y + rect.height <= 824, `nitro on screen: ${JSON.stringify(rect)}`);
    await pageScreenshot('phone-landscape.png');
  } finally {
    await Emulation.setTouchEmulationEnabled({ enabled: false });
    await desktopSize();
  }
});

test('a console error in the page stops the rest of its lines and names the line, as on the desktop', { timeout: 60000 }, async () => {
  await open('console');
  const errorsBefore = await evaluate('korvan.errors.length');
  const outputBefore = await evaluate('korvan.output.length');
  assert.ok(await evaluate('korvan.console("frames 2\\nstate\\n# a comment\\nfly\\nstate")'));
  assert.equal(await evaluate('korvan.idle()'), 2);
  const errors = (await evaluate(`korvan.errors.slice(${errorsBefore})`)).filter((l) => l.startsWith('{'));
  assert.deepEqual(errors.map((l) => JSON.parse(l)), [{ error: "unknown command 'fly'", line: 4 }]);
  const printed = (await evaluate(`korvan.output.slice(${outputBefore})`)).filter((l) => l.startsWith('{'));
  assert.equal(printed.length, 1, 'the state after the error never ran');
  // Lines fed later count on; a wait that runs out is the console's own error.
  assert.ok(await evaluate('korvan.console("wait NoSuchPanel 0.1")'));
  assert.equal(await evaluate('korvan.idle()'), 2);
  const last = JSON.parse((await evaluate('korvan.errors')).filter((l) => l.startsWith('{')).pop());
  assert.deepEqual(last, { error: "'NoSuchPanel' did not become active within 0.1 s", line: 6 });
});

// The desktop binary beside the page, if one is built.
function desktopBinary() {
  for (const preset of ['debug', 'release']) {
    const file = path.join(repo, 'build', preset, 'korvan');
    if (fs.existsSync(file)) return file;
  }
  return null;
}

function runNode(args, input) {
  return execFileSync(process.execPath, ['--no-experimental-fetch', 'index.js', ...args], { cwd: page, input, encoding: 'utf8', stdio: ['pipe', 'pipe', 'pipe'] });
}

test('headless, the wasm build plays the desktop\'s runs and scripts to the same numbers', { timeout: 300000 }, async (t) => {
  const desktop = desktopBinary();
  if (!desktop) return t.skip('no desktop build to compare with');
  const data = fs.mkdtempSync(path.join(require('os').tmpdir(), 'korvan-web-'));
  try {
    // The state hash stays in: the simulation's sines and arc tangents are the game's own, so the
    // browser's C library gives the same bits as the desktop's.
    const strip = (line) => { const j = JSON.parse(line); delete j.wallClock; return j; };
    // In the browser itself: the page's summary line, from no records, as the desktop's fresh
    // data directory (the earlier tests left theirs in the page's IndexedDB).
    await client.Storage.clearDataForOrigin({ origin: base.replace(/\/$/, ''), storageTypes: 'indexeddb' });
    await client.Page.navigate({ url: `${base}index.html?headless&mode=one-way&seconds=60&seed=3&autopilot&log-level=error` });
    await client.Page.loadEventFired();
    let line;
    for (const deadline = Date.now() + 60000; !line && Date.now() < deadline;) {
      line = await evaluate('typeof korvan === "object" ? korvan.output.find((l) => l.startsWith("{")) : undefined');
      if (!line) await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.ok(line, 'the page printed its summary');
    const run = ['--headless', '--mode', 'one-way', '--seconds', '60', '--seed', '3', '--autopilot', '--log-level', 'error'];
    assert.deepEqual(strip(line), strip(execFileSync(desktop, [...run, '--data-dir', path.join(data, 'page')], { encoding: 'utf8' })));
    for (const mode of ['one-way', 'two-way', 'time-attack', 'bomb-attack', 'duel']) {
      const args = ['--headless', '--mode', mode, '--seconds', '60', '--seed', '3', '--autopilot', '--log-level', 'error'];
      const web = runNode(args).trim();
      const native = execFileSync(desktop, [...args, '--data-dir', path.join(data, mode)], { encoding: 'utf8' }).trim();
      assert.deepEqual(strip(web), strip(native), mode);
    }
    // The console scripts, headless (a screenshot needs a picture: left out).
    const cases = [
      { file: 'one-way.txt', args: ['--mode', 'one-way', '--seed', String(seed)] },
      { file: 'menu.txt', args: ['--date', '2026-12-24', '--seed', '2'] },
    ];
    for (const c of cases) {
      const script = fs.readFileSync(path.join(scripts, c.file), 'utf8').replace(/^screenshot .*$/m, '');
      const args = ['--headless', ...c.args, '--log-level', 'error', '--script', '-'];
      const web = runNode(args, script);
      const native = execFileSync(desktop, [...args, '--data-dir', path.join(data, c.file)], { input: script, encoding: 'utf8' });
      assert.ok(web.length > 0, c.file);
      assert.equal(web, native, c.file);
    }
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
});
