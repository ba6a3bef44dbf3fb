/*
 * Writes the check as one HTML page: the verdict, a link to the first difference, a table with a
 * row for each model cycle, and the model's messages if there are any. write_check_report goes
 * through the cycles in order, and write_row builds each row from the model's cells, the
 * hardware's cells and the difference text. The wording comes from the same functions as standard
 * output, so page and terminal agree. Text from files and names passes through escape_html before
 * it reaches the page.
 */
#include "checker/report.h"

#include "common/html_text.h"
#include "simulator/source_lines.h"

namespace {

// This is a printf format that takes the two file names, already escaped. A percent sign added to
// the styles would have to be doubled.
const char PAGE_START[] = "<!DOCTYPE html>\n"
                          "<html lang=\"en\">\n"
                          "<head>\n"
                          "<meta charset=\"utf-8\">\n"
                          "<title>tavrin-check: %s against %s</title>\n"
                          "<style>\n"
                          "table { border-collapse: collapse; }\n"
                          "th, td { border: 1px solid #999; padding: 2px 6px; text-align: center;"
                          " font-family: monospace; }\n"
                          "td.differs { background: #f88; }\n"
                          "tr.memory td { background: #e8e8ff; }\n"
                          "tr.memory td.differs { background: #f88; }\n"
                          ".alternative { color: #666; }\n"
                          "</style>\n"
                          "</head>\n"
                          "<body>\n";

// The two header rows span nine columns: cycle, time, three stages for each side, and the
// difference. write_row must produce the same nine cells in this order.
const char TABLE_HEAD[] = "<table id=\"cycles\">\n"
                          "<thead>\n"
                          "<tr><th rowspan=\"2\">cycle</th><th rowspan=\"2\">time</th>"
                          "<th colspan=\"3\">model</th><th colspan=\"3\">hardware</th>"
                          "<th rowspan=\"2\">difference</th></tr>\n"
                          "<tr><th>IF</th><th>ID</th><th>EX</th>"
                          "<th>IF</th><th>ID</th><th>EX</th></tr>\n"
                          "</thead>\n"
                          "<tbody>\n";

// The diagram's cell form of a stage text: the pc, a line break, the rest;
// an empty stage is an empty cell.
std::string cell_form(const std::string &text) {
    if (text == "empty") return "";
    std::size_t blank = text.find(' ');
    if (blank == std::string::npos) return escape_html(text);
    // Split at the first blank only: "0004 1 2 3" becomes 0004 above 1 2 3.
    return escape_html(text.substr(0, blank)) + "<br>" + escape_html(text.substr(blank + 1));
}

// With a listing, a cell that shows an instruction names its source line
// in its title: ` title="line 14: add r2, r2, r1"`.
std::string line_title(const Listing *listing, unsigned pc) {
    std::string note = source_line_note(listing, pc);
    return note.empty() ? "" : " title=\"" + escape_html(note) + "\"";
}

std::string model_cell(const StageExpectation &e, StageKind kind, const Listing *listing) {
    std::string cell = cell_form(shown_text(e, kind));
    std::string alternative = alternative_text(e, kind);
    if (!alternative.empty())
        cell += "<div class=\"alternative\">or " + cell_form(alternative) + "</div>";
    // Only a word has a pc to look up; empty stages and those behind the halt get no title.
    std::string title = e.shown.kind == EXPECT_WORD ? line_title(listing, e.shown.pc) : "";
    return "<td" + title + ">" + cell + "</td>";
}

std::string hardware_cell(const CycleCheck &c, const HardwareRow *row, StageKind kind,
                          const Listing *listing) {
    // A cycle without a row still gets its cell, so that the difference column stays in place.
    if (row == nullptr) return "<td></td>";
    const StageReading &reading = row->stages[kind];
    // The tag is left open until the return, so that a title can still be added to it.
    std::string cell = c.stage_differs[kind] ? "<td class=\"differs\"" : "<td";
    // An unknown value shows as X, and the title keeps the field as the table had it. The next
    // test needs a known value, so a cell never gets two titles.
    if (!reading.known) cell += " title=\"" + escape_html(reading.text) + "\"";
    if (reading.known && reading.value != 0) cell += line_title(listing, stage_pc(reading.value));
    return cell + ">" + cell_form(reading_text(reading, kind)) + "</td>";
}

std::string cycle_cell(const ModelCycle &m) {
    std::string cell = "<td>" + std::to_string(m.number);
    if (m.memory) cell += "<br>memory";
    if (m.stop) cell += "<br>stop";
    return cell + "</td>";
}

void write_row(std::FILE *out, const CheckContext &check, int i) {
    const ModelCycle &m = check.model->cycles[i];
    const CycleCheck &c = check.result->cycles[i];
    // A negative row index means the table has no row for this cycle; the null pointer carries
    // that on to the time and hardware cells.
    const HardwareRow *row = c.row >= 0 ? &check.hardware->rows[c.row] : nullptr;
    std::string tr = "<tr id=\"cycle-" + std::to_string(m.number) + "\"";
    // The row can be in both classes, and the blank before the second is added only when "memory"
    // comes first.
    std::string classes = std::string(m.memory ? "memory" : "") +
                          (c.differs ? (m.memory ? " differs" : "differs") : "");
    if (!classes.empty()) tr += " class=\"" + classes + "\"";
    tr += ">" + cycle_cell(m) + "<td>" + (row != nullptr ? escape_html(row->time) : "") + "</td>";
    for (int k = 0; k < STAGE_COUNT; ++k)
        tr += model_cell(m.stages[k], static_cast<StageKind>(k), check.listing);
    for (int k = 0; k < STAGE_COUNT; ++k)
        tr += hardware_cell(c, row, static_cast<StageKind>(k), check.listing);
    tr += "<td>" + (c.differs ? escape_html(difference_text(check, i)) : "") + "</td></tr>\n";
    std::fputs(tr.c_str(), out);
}

} // namespace

void write_check_report(std::FILE *out, const CheckContext &check, const ReportContext &report) {
    std::string hex = escape_html(report.hex_name), table = escape_html(report.table_name);
    std::fprintf(out, PAGE_START, hex.c_str(), table.c_str());
    std::fprintf(out, "<h1>%s against %s</h1>\n", hex.c_str(), table.c_str());
    std::fprintf(out, "<p>The pipeline model %s forwarding, aligned %s.</p>\n",
                 report.forwarding ? "with" : "without",
                 check.mode == ALIGN_CYCLES ? "by the cycle count (ncycles)" : "in order");
    // The same sentence as the first line of standard output, notes included.
    std::fprintf(out, "<p id=\"summary\">%s</p>\n", escape_html(verdict_line(check)).c_str());
    const CheckResult &result = *check.result;
    // The link uses the cycle's number, not its index, because write_row builds the row's id from
    // the number; the two must keep the same form for the jump to work.
    if (result.first >= 0)
        std::fprintf(
            out, "<p><a id=\"first\" href=\"#cycle-%d\">The first difference: cycle %d</a></p>\n",
            check.model->cycles[result.first].number, check.model->cycles[result.first].number);
    std::fputs(TABLE_HEAD, out);
    for (int i = 0; i < check.model->count; ++i)
        write_row(out, check, i);
    std::fputs("</tbody>\n</table>\n", out);
    if (!report.model_messages.empty())
        std::fprintf(out, "<h2>The model's messages</h2>\n<pre id=\"messages\">%s</pre>\n",
                     escape_html(report.model_messages).c_str());
    std::fputs("</body>\n</html>\n", out);
}
