'use strict';
// The page's numbers (not part of the suite): first frame after load, and frame times at a
// desktop's 1280×720 and a phone's 412×915 at the Low and Middle qualities, in Debian's headless
// chromium on this machine's CPU (SwiftShader). Then physics alone (bench/physics.cpp built for
// node and natively) and the whole game headless, in the browser and in node, against the native
// release build. `scripts/web bench` builds all of it first.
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
  const origin = `http://127.0.0.1:${server.address().port}`;
  const base = `${origin}/index.html`;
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

  // Physics alone: the same benchmark source natively, in node and in the browser. Wall time, the
  // fastest of seven repetitions: wasm has no CPU clock, and a shared machine only slows a
  // repetition down.
  const release = path.join(repo, 'build', 'release');
  const nativePhysics = path.join(release, 'bench', 'bench_physics');
  const wasmPhysics = path.join(page, 'bench_physics.js');
  if (fs.existsSync(nativePhysics) && fs.existsSync(wasmPhysics)) {
    const filter = 'StepFloatingTraffic/(0|24|100)$|StepFloatingSweptTraffic/24|StepTrafficOnTheRoad/24|Raycast/150|SphereSweep/150';
    const flags = [`--benchmark_filter=${filter}`, '--benchmark_repetitions=7', '--benchmark_format=json'];
    // Google Benchmark writes NaN (not JSON) for the spread of a constant counter.
    const fastestTimes = (output) => {
      const fastest = {};
      for (const b of JSON.parse(output.replace(/\bNaN\b/g, 'null')).benchmarks) {
        if (b.run_type === 'iteration') fastest[b.run_name] = Math.min(fastest[b.run_name] ?? Infinity, b.real_time);
      }
      return fastest;
    };
    const quiet = { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] };
    const nativeTimes = fastestTimes(execFileSync(nativePhysics, flags, quiet));
    const nodeTimes = fastestTimes(execFileSync(process.execPath, ['--no-experimental-fetch', wasmPhysics, ...flags], { ...quiet, cwd: page }));
    await Page.navigate({ url: `${origin}/bench_physics.html?${flags.map((f) => `arg=${encodeURIComponent(f)}`).join('&')}` });
    await Page.loadEventFired();
    while (!(await evaluate('window.benchDone === true'))) await new Promise((resolve) => setTimeout(resolve, 200));
    const chromiumTimes = fastestTimes((await evaluate('window.benchOutput')).join('\n'));
    const geometricMean = (values) => Math.exp(values.reduce((sum, v) => sum + Math.log(v), 0) / values.length);
    const nodeRatios = [], chromiumRatios = [];
    for (const [name, nativeTime] of Object.entries(nativeTimes)) {
      nodeRatios.push(nodeTimes[name] / nativeTime);
      chromiumRatios.push(chromiumTimes[name] / nativeTime);
      console.log(`physics ${name}: native ${nativeTime.toFixed(2)} µs, chromium ${chromiumTimes[name].toFixed(2)} µs ` +
        `(${chromiumRatios.at(-1).toFixed(2)}×), node ${nodeTimes[name].toFixed(2)} µs (${nodeRatios.at(-1).toFixed(2)}×)`);
    }
    console.log(`physics alone: chromium ${geometricMean(chromiumRatios).toFixed(2)}×, node ${geometricMean(nodeRatios).toFixed(2)}× ` +
      `native (geometric means of ${nodeRatios.length})`);
  } else {
    console.log(`physics alone: skipped (${nativePhysics} or ${wasmPhysics} is missing; scripts/web bench builds both)`);
  }

  // Headless: the whole game, physics included, in the browser, in node and natively; the
  // fastest of three runs each, as other work on the machine only ever slows a run down.
  await Emulation.clearDeviceMetricsOverride();
  const native = ['release', 'debug'].map((p) => path.join(repo, 'build', p, 'korvan')).find((f) => fs.existsSync(f));
  const run = ['--headless', '--mode', 'one-way', '--seconds', '300', '--autopilot', '--log-level', 'error'];
  const fastest = (times) => Math.min(...times);
  for (const seed of [1, 4, 6]) {
    const chromium = [], node = [], nativeClock = [];
    for (let i = 0; i < 3; ++i) {
      await Page.navigate({ url: `${base}?headless&mode=one-way&seconds=300&autopilot&log-level=error&seed=${seed}` });
      await Page.loadEventFired();
      let line;
      while (!(line = await evaluate('typeof korvan === "object" ? korvan.output.find((l) => l.startsWith("{")) : undefined'))) {
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      chromium.push(JSON.parse(line).wallClock);
      node.push(JSON.parse(execFileSync(process.execPath, ['--no-experimental-fetch', 'index.js', ...run, '--seed', String(seed)], { cwd: page, encoding: 'utf8' })).wallClock);
      if (native) {
        const data = fs.mkdtempSync('/tmp/korvan-bench-');
        nativeClock.push(JSON.parse(execFileSync(native, [...run, '--seed', String(seed), '--data-dir', data], { encoding: 'utf8' })).wallClock);
        fs.rmSync(data, { recursive: true, force: true });
      }
    }
    const n = native ? fastest(nativeClock) : NaN;
    console.log(`headless 300 s, seed ${seed}: chromium ${fastest(chromium).toFixed(2)} s, node ${fastest(node).toFixed(2)} s, native ${n.toFixed(2)} s ` +
      `(${path.basename(path.dirname(native || ''))}): ${(fastest(chromium) / n).toFixed(2)}× and ${(fastest(node) / n).toFixed(2)}×`);
  }
  await client.close();
  await browser.close();
  server.closeAllConnections();
  server.close();
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
