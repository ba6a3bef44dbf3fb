#include "driver.h"

#include "columns.h"
#include "command_line.h"
#include "html_out.h"
#include "line_reader.h"
#include "report_file.h"
#include "row_sampler.h"
#include "same_file.h"
#include "scan_number.h"
#include "table_page.h"

namespace {

const char help[] = "Turns a logic simulator's table file into an HTML table of its output\n"
                    "signals, one row per pattern line on the grid start, start + period, ...\n"
                    "(tbl2html-cpu also decodes the processor's IF, ID, EX, state and ncycles\n"
                    "columns, and ends the table at the state HALT).\n"
                    "\n"
                    "arguments:\n"
                    "  tblfile  the table file\n"
                    "  outfile  the HTML table (default: standard output; /dev/stdout to give\n"
                    "           period and start)\n"
                    "  period   the sampling period (default 20), in the table's time unit\n"
                    "  start    the first sampled time (default 30)\n"
                    "options:\n"
                    "  -h, --help  this help\n"
                    "  --version   the version\n"
                    "  --          ends the options\n"
                    "exit status:\n"
                    "  0  the table was written\n"
                    "  1  a file could not be opened or the table could not be written\n";

double scan_argument(const char *text, double fallback) {
    double value = fallback;
    if (text != nullptr) scan_number(text, value);
    return value;
}

} // namespace

int convert_table(std::FILE *table, const char *table_name, std::FILE *out, const char *period_text,
                  const char *start_text) {
    double period = scan_argument(period_text, DEFAULT_PERIOD);
    double start = scan_argument(start_text, DEFAULT_START);
    HtmlOut html;
    html_open(html, out);
    html_text(html, "<HTML>");
    html_text(html, "<TABLE BORDER>\n<TR bgcolor=CCCCFF><TH>time\n");
    LineReader input;
    line_reader_open(input, table);
    Columns columns;
    write_heading(input, html, columns);
    write_rows(input, html, columns, start, period);
    if (input.too_long) {
        std::fprintf(stderr, "file: %s: %s\n", table_name, line_too_long_text(input).c_str());
        return 1;
    }
    html_text(html, "</TABLE>\n</HTML>\n");
    html_flush(html);
    return 0;
}

int tbl2html_main(int argc, char **argv, const char *program_name) {
    const ProgramSpec program{program_name, "tblfile [outfile period start]", help, nullptr, 0,
                              program_name};
    CommandLine line;
    CommandOutcome outcome = read_command_line(program, argc, argv, line);
    if (outcome == COMMAND_DONE) return finish_standard_output();
    if (outcome == COMMAND_REFUSED || line.argc < 2) {
        std::printf("usage: %s tblfile [outfile period start]\n", argc > 0 ? argv[0] : "");
        return 1;
    }
    argc = line.argc; // the arguments now lead argv, the options taken out
    std::FILE *table = std::fopen(argv[1], "r");
    if (table == nullptr) {
        std::printf("file: %s not found\n", argv[1]);
        return 1;
    }
    const char *out_name = argc > 2 ? argv[2] : nullptr; // null: standard output
    if (out_name == nullptr && refuse_standard_output(table, argv[1])) {
        std::fclose(table);
        return 1;
    }
    OutputFile output;
    if ((out_name != nullptr && is_same_file(argv[1], out_name)) ||
        !begin_output(output, out_name)) {
        std::printf("file: %s could not be created\n", out_name);
        std::fclose(table);
        return 1;
    }
    // The page is laid out in blocks of its own (html_out.h), each handed to
    // the system in one write: a stream buffer would only copy them once more.
    std::setvbuf(output.stream, nullptr, _IONBF, 0);
    int status = convert_table(table, argv[1], output.stream, argc > 3 ? argv[3] : nullptr,
                               argc > 4 ? argv[4] : nullptr);
    std::fclose(table);
    if (status != 0)
        abandon_output(output);
    else if (finish_reports(&output, 1) != 0)
        status = 1;
    return status;
}
