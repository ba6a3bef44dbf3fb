#include "assembler/driver.h"

#include "assembler/assemble.h"
#include "assembler/machine_code_file.h"
#include "assembler/messages.h"
#include "assembler/where.h"
#include "common/command_line.h"
#include "common/output_file.h"
#include "common/same_file.h"

#include <cstring>
#include <unistd.h>

namespace {

const char help[] = "Assembles a source for the 16-bit teaching processor into machine code,\n"
                    "one four-digit hexadecimal word a line.\n"
                    "\n"
                    "arguments:\n"
                    "  assembly-code-file  the source, read twice\n"
                    "  machine-code-file   created, or replaced when it is empty or holds machine\n"
                    "                      code; a file holding anything else is left untouched\n"
                    "options:\n"
                    "  --where             under each error, the file, line and source line, a\n"
                    "                      marker under the word and a hint; given by default\n"
                    "                      when standard error is a terminal\n"
                    "  --listing FILE      write a listing to FILE (- for standard output): each\n"
                    "                      source line beside its address and words, then the\n"
                    "                      labels\n"
                    "  -h, --help          this help\n"
                    "  --version           the version\n"
                    "  --                  ends the options\n"
                    "exit status:\n"
                    "  0  assembled\n"
                    "  1  an error, said on standard error\n";

constexpr int OPTION_WHERE = 0, OPTION_LISTING = 1;
constexpr OptionSpec options[] = {{"--where", false}, {"--listing", true}};
constexpr int OPTION_COUNT = sizeof options / sizeof options[0];

// A failure of the command line or the files: its message, and status 1.
int report(ErrorKind kind, const char *name) {
    AssemblyError error;
    fail(error, kind, name);
    std::fprintf(stderr, "%s\n", error_message(error).c_str());
    return 1;
}

bool readable_and_seekable(std::FILE *file) {
    std::getc(file);
    return !std::ferror(file) && std::fseek(file, 0, SEEK_SET) == 0;
}

// The machine-code file, begun (output_file.h); false, with the message
// written, when it cannot be written, is the source itself, or holds text.
bool open_output(const char *source_name, const char *output_name, bool where, OutputFile &output) {
    TextFound text;
    bool same = is_same_file(source_name, output_name);
    bool replaceable = same || may_replace(output_name, text);
    if (!same && replaceable && begin_output(output, output_name)) return true;
    if (!output.refusal.empty()) {
        report(ERROR_NO_TEMPORARY, output.refusal.c_str());
        return false;
    }
    report(ERROR_OPEN, output_name);
    if (replaceable || !where) return false;
    std::string name = output_name;
    std::string said;
    if (text.line == 0) {
        append_hint(said, name + " cannot be read, so it is not replaced");
    } else {
        append_source_line(said, output_name, text.line, text.text.c_str(), -1, 0);
        append_hint(said, name + " holds text, not machine code, and is left as it is (are the "
                                 "arguments swapped? the source comes first)");
    }
    std::fputs(said.c_str(), stderr);
    return false;
}

// Whether the listing's name is the source's or the machine-code file's: by
// name, or as the same file under another name.
bool names_an_input(const char *name, const char *source_name, const char *output_name) {
    return std::strcmp(name, source_name) == 0 || std::strcmp(name, output_name) == 0 ||
           is_same_file(name, source_name) || is_same_file(name, output_name);
}

// The run's messages; the status, with the listing's writes checked. The
// machine code and the listing went to their files as the run made them.
int write_run(const AssemblyResult &run, std::FILE *listing, const char *listing_name) {
    std::string said = assembler_messages(run);
    std::fwrite(said.data(), 1, said.size(), stderr);
    if (listing == nullptr) return run.assembled ? 0 : 1;
    bool listed = std::fflush(listing) == 0 && !std::ferror(listing);
    if (!listed && run.assembled) return report(ERROR_WRITE, listing_name);
    return run.assembled ? 0 : 1;
}

} // namespace

int assembler_main(int argc, char **argv, const char *program_name) {
    const ProgramSpec program{
        program_name, "[--where] [--listing FILE] <assembly-code-file> <machine-code-file>",
        help,         options,
        OPTION_COUNT, "error"};
    CommandLine line;
    CommandOutcome outcome = read_command_line(program, argc, argv, line);
    if (outcome == COMMAND_DONE) return finish_standard_output();
    if (outcome == COMMAND_REFUSED || line.argc != 3)
        return report(ERROR_USAGE, line.argc > 0 ? line.argv[0] : "assembler");
    const char *source_name = line.argv[1];
    const char *output_name = line.argv[2];
    // Before any message: one on a stream that is the source would land in it.
    StreamsOnInputs streams = streams_on_inputs(&source_name, 1);
    if (streams.error_on_input) return 1;
    if (streams.output_input != nullptr) return report(ERROR_STDOUT_IS_INPUT, source_name);
    std::FILE *source = std::fopen(source_name, "r");
    // Pass two reads the source again, so it must be a file that can be rewound;
    // and a name that opens but cannot be read (a folder) is found out here,
    // before the machine-code file is touched.
    if (source != nullptr && !readable_and_seekable(source)) {
        std::fclose(source);
        source = nullptr;
    }
    if (source == nullptr) return report(ERROR_OPEN, source_name);
    // Where errors are said: always for a person at a terminal; for a script
    // that reads standard error only when it asks, so it gets the one line.
    bool where = line.given[OPTION_WHERE] || isatty(STDERR_FILENO) == 1;
    // The listing: a file, or standard output for "-", which the assembler
    // leaves free otherwise.
    const char *listing_name = line.value[OPTION_LISTING];
    bool listing_to_stdout = listing_name != nullptr && std::strcmp(listing_name, "-") == 0;
    if (listing_to_stdout) listing_name = "standard output";
    if (listing_name != nullptr && !listing_to_stdout &&
        names_an_input(listing_name, source_name, output_name)) {
        std::fclose(source);
        return report(ERROR_OPEN, listing_name);
    }
    // The machine code and the listing are put in place together
    // (output_file.h). The listing first: one that cannot be written leaves
    // the machine-code file as it was.
    constexpr int CODE = 0, LISTING = 1, OUTPUTS = 2;
    OutputFile outputs[OUTPUTS];
    if (listing_name != nullptr &&
        !begin_output(outputs[LISTING], listing_to_stdout ? nullptr : listing_name)) {
        std::fclose(source);
        if (!outputs[LISTING].refusal.empty())
            return report(ERROR_NO_TEMPORARY, outputs[LISTING].refusal.c_str());
        return report(ERROR_OPEN, listing_name);
    }
    if (!open_output(source_name, output_name, where, outputs[CODE])) {
        std::fclose(source);
        abandon_output(outputs[LISTING]);
        return 1;
    }
    AssemblyResult run = assemble({source, source_name, where, listing_name != nullptr,
                                   outputs[CODE].stream, output_name, outputs[LISTING].stream});
    std::fclose(source);
    int status = write_run(run, outputs[LISTING].stream, listing_name);
    // After an error in the source, the words before it take the file's place,
    // as they always have; after a failed write, the old files stay.
    bool code_closed = close_output(outputs[CODE]);
    bool listing_closed = close_output(outputs[LISTING]);
    if (!code_closed && status == 0) status = report(ERROR_WRITE, output_name);
    if (!listing_closed && status == 0) status = report(ERROR_WRITE, listing_name);
    if (!place_outputs(outputs, OUTPUTS) && status == 0)
        status = report(ERROR_WRITE, outputs[CODE].failed ? output_name : listing_name);
    return status;
}
