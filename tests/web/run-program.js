// Runs one program of the Node build as a shell runs the native one: called
// by its name (the usage messages print argv[0]) with the arguments given.
//
// Emscripten's view of Node's file system differs from a process's in two
// ways that the programs would show, and both are set right before main
// runs: it takes the three standard streams for terminals, and it reads and
// writes every file it opens by name at a position of its own, which a pipe
// or a socket (/dev/stdin, /dev/stdout in a pipeline) does not have: those
// are read and written in turn, and seeking on them fails, as it does in a
// process.
//
// usage: node run-program.js SCRIPT NAME [ARGUMENT...]
'use strict';
const fs = require('fs');
const tty = require('tty');
const ESPIPE = 70; // Emscripten's number for "illegal seek"
const [script, name, ...args] = process.argv.slice(2);
const program = {
    thisProgram: name,
    arguments: args,
    onRuntimeInitialized() {
        const FS = program.FS;
        for (const fd of [0, 1, 2]) FS.streams[fd].tty = tty.isatty(fd);
        const open = FS.open;
        FS.open = (...openArgs) => {
            const stream = open(...openArgs);
            const status = fs.fstatSync(stream.nfd);
            if (status.isFIFO() || status.isSocket() || tty.isatty(stream.nfd)) {
                stream.seekable = false;
                stream.unseekable = true;
            }
            return stream;
        };
        const llseek = FS.llseek;
        FS.llseek = (stream, ...seekArgs) => {
            if (stream.unseekable) throw new FS.ErrnoError(ESPIPE);
            return llseek(stream, ...seekArgs);
        };
    },
};
require(script)(program);
