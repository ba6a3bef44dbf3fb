// Runs one program of the Node build as a shell runs the native one: called
// by its name (the usage messages print argv[0]) with the arguments given.
// Node's file system of Emscripten takes the three standard streams for
// terminals; they are set to what they really are before main runs.
//
// usage: node run-program.js SCRIPT NAME [ARGUMENT...]
'use strict';
const tty = require('tty');
const [script, name, ...args] = process.argv.slice(2);
const program = {
    thisProgram: name,
    arguments: args,
    onRuntimeInitialized() {
        for (const fd of [0, 1, 2]) program.FS.streams[fd].tty = tty.isatty(fd);
    },
};
require(script)(program);
