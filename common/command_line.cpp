/*
 * Sorts the words of a command line into options and arguments by a table the program supplies.
 * Arguments are packed to the front of argv, help and version end the reading at once, and what
 * remains is looked up among the options. An unknown option or a missing value ends it with a
 * message.
 */
#include "common/command_line.h"

#include "common/scan_number.h"

#include <cstdio>
#include <cstring>

namespace {

// One version for the whole toolchain, set once as the project's VERSION in
// the top CMakeLists.txt and handed to this file alone.
constexpr const char *version = TOOLCHAIN_VERSION;

// A word at whose start the converters' reading finds a number.
bool reads_as_number(const char *word) {
    double number = 0;
    return scan_number(word, number);
}

// The option `word` names, as `--name` or `--name=value`, or -1; `inline_value`
// receives what follows the '='.
int find_option(const ProgramSpec &spec, const char *word, const char *&inline_value) {
    inline_value = nullptr;
    for (int i = 0; i < spec.option_count; ++i) {
        const OptionSpec &option = spec.options[i];
        std::size_t length = std::strlen(option.name);
        // Only a prefix is compared, so the next character decides: for "--where", "--where=3" can
        // match while "--wherever" goes on to the next option.
        if (std::strncmp(word, option.name, length) != 0) continue;
        if (word[length] == '\0') return i;
        if (word[length] == '=' && option.takes_value) {
            inline_value = word + length + 1;
            return i;
        }
    }
    return -1;
}

CommandOutcome refuse(const ProgramSpec &spec, const char *what, const char *word) {
    std::fprintf(stderr, "%s: %s %s\n", spec.message_prefix, what, word);
    return COMMAND_REFUSED;
}

} // namespace

CommandOutcome read_command_line(const ProgramSpec &spec, int argc, char **argv,
                                 CommandLine &line) {
    line = CommandLine{};
    line.argv = argv;
    line.argc = argc > 0 ? 1 : 0;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        char *word = argv[i];
        if (options_ended || word[0] != '-' || word[1] == '\0' || reads_as_number(word)) {
            // The write position never passes `i`, so no unread word is overwritten: in "prog
            // --opt 5 a", where --opt takes a value, the "a" moves from argv[3] to argv[1].
            argv[line.argc++] = word;
            continue;
        }
        if (std::strcmp(word, "--") == 0) {
            options_ended = true;
        } else if (std::strcmp(word, "-h") == 0 || std::strcmp(word, "--help") == 0) {
            std::printf("usage: %s %s\n%s", spec.name, spec.synopsis, spec.help);
            return COMMAND_DONE;
        } else if (std::strcmp(word, "--version") == 0) {
            std::printf("%s %s\n", spec.name, version);
            return COMMAND_DONE;
        } else {
            const char *value = nullptr;
            int option = find_option(spec, word, value);
            if (option < 0) return refuse(spec, "unknown option", word);
            if (spec.options[option].takes_value && value == nullptr) {
                if (i + 1 == argc) return refuse(spec, "missing value for option", word);
                // The next word is the value whatever it begins with, even "--".
                value = argv[++i];
            }
            // The index runs up to spec.option_count - 1, so that count must not exceed
            // OPTION_LIMIT.
            line.given[option] = true;
            line.value[option] = value;
            if (line.times[option] < OPTION_VALUES_KEPT)
                line.values[option][line.times[option]] = value;
            line.times[option] += 1;
        }
    }
    return COMMAND_RUN;
}

// The flush brings out a failure on bytes still buffered; ferror remembers one from an earlier
// write.
int finish_standard_output() { return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1; }
