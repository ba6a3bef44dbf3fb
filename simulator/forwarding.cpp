#include "forwarding.h"

#include "text_layout.h"

namespace {

constexpr std::size_t LINE_SIZE = 64;

struct Forwarded {
    const char *operand; // qa or qb
    Word value;
};

// The cycle's forwardings, qa first; returns how many.
int forwardings_of(const CycleRecord &cycle, Forwarded said[2]) {
    const Operands &o = cycle.operands;
    int n = 0;
    if (o.forwarded_a) said[n++] = Forwarded{"qa", o.a};
    if (o.forwarded_b) said[n++] = Forwarded{"qb", o.b};
    return n;
}

// "%s forwarded: %04x\n", what the log line and the diagram's row both say.
char *put_forwarding(char *p, const Forwarded &f) {
    p = put_text(put_string(p, f.operand), " forwarded: ");
    return put_text(put_hex(p, static_cast<unsigned>(f.value), 4), "\n");
}

void forward(const Pipeline &p, int source, Word &value, bool &forwarded) {
    if (source == 0 || source != p.ex_wb.rd) return;
    value = p.ex_wb.result;
    forwarded = true;
}

} // namespace

void forward_operands(const Pipeline &p, Operands &operands) {
    forward(p, operands.rs1, operands.a, operands.forwarded_a);
    forward(p, operands.rs2, operands.b, operands.forwarded_b);
}

void write_forwarding_log(std::FILE *out, const CycleRecord &cycle) {
    Forwarded said[2];
    for (int k = 0, n = forwardings_of(cycle, said); k < n; ++k) {
        // The row this cycle writes carries the cycle's number: "(cycle %d) ".
        char line[LINE_SIZE];
        char *end = put_text(put_decimal(put_text(line, "(cycle "), cycle.number), ") ");
        write_text(out, line, put_forwarding(end, said[k]));
    }
}

void write_forwarding_rows(std::FILE *out, const CycleRecord &cycle) {
    Forwarded said[2];
    for (int k = 0, n = forwardings_of(cycle, said); k < n; ++k) {
        // "<tr align=center><td><br><td bgcolor=FFFF00 colspan=5>%s forwarded: %04x\n"
        char row[LINE_SIZE * 2];
        char *end = put_text(row, "<tr align=center><td><br><td bgcolor=FFFF00 colspan=5>");
        write_text(out, row, put_forwarding(end, said[k]));
    }
}
