// A small static server of one folder on 127.0.0.1, for the browser page (./web.sh) and its
// test. It serves plain files of that folder only, never above it.
//   node scripts/serve.mjs FOLDER [PORT]     (PORT 0 picks a free one)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

// Resolves with the listening server once it listens on 127.0.0.1:port.
export function serve(root, port = 0) {
  const top = path.resolve(root);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname).replace(/^\/+/, '');
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    const file = path.resolve(top, name || 'belvu.html');
    let ok = file.startsWith(top + path.sep);
    try { ok = ok && fs.statSync(file).isFile(); } catch (e) { ok = false; }
    if (!ok || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-cache' });
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node serve.mjs FOLDER [PORT]');
    process.exit(64);
  }
  serve(root, Number(port || 0)).then((server) => {
    console.log(`Belvu is served at http://127.0.0.1:${server.address().port}/belvu.html ` +
                '(Ctrl+C stops the server)');
  }, (e) => {
    console.error(`cannot serve ${root}: ${e.message}`);
    process.exit(1);
  });
}
