// The command-line conventions every program of the toolchain follows.
//
//   -h, --help     the usage block on standard output, status 0
//   --version      the program's name and the toolchain's version, status 0
//   --             ends the options: every later word is an argument
//
// Options may stand anywhere before `--`; one that takes a value is given as
// `--opt VALUE` or `--opt=VALUE`. A word that begins with '-' but is neither
// an option nor a number (read as the converters read period and start, so
// -1e300, -5ns, -inf and -1.html stay arguments) is refused as an unknown
// option; a lone '-' is an argument. Every other word is an argument, kept in
// its order, so a command line without options means what it always meant.
#ifndef COMMON_COMMAND_LINE_H
#define COMMON_COMMAND_LINE_H

constexpr int OPTION_LIMIT = 16; // options of one program, besides help and version
// Values kept of an option given more than once, for a program whose option repeats.
constexpr int OPTION_VALUES_KEPT = 4;

struct OptionSpec {
    const char *name; // with its dashes: "--where"
    bool takes_value;
};

// --help writes "usage: NAME SYNOPSIS", then `help`.
struct ProgramSpec {
    const char *name;     // as --help, --version and the unknown-option message give it
    const char *synopsis; // the arguments, as the usage line shows them
    const char *help;     // what it does, the arguments, options and exit statuses
    const OptionSpec *options;
    int option_count;
    const char *message_prefix; // begins the unknown-option message: the name, or "error"
};

struct CommandLine {
    int argc = 0; // argv[0], then the arguments, as main() had them
    char **argv = nullptr;
    const char *value[OPTION_LIMIT] = {}; // of each option, in spec order; null when not given
    bool given[OPTION_LIMIT] = {};
    // How often each option was given, and its first OPTION_VALUES_KEPT values
    // in order (`value` is the last): for a program whose option may repeat.
    int times[OPTION_LIMIT] = {};
    const char *values[OPTION_LIMIT][OPTION_VALUES_KEPT] = {};
};

enum CommandOutcome {
    COMMAND_RUN,     // go on with `line`
    COMMAND_DONE,    // help or version was written: end with status 0 (1 if it could not be)
    COMMAND_REFUSED, // the message was written: write the usage and end with the trouble status
};

// Reads `argv` (whose array it reorders in place: the arguments move to the
// front) into `line`. Help and version are written on standard output, the
// message of a refused word on standard error.
CommandOutcome read_command_line(const ProgramSpec &spec, int argc, char **argv, CommandLine &line);

// The status to end with after COMMAND_DONE: 0, or 1 when standard output
// could not be written.
int finish_standard_output();

#endif
