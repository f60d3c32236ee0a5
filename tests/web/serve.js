'use strict';
// A static file server for the page: `node serve.js DIR [PORT] [HOST]`, or required by the test.
// It serves only files under its folders, with the types a browser needs (wasm streams only as
// application/wasm).
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8', '.png': 'image/png',
  '.json': 'application/json',
};

// roots: URL prefix ('/' or '/scripts/') to folder.
function createServer(roots) {
  const prefixes = Object.keys(roots).sort((a, b) => b.length - a.length);
  return http.createServer((req, res) => {
    const fail = (code) => { res.writeHead(code, { 'Content-Type': 'text/plain' }); res.end(String(code)); };
    if (req.method !== 'GET' && req.method !== 'HEAD') return fail(405);
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch (e) {
      return fail(400);
    }
    if (pathname.includes('\0')) return fail(400);
    if (pathname.endsWith('/')) pathname += 'index.html';
    const prefix = prefixes.find((p) => pathname.startsWith(p));
    if (!prefix) return fail(404);
    const root = path.resolve(roots[prefix]);
    const file = path.resolve(root, '.' + path.posix.normalize('/' + pathname.slice(prefix.length)));
    if (file !== root && !file.startsWith(root + path.sep)) return fail(403);
    fs.stat(file, (err, stat) => {
      if (err || !stat.isFile()) return fail(404);
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-cache',
      });
      if (req.method === 'HEAD') return res.end();
      fs.createReadStream(file).pipe(res);
    });
  });
}

if (require.main === module) {
  const dir = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] || 8080);
  const host = process.argv[4] || '127.0.0.1';
  if (!fs.existsSync(path.join(dir, 'index.html'))) {
    console.error(`serve: ${dir}/index.html is missing: run scripts/web first`);
    process.exit(1);
  }
  createServer({ '/': dir }).listen(port, host, () => console.log(`serve: ${dir} on http://${host}:${port}/`));
}

module.exports = { createServer };
