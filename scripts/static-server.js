// A static file server for the page: serves one folder over HTTP, for
// `scripts/web.sh serve` and the page's browser test. Only GET and HEAD;
// names outside the folder are refused. A client that accepts gzip gets
// the body compressed (each file compressed once, while it is unchanged).
//
// usage: node scripts/static-server.js FOLDER [PORT [HOST]]   (8000, 127.0.0.1)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.wasm': 'application/wasm',
};

// Starts serving `folder`; resolves to the server once it listens.
function serve(folder, port, host) {
    const root = path.resolve(folder);
    const compressed = new Map(); // file -> { mtime, body }
    const server = http.createServer((request, response) => {
        let name;
        try {
            name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
        } catch (error) {
            response.writeHead(400).end();
            return;
        }
        let file = path.join(root, name);
        if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
        const inside = file === root || file.startsWith(root + path.sep);
        if ((request.method !== 'GET' && request.method !== 'HEAD') || !inside) {
            response.writeHead(403).end();
            return;
        }
        fs.stat(file, (error, stat) => {
            let contents;
            try {
                if (error || !stat.isFile()) throw error;
                contents = fs.readFileSync(file);
            } catch (trouble) {
                response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
                return;
            }
            const type = TYPES[path.extname(file)] || 'application/octet-stream';
            const headers = { 'Content-Type': type, Vary: 'Accept-Encoding' };
            const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '') && type !== 'image/png';
            if (gzip) {
                let kept = compressed.get(file);
                if (!kept || kept.mtime !== stat.mtimeMs) {
                    kept = { mtime: stat.mtimeMs, body: zlib.gzipSync(contents, { level: 9 }) };
                    compressed.set(file, kept);
                }
                contents = kept.body;
                headers['Content-Encoding'] = 'gzip';
            }
            headers['Content-Length'] = contents.length;
            response.writeHead(200, headers);
            response.end(request.method === 'HEAD' ? undefined : contents);
        });
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, host, () => resolve(server));
    });
}

if (require.main === module) {
    const [folder, port = '8000', host = '127.0.0.1'] = process.argv.slice(2);
    serve(folder, Number(port), host).then(
        server => console.log(`serving ${folder} on http://${host}:${server.address().port}/`),
        error => {
            console.error(`cannot serve on ${host}:${port}: ${error.message}`);
            process.exit(1);
        });
}

module.exports = { serve };
