// Serves a built page folder on loopback: for a person (tools/web) and for the browser test,
// which starts and stops one itself. Only files inside the folder are served, GET and HEAD only.
// As a program: node tools/page_server.mjs FOLDER [PORT]
import {createReadStream} from 'node:fs';
import {stat} from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};

// Resolves with {server, url} once listening on 127.0.0.1:`port` (0 picks a free one).
export function servePage(folder, port = 0) {
  const root = path.resolve(folder);
  const server = http.createServer(async (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/'))
      name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(404).end();
      return;
    }
    try {
      const info = await stat(file);
      if (!info.isFile())
        throw new Error('not a file');
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': info.size,
        // The page and its worker are looked at again on every visit; the game's files carry
        // their version in their names.
        'Cache-Control': /\.[0-9a-f]{12}\./.test(path.basename(file)) ? 'max-age=31536000, immutable'
                                                                       : 'no-cache',
      });
      if (request.method === 'HEAD')
        response.end();
      else
        createReadStream(file).pipe(response);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({server, url: `http://127.0.0.1:${server.address().port}/`});
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node tools/page_server.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const {url} = await servePage(folder, Number(port || 0));
  console.log(`Starbore is served at ${url} (Ctrl+C stops it)`);
}
