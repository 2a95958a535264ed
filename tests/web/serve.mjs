// A plain static server for the browser's page, on localhost only. It sends
// a file's precompressed copy beside it (NAME.br, NAME.gz, as make web
// writes them) to a browser that takes that encoding, as nginx's
// gzip_static and brotli_static or caddy's precompressed do.
//   node serve.mjs SITE-DIR [PORT]   (port 0, the default for tests, picks a free one)
// As a module: serve(dir, port) resolves to the server; its address is
// server.address().port.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The precompressed copies, the smaller first.
const ENCODINGS = [{ name: 'br', suffix: '.br' }, { name: 'gzip', suffix: '.gz' }];

// Whether an Accept-Encoding header takes the encoding (not with q=0).
function accepts(header, name) {
  return (header || '').split(',').some((part) => {
    const [coding, ...params] = part.trim().split(';').map((p) => p.trim());
    const q = params.find((p) => p.startsWith('q='));
    return (coding === name || coding === '*') && !(q && Number(q.slice(2)) === 0);
  });
}

export function serve(dir, port = 0) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    if (!fs.statSync(file, { throwIfNoEntry: false })?.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const encoding = ENCODINGS.find((e) => accepts(req.headers['accept-encoding'], e.name) && fs.existsSync(file + e.suffix));
    fs.readFile(encoding ? file + encoding.suffix : file, (error, data) => {
      if (error) {
        res.writeHead(500, { 'Content-Type': 'text/plain' }).end('cannot read\n');
        return;
      }
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': data.length,
        'Cache-Control': 'no-cache',
        // What is sent depends on the request's Accept-Encoding.
        Vary: 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding.name;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const dir = process.argv[2];
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error('serve: no page in ' + (dir || '(no folder given)') + '; make web builds it');
    process.exit(2);
  }
  const server = await serve(dir, Number(process.argv[3] || 8000)).catch((e) => {
    console.error('serve: ' + e.message);
    process.exit(2);
  });
  console.log(`Vorky is at http://127.0.0.1:${server.address().port}/  (Ctrl+C stops the server)`);
}
