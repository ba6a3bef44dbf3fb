// Runs one program of the toolchain as a shell would: its main with a command
// line, in a fresh instance of its module (the programs keep their tables in
// module-level storage, set up once per process), on a file system in memory
// holding the given files. The page runs every program through here, and so
// does the test that compares these runs with the native programs.
'use strict';

// The folder the programs run in: the names on a command line are relative.
const RUN_FOLDER = '/run';

// Runs `name` (the program's module factory is `factory`) with `args`, in a
// folder holding `files` ({ name: Uint8Array or string }). Standard input is
// empty, as from /dev/null. Resolves to { status, stdout, stderr, files },
// the streams as bytes and `files` every file the folder then holds.
async function runProgram(factory, name, args, files) {
    const stdout = [];
    const stderr = [];
    const program = await factory({
        thisProgram: name,
        stdin: () => null,
        stdout: byte => stdout.push(byte & 0xff),
        stderr: byte => stderr.push(byte & 0xff),
        // An exit ends the run, not the page (nor Node, under the test).
        quit: (status, exit) => {
            throw exit;
        },
    });
    const fs = program.FS;
    fs.mkdir(RUN_FOLDER);
    fs.chdir(RUN_FOLDER);
    for (const [file, contents] of Object.entries(files)) fs.writeFile(file, contents);
    const status = program.callMain(args);
    const written = {};
    for (const file of fs.readdir('.')) {
        if (fs.isFile(fs.stat(file).mode)) written[file] = fs.readFile(file);
    }
    return {
        status,
        stdout: Uint8Array.from(stdout),
        stderr: Uint8Array.from(stderr),
        files: written,
    };
}

if (typeof module === 'object') module.exports = { runProgram };
