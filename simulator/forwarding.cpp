#include "forwarding.h"

#include "machine.h"
#include "text_layout.h"

namespace {

Word forward(const Pipeline &p, std::FILE *out, const char *operand, int source, Word value) {
    if (source == 0 || source != p.ex_wb.rd) return value;
    value = p.ex_wb.result;
    // The row this cycle is about to write carries the number cycle + 1.
    // "(cycle %d) %s forwarded: %04x\n"
    char said[64];
    char *end = put_text(put_decimal(put_text(said, "(cycle "), p.cycle + 1), ") ");
    const char *what = end;
    end = put_text(put_string(end, operand), " forwarded: ");
    end = put_text(put_hex(end, static_cast<unsigned>(value), 4), "\n");
    write_text(message_stream, said, end);
    // The diagram's row tells the same without the cycle:
    // "<tr align=center><td><br><td bgcolor=FFFF00 colspan=5>%s forwarded: %04x\n".
    std::fputs("<tr align=center><td><br><td bgcolor=FFFF00 colspan=5>", out);
    write_text(out, what, end);
    return value;
}

} // namespace

void forward_operands(const Pipeline &p, std::FILE *out, Word &a, Word &b) {
    a = forward(p, out, "qa", p.id_ex.rs1, a);
    b = forward(p, out, "qb", p.id_ex.rs2, b);
}
