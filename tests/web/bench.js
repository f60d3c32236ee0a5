'use strict';
// The page's numbers (not part of the suite): first frame after load, and frame times at a
// desktop's 1280×720 and a phone's 412×915 at the Low and Middle qualities, in Debian's headless
// chromium on this machine's CPU (SwiftShader). Then the game's speed in the browser and in node
// against the native binary, headless.
//
//   node tests/web/bench.js [build/web] [seconds per case]
const path = require('node:path');
const fs = require('node:fs');
const { execFileSync } = require('node:child_process');
const CDP = require('chrome-remote-interface');
const { launch } = require('./chromium');
const { createServer } = require('./serve');

const repo = path.resolve(__dirname, '../..');
const page = path.resolve(process.argv[2] || path.join(repo, 'build/web'));
const seconds = Number(process.argv[3] || 10);

// Times each animation frame's callback and the interval between frames.
const timing = `(() => {
  const raf = window.requestAnimationFrame.bind(window);
  window.__frames = [];
  window.requestAnimationFrame = (cb) => raf((t) => {
    const start = performance.now();
    cb(t);
    window.__frames.push([t, performance.now() - start]);
  });
})();`;

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};

async function main() {
  const server = createServer({ '/': page });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = launch();
  const client = await CDP({ port: await browser.port });
  const { Page, Runtime, Emulation } = client;
  await Page.enable();
  await Runtime.enable();
  await Page.addScriptToEvaluateOnNewDocument({ source: timing });
  const evaluate = async (expression) => (await Runtime.evaluate({ expression, awaitPromise: true, returnByValue: true })).result.value;
  const open = async (query) => {
    await Page.navigate({ url: `${base}?${query}` });
    await Page.loadEventFired();
    for (;;) {
      const frame = await evaluate('typeof korvan === "object" ? korvan.firstFrame() : undefined');
      if (frame !== undefined && frame !== null) return frame;
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  };

  const firsts = [];
  await Emulation.setDeviceMetricsOverride({ width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
  for (let i = 0; i < 5; ++i) firsts.push(await open('mode=one-way&seed=1&quality=low'));
  console.log(`first frame after load: median ${quantile(firsts, 0.5).toFixed(0)} ms (${firsts.map((f) => f.toFixed(0)).join(', ')})`);

  const sizes = [
    { name: '1280x720', width: 1280, height: 720, deviceScaleFactor: 1, mobile: false },
    { name: '412x915 (ratio 2.625)', width: 412, height: 915, deviceScaleFactor: 2.625, mobile: true },
  ];
  for (const size of sizes) {
    await Emulation.setDeviceMetricsOverride(size);
    for (const quality of ['low', 'middle']) {
      await open(`mode=one-way&seed=1&quality=${quality}&autopilot`);
      await new Promise((resolve) => setTimeout(resolve, 3000));  // past loading and the first shaders
      await evaluate('window.__frames.length = 0');
      await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
      const frames = await evaluate('window.__frames');
      const canvas = await evaluate('[Module.canvas.width, Module.canvas.height]');
      const intervals = frames.slice(1).map((f, i) => f[0] - frames[i][0]);
      const work = frames.map((f) => f[1]);
      console.log(`${size.name} ${quality}: canvas ${canvas.join('x')}, frame interval median ${quantile(intervals, 0.5).toFixed(1)} ms, ` +
        `p99 ${quantile(intervals, 0.99).toFixed(1)} ms; frame work median ${quantile(work, 0.5).toFixed(1)} ms, p99 ${quantile(work, 0.99).toFixed(1)} ms ` +
        `(${frames.length} frames)`);
    }
  }

  // Headless: the whole game, physics included, in the browser, in node and natively.
  await Emulation.clearDeviceMetricsOverride();
  const native = ['release', 'debug'].map((p) => path.join(repo, 'build', p, 'korvan')).find((f) => fs.existsSync(f));
  const run = ['--headless', '--mode', 'one-way', '--seconds', '300', '--autopilot', '--log-level', 'error'];
  for (const seed of [1, 4, 6]) {
    await Page.navigate({ url: `${base}?headless&mode=one-way&seconds=300&autopilot&log-level=error&seed=${seed}` });
    await Page.loadEventFired();
    let line;
    while (!(line = await evaluate('typeof korvan === "object" ? korvan.output.find((l) => l.startsWith("{")) : undefined'))) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const chromium = JSON.parse(line).wallClock;
    const node = JSON.parse(execFileSync(process.execPath, ['--no-experimental-fetch', 'index.js', ...run, '--seed', String(seed)], { cwd: page, encoding: 'utf8' })).wallClock;
    let nativeClock = NaN;
    if (native) {
      const data = fs.mkdtempSync('/tmp/korvan-bench-');
      nativeClock = JSON.parse(execFileSync(native, [...run, '--seed', String(seed), '--data-dir', data], { encoding: 'utf8' })).wallClock;
      fs.rmSync(data, { recursive: true, force: true });
    }
    console.log(`headless 300 s, seed ${seed}: chromium ${chromium.toFixed(2)} s, node ${node.toFixed(2)} s, native ${nativeClock.toFixed(2)} s ` +
      `(${path.basename(path.dirname(native || ''))}): ${(chromium / nativeClock).toFixed(2)}× and ${(node / nativeClock).toFixed(2)}×`);
  }
  await client.close();
  await browser.close();
  server.close();
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
