'use strict';
// Debian's chromium, headless, with the DevTools protocol on a port of its own choosing. Nothing
// here downloads a browser.
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const binary = process.env.KORVAN_CHROMIUM || '/usr/bin/chromium';

function launch({ width = 1280, height = 720 } = {}) {
  if (!fs.existsSync(binary)) throw new Error(`${binary} is missing: run scripts/web-setup`);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'korvan-chromium-'));
  const args = [
    '--headless', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    `--window-size=${width},${height}`, '--no-first-run', '--no-default-browser-check',
    // WebGL 2 on the CPU: SwiftShader through ANGLE, as on a machine without a GPU.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no user namespace sandbox
  args.push('about:blank');
  // A group of its own, so that closing reaches its helper processes too.
  const child = spawn(binary, args, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  let log = '';
  const port = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`chromium did not start:\n${log}`)), 30000);
    child.stderr.on('data', (chunk) => {
      log += chunk;
      const found = /DevTools listening on ws:\/\/[^:]+:(\d+)\//.exec(log);
      if (found) {
        clearTimeout(timer);
        resolve(Number(found[1]));
      }
    });
    child.on('exit', (code) => reject(new Error(`chromium exited with ${code}:\n${log}`)));
  });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  const close = async () => {
    signalGroup(child.pid, 'SIGTERM');
    await exited;
    // Helpers outlive the browser by a moment and may still write into the profile.
    if (!(await groupGone(child.pid, 5000))) signalGroup(child.pid, 'SIGKILL');
    await groupGone(child.pid, 2000);
    try {
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    } catch (e) {
      // A temporary profile left behind is untidy, not a failed test.
      console.error(`chromium: could not remove ${profile}: ${e.message}`);
    }
  };
  return { port, close, child };
}

function signalGroup(pid, signal) {
  try {
    process.kill(-pid, signal);
  } catch (e) {
    if (e.code !== 'ESRCH') throw e;
  }
}

async function groupGone(pid, ms) {
  for (const end = Date.now() + ms; Date.now() < end; await new Promise((r) => setTimeout(r, 50))) {
    try {
      process.kill(-pid, 0);
    } catch (e) {
      if (e.code === 'ESRCH') return true;
      throw e;
    }
  }
  return false;
}

module.exports = { launch };
