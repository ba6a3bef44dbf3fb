#include "forwarding.h"

#include "machine.h"

namespace {

Word forward(const Pipeline &p, std::FILE *out, const char *operand, int source, Word value) {
    if (source == 0 || source != p.ex_wb.rd) return value;
    value = p.ex_wb.result;
    // The row this cycle is about to write carries the number cycle + 1.
    std::fprintf(message_stream, "(cycle %d) %s forwarded: %04x\n", p.cycle + 1, operand,
                 static_cast<unsigned>(value));
    std::fprintf(out, "<tr align=center><td><br><td bgcolor=FFFF00 colspan=5>%s forwarded: %04x\n",
                 operand, static_cast<unsigned>(value));
    return value;
}

} // namespace

void forward_operands(const Pipeline &p, std::FILE *out, Word &a, Word &b) {
    a = forward(p, out, "qa", p.id_ex.rs1, a);
    b = forward(p, out, "qb", p.id_ex.rs2, b);
}
