// The native programs run as the tests of the WebAssembly build compare them:
// with a command line, on files, the results as bytes.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

// The native program `name` of the folder `native`, run in a new folder
// holding `files` ({ name: bytes }) with its standard output and error going
// to files (Node's pipes to a child are sockets, on which /dev/stdout cannot
// be opened). Returns { status, stdout, stderr, files }.
function nativeRun(native, name, args, files) {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'native-'));
    const folder = path.join(scratch, 'run');
    fs.mkdirSync(folder);
    try {
        for (const [file, contents] of Object.entries(files))
            fs.writeFileSync(path.join(folder, file), contents);
        const streams = ['stdout', 'stderr'].map(stream => path.join(scratch, stream));
        const [stdout, stderr] = streams.map(file => fs.openSync(file, 'w'));
        const run = childProcess.spawnSync(path.join(native, name), args, {
            argv0: name,
            cwd: folder,
            stdio: ['ignore', stdout, stderr],
        });
        fs.closeSync(stdout);
        fs.closeSync(stderr);
        const written = {};
        for (const file of fs.readdirSync(folder)) written[file] = fs.readFileSync(path.join(folder, file));
        const [out, err] = streams.map(file => fs.readFileSync(file));
        return { status: run.status, stdout: out, stderr: err, files: written };
    } finally {
        fs.rmSync(scratch, { recursive: true, force: true });
    }
}

module.exports = { nativeRun };
