/*
 * Runs the simulator and the checker on texts held in memory, so the tests need no files of their
 * own. run_model fills the shared simulation, and check_text compares a table with its pipeline,
 * so run_model has to come first. Both hand out references or pointers to shared objects, which
 * the next call of the same function fills anew.
 */
#include "tests/unit/checker/check_table.h"

#include "common/line_reader.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Some hundred KiB each, kept for the test's whole run.
Simulation &sim = *new Simulation;
CheckRun &run = *new CheckRun;

} // namespace

const PipelineRun &run_model(const std::vector<Word> &words, bool forwarding) {
    std::string text;
    char word[16];
    for (Word w : words) {
        std::snprintf(word, sizeof word, "%04x\n", static_cast<unsigned>(w));
        text += word;
    }
    // The stream reads straight from text, which must stay unchanged until fclose.
    std::FILE *file = fmemopen(&text[0], text.size(), "r");
    LineReader reader;
    line_reader_open(reader, file);
    simulate_program(reader, forwarding, sim);
    std::fclose(file);
    return sim.pipeline;
}

Checked check_text(const std::string &table, const std::string &align) {
    std::string bytes = table;
    // fmemopen may refuse a size of 0, so an empty table is read from an empty temporary file
    // instead.
    std::FILE *file = bytes.empty() ? std::tmpfile() : fmemopen(&bytes[0], bytes.size(), "r");
    LineReader reader;
    line_reader_open(reader, file);
    CheckRequest request{!align.empty(), align == "order" ? ALIGN_ORDER : ALIGN_CYCLES, 30, 20};
    Columns columns;
    Checked checked{check_table(reader, sim.pipeline, request, columns, run), "", "", &run};
    std::fclose(file);
    // Without a readable table there is no comparison to print, so the verdict texts stay empty.
    if (checked.trouble != TABLE_READ) return checked;
    char *out = nullptr;
    std::size_t size = 0;
    std::FILE *stream = open_memstream(&out, &size);
    write_verdict(stream, run.context);
    // open_memstream sets out and size for good at fclose, so they are read after it; the buffer
    // then belongs to the caller, who frees it.
    std::fclose(stream);
    std::string text(out, size);
    std::free(out);
    std::size_t end = text.find('\n');
    checked.verdict = text.substr(0, end);
    checked.further = text.substr(end + 1);
    return checked;
}
