#include "driver.h"

#include "check_run.h"
#include "options.h"
#include "report.h"
#include "run_messages.h"
#include "same_file.h"
#include "simulation.h"
#include "source_lines.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char PROGRAM[] = "tavrin-check";

int trouble(const char *name, const std::string &problem) {
    std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, name, problem.c_str());
    return CHECK_TROUBLE;
}

std::FILE *open_input(const char *name) {
    std::FILE *file = std::fopen(name, "r");
    if (file == nullptr) trouble(name, std::strerror(errno));
    return file;
}

// A read that failed part way (a folder, a device error) ends like the end
// of the file; the stream remembers it.
int finish_input(std::FILE *file, const char *name) {
    bool failed = std::ferror(file) != 0;
    int saved = errno;
    std::fclose(file);
    return failed ? trouble(name, std::string("cannot be read: ") + std::strerror(saved)) : 0;
}

std::string missing_columns(const Columns &columns) {
    std::string missing;
    const ColumnIndex cols[STAGE_COUNT] = {columns.if_col, columns.id_col, columns.ex_col};
    const char *const names[STAGE_COUNT] = {"IF", "ID", "EX"};
    int count = 0;
    for (int k = 0; k < STAGE_COUNT; ++k) {
        if (cols[k] >= 0) continue;
        missing += std::string(count++ > 0 ? ", " : "") + names[k];
    }
    return (count > 1 ? "no columns " : "no column ") + missing;
}

// What write_messages would put on standard error, for the report.
std::string model_messages(const char *hex_name, const Simulation &sim) {
    std::string text;
    std::FILE *file = std::tmpfile();
    if (file == nullptr) return text;
    write_messages(file, hex_name, sim);
    std::rewind(file);
    char block[4096];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;)
        text.append(block, n);
    std::fclose(file);
    return text;
}

// Writes the page on `out` and closes it; true when all of it got there.
bool write_and_close(std::FILE *out, const CheckContext &check, const ReportContext &report) {
    write_check_report(out, check, report);
    bool failed = std::fflush(out) != 0 || std::ferror(out) != 0;
    return !(std::fclose(out) != 0 || failed);
}

// A page named as a device or a pipe (/dev/stdout, a fifo) is written
// straight into it: there is no file to put in its place.
bool names_a_regular_file_or_nothing(const char *name) {
    struct stat status;
    return stat(name, &status) != 0 || S_ISREG(status.st_mode);
}

// A new file beside `name` (NAME.PID.N), open for writing, or -1. It gets
// the mode of every other output, 0666 less the umask, which the system
// applies: the umask is not read here, since reading it means setting it, and
// a C library without processes of its own (WebAssembly) only pretends one.
int create_beside(const char *name, std::string &temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary =
            std::string(name) + "." + std::to_string(getpid()) + "." + std::to_string(attempt);
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The page goes to a new file beside the final one and takes the final
// name only when whole: a failed check never leaves half a page behind.
int write_report_file(const CheckOptions &options, const CheckContext &check,
                      const ReportContext &report) {
    const char *name = options.report;
    if (is_same_file(options.hex_name, name) || is_same_file(options.table_name, name) ||
        (options.listing != nullptr && is_same_file(options.listing, name)))
        return trouble(name, "is an input file");
    if (!names_a_regular_file_or_nothing(name)) {
        std::FILE *out = std::fopen(name, "w");
        if (out != nullptr && write_and_close(out, check, report)) return 0;
        return trouble(name, std::string("cannot be written: ") + std::strerror(errno));
    }
    std::string temporary;
    int fd = create_beside(name, temporary);
    if (fd < 0) return trouble(name, std::string("cannot be written: ") + std::strerror(errno));
    std::FILE *out = fdopen(fd, "w");
    if (out == nullptr) {
        close(fd);
        std::remove(temporary.c_str());
        return trouble(name, "cannot be written");
    }
    bool failed = !write_and_close(out, check, report);
    if (!failed) failed = std::rename(temporary.c_str(), name) != 0;
    if (!failed) return 0;
    int saved = errno;
    std::remove(temporary.c_str());
    return trouble(name, std::string("cannot be written: ") + std::strerror(saved));
}

int check(const CheckOptions &options) {
    // The records of a whole run and of the check, some hundred KiB each:
    // kept off the stack, one a run.
    std::unique_ptr<Simulation> simulated(new Simulation);
    std::unique_ptr<CheckRun> checked(new CheckRun);
    Simulation &sim = *simulated;
    CheckRun &run = *checked;
    std::FILE *hex = open_input(options.hex_name);
    if (hex == nullptr) return CHECK_TROUBLE;
    LineReader hex_reader;
    line_reader_open(hex_reader, hex);
    simulate_program(hex_reader, options.forwarding, sim);
    if (finish_input(hex, options.hex_name) != 0) return CHECK_TROUBLE;
    Listing listing;
    if (options.listing != nullptr) {
        std::string problem =
            read_source_lines(options.listing, sim.loaded, options.hex_name, listing);
        if (!problem.empty()) return trouble(options.listing, problem);
    }

    std::FILE *table = open_input(options.table_name);
    if (table == nullptr) return CHECK_TROUBLE;
    LineReader input;
    line_reader_open(input, table);
    Columns columns;
    CheckRequest request{options.align_given, options.align, options.start, options.period};
    TableTrouble read = check_table(input, sim.pipeline, request, columns, run);
    if (finish_input(table, options.table_name) != 0) return CHECK_TROUBLE;
    if (read != TABLE_READ) {
        return trouble(options.table_name, read == TABLE_WITHOUT_STAGES
                                               ? missing_columns(columns)
                                               : "no column ncycles to align by cycles");
    }
    CheckContext &context = run.context;
    if (options.listing != nullptr) context.listing = &listing;
    if (options.report != nullptr) {
        ReportContext report{options.hex_name, options.table_name, options.forwarding,
                             model_messages(options.hex_name, sim)};
        if (write_report_file(options, context, report) != 0) return CHECK_TROUBLE;
    }
    write_verdict(stdout, context);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        return trouble("standard output", "cannot be written");
    return run.result.first < 0 ? CHECK_SAME : CHECK_DIFFERS;
}

} // namespace

int check_main(int argc, char **argv) {
    CheckOptions options;
    int status = read_check_options(argc, argv, options);
    if (status >= 0) return status;
    return check(options);
}
