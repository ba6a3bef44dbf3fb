/*
 * Takes a conversion from the command line to the finished page. tbl2html_main settles the
 * options, opens the inputs and only then the output, and passes the streams to convert_table,
 * which sends the heading and then the rows from one LineReader to one HtmlOut. A value change
 * dump goes through the same heading and row code once open_dump_as_table has been called on the
 * reader. The status that comes back decides whether the output is finished or abandoned.
 */
#include "converter/driver.h"

#include "common/command_line.h"
#include "common/line_reader.h"
#include "common/report_file.h"
#include "common/same_file.h"
#include "common/scan_number.h"
#include "converter/columns.h"
#include "converter/html_out.h"
#include "converter/row_sampler.h"
#include "converter/stage_decoding.h"
#include "converter/table_page.h"
#include "converter/vcd_table.h"

#include <memory>

namespace {

// The help of both builds; tbl2html-cpu's names --listing too.
#define HELP_START                                                                                 \
    "Turns a logic simulator's table file into an HTML table of its output\n"                      \
    "signals, one row per pattern line on the grid start, start + period, ...\n"                   \
    "(tbl2html-cpu also decodes the processor's IF, ID, EX, state and ncycles\n"                   \
    "columns, and ends the table at the state HALT). A value change dump is\n"                     \
    "read as the table it gives, sampled at start, start + period, ...\n"                          \
    "\n"                                                                                           \
    "arguments:\n"                                                                                 \
    "  tblfile  the table file, or a value change dump (.vcd)\n"                                   \
    "  outfile  the HTML table (default: standard output; /dev/stdout to give\n"                   \
    "           period and start)\n"                                                               \
    "  period   the sampling period (default 20), in the table's time unit\n"                      \
    "  start    the first sampled time (default 30)\n"                                             \
    "options:\n"
#define HELP_END                                                                                   \
    VCD_OPTIONS_HELP                                                                               \
    "  -h, --help  this help\n"                                                                    \
    "  --version   the version\n"                                                                  \
    "  --          ends the options\n"                                                             \
    "exit status:\n"                                                                               \
    "  0  the table was written\n"                                                                 \
    "  1  a file could not be opened or the table could not be written\n"
const char help[] = HELP_START HELP_END;
const char help_cpu[] = HELP_START
    "  --listing FILE\n"
    "              the assembler's listing of the program the table ran: each\n"
    "              decoded stage cell names the source line of its pc in a tooltip\n" HELP_END;
#undef HELP_START
#undef HELP_END

// tbl2html-cpu's --listing first: the other build takes the two after it.
const OptionSpec cpu_options[] = {{"--listing", true}, {"--signal", true}, {"--states", true}};
// Positions in cpu_options, where --listing is 0. tbl2html_main adds its offset first to them,
// since the other build's list starts one entry later.
constexpr int SIGNAL_OPTION = 1, STATES_OPTION = 2;

// Missing text and text without a number both give the fallback, because scan_number then leaves
// value as it was. Text after a number is ignored: "25ns" gives 25.
double scan_argument(const char *text, double fallback) {
    double value = fallback;
    if (text != nullptr) scan_number(text, value);
    return value;
}

} // namespace

int convert_table(std::FILE *table, const char *table_name, std::FILE *out, const char *period_text,
                  const char *start_text, const Listing *listing, const VcdOptions *dump_options) {
    double period = scan_argument(period_text, DEFAULT_PERIOD);
    double start = scan_argument(start_text, DEFAULT_START);
    VcdOptions options = dump_options ? *dump_options : default_vcd_options(start, period);
    // The sampling arguments win over the grid in dump_options: tbl2html_main fills that one from
    // DEFAULT_START and DEFAULT_PERIOD, before the arguments are scanned.
    options.start = start;
    options.period = period;
    HtmlOut html;
    html_open(html, out);
    html_text(html, "<HTML>");
    html_text(html, "<TABLE BORDER>\n<TR bgcolor=CCCCFF><TH>time\n");
    LineReader input;
    line_reader_open(input, table);
    std::unique_ptr<VcdTable> dump(new VcdTable);
    // Has to come before write_heading takes the first line from input. The dump object must
    // outlast the rows, as its fault is looked at after them.
    bool is_dump = open_dump_as_table(input, *dump, options);
    Columns columns;
    write_heading(input, html, columns);
    // Needs the columns that write_heading has just filled in, and goes on reading where the
    // heading stopped.
    write_rows(input, html, columns, start, period, listing);
    if (is_dump) finish_dump_as_table(input, *dump);
    if (input.error != 0) {
        // Said where a table that cannot be opened is.
        std::printf("file: %s %s\n", table_name, read_error_text(input).c_str());
        // Both failure returns leave the page without its closing tags and the streams open;
        // closing or abandoning them is the caller's part.
        return 1;
    }
    // The fault counts only for a dump. When a line is too long as well, the line is what the
    // message names.
    if (input.too_long || (is_dump && !dump->fault.empty())) {
        std::fprintf(stderr, "file: %s: %s\n", table_name,
                     input.too_long ? line_too_long_text(input).c_str() : dump->fault.c_str());
        return 1;
    }
    html_text(html, "</TABLE>\n</HTML>\n");
    // The 0 returned after this says nothing about whether the bytes reached the output;
    // tbl2html_main learns that from finish_reports.
    html_flush(html);
    return 0;
}

int tbl2html_main(int argc, char **argv, const char *program_name) {
    // One driver serves both programs: the synopsis, the help, the option list and the use of a
    // listing all follow from this answer.
    bool cpu = decodes_stages();
    const ProgramSpec program{program_name,
                              cpu ? "[--listing FILE] tblfile [outfile period start]"
                                  : "tblfile [outfile period start]",
                              cpu ? help_cpu : help,
                              cpu ? cpu_options : cpu_options + 1,
                              cpu ? 3 : 2,
                              program_name};
    CommandLine line;
    CommandOutcome outcome = read_command_line(program, argc, argv, line);
    if (outcome == COMMAND_DONE) return finish_standard_output();
    // The count includes the program name, so 2 is the least that leaves a table file in argv[1].
    if (outcome == COMMAND_REFUSED || line.argc < 2) {
        // argc can be 0, and argv[0] is then null, which %s must not be given.
        std::printf("usage: %s tblfile [outfile period start]\n", argc > 0 ? argv[0] : "");
        return 1;
    }
    argc = line.argc; // the arguments now lead argv, the options taken out
    const char *listing_name = cpu ? line.value[0] : nullptr;
    // Before any message: one on a stream that is an input would land in it.
    const char *const inputs[] = {argv[1], listing_name};
    if (refuse_streams_on_inputs(inputs, 2)) return 1;
    // With cpu, --signal is entry 0 + 1 = 1 and --states entry 2. Otherwise the list began at
    // cpu_options + 1, so they are entries -1 + 1 = 0 and 1.
    int first = cpu ? 0 : -1; // where --signal and --states stand in `line`
    VcdOptions dump_options = default_vcd_options(DEFAULT_START, DEFAULT_PERIOD);
    std::string wrong =
        read_vcd_options(line.values[first + SIGNAL_OPTION], line.times[first + SIGNAL_OPTION],
                         line.value[first + STATES_OPTION], dump_options);
    // An empty string means the options were accepted. The check stands before the first fopen, so
    // a refused option leaves nothing to close and no output begun.
    if (!wrong.empty()) {
        std::fprintf(stderr, "%s: %s\n", program_name, wrong.c_str());
        return 1;
    }
    std::FILE *table = std::fopen(argv[1], "r");
    if (table == nullptr) {
        std::printf("file: %s not found\n", argv[1]);
        return 1;
    }
    // The listing is read before the page is created: one that cannot be
    // read leaves no page behind.
    Listing listing;
    if (listing_name != nullptr) {
        std::string problem = read_listing_file(listing_name, listing);
        if (!problem.empty()) {
            std::fprintf(stderr, "%s: %s: %s\n", program_name, listing_name, problem.c_str());
            // From here until convert_table has returned, each early return has to close the table
            // itself.
            std::fclose(table);
            return 1;
        }
    }
    const char *out_name = argc > 2 ? argv[2] : nullptr; // null: standard output
    // The output is compared with both inputs, the listing only when one was given, since
    // is_same_file needs two names.
    bool replaces_input =
        out_name != nullptr && (is_same_file(argv[1], out_name) ||
                                (listing_name != nullptr && is_same_file(listing_name, out_name)));
    OutputFile output;
    // The order matters: when the output is also an input, the || skips begin_output and the file
    // is not touched.
    if (replaces_input || !begin_output(output, out_name)) {
        if (!output.refusal.empty())
            std::printf("file: %s\n", output.refusal.c_str());
        else
            std::printf("file: %s could not be created\n", out_name);
        std::fclose(table);
        return 1;
    }
    // The page is laid out in blocks of its own (html_out.h), each handed to
    // the system in one write: a stream buffer would only copy them once more.
    std::setvbuf(output.stream, nullptr, _IONBF, 0);
    // The period and start are found by position after outfile, so giving them requires an outfile
    // too. A null listing means the option was not given, which convert_table can tell from a
    // listing that was read.
    int status = convert_table(table, argv[1], output.stream, argc > 3 ? argv[3] : nullptr,
                               argc > 4 ? argv[4] : nullptr, listing_name ? &listing : nullptr,
                               &dump_options);
    std::fclose(table);
    // An output is either abandoned or finished, not both. After a failed conversion convert_table
    // has already written its message, so finish_reports is not called and adds no second one.
    if (status != 0)
        abandon_output(output);
    else if (finish_reports(&output, 1) != 0)
        status = 1;
    return status;
}
