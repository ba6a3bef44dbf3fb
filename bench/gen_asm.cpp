// Writes an assembly source of STATEMENTS statements on standard output, one a
// line, LABELS of them labelled at even spacing, and a quarter of them naming a
// label as their value operand (lui, movi, .fill), drawn at random from all
// labels, those defined before and after alike.
//
// usage: gen_asm STATEMENTS LABELS
//
// The statements cycle through the instructions and the pseudo-instructions
// nop, halt, lli, movi and .fill: registers written r0-r7, offsets and
// displacements in -64..63 in decimal, hexadecimal and octal. bne takes a
// number, not a label, so that the same statements assemble whatever the
// labels' spacing. Sources with other LABELS differ only in where labels stand
// and which names the operands give, so comparing them shows what the label
// table costs. A given pair of arguments always gives the same file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "bench/xorshift.h"

namespace {

std::uint32_t random_state = 0x9E3779B9u;

std::uint32_t next_random() { return xorshift(random_state); }

unsigned reg() { return next_random() % 8; }

int offset() { return static_cast<int>(next_random() % 128) - 64; }

const char *const PREFIXES[] = {"loop", "next", "done", "skip", "data", "table", "fn"};

// Label k is named PREFIX_k, at most 15 characters.
const char *label_prefix(long k) { return PREFIXES[k % 7]; }

// Every operand is drawn before the statement is written, in the same order
// for every statement, so that the file does not depend on the compiler's
// order of evaluating arguments.
void put_statement(std::FILE *out, long index, long labels) {
    unsigned a = reg(), b = reg(), c = reg();
    int o = offset();
    long label = static_cast<long>(next_random() % static_cast<std::uint32_t>(labels));
    switch (index % 12) {
    case 0: std::fprintf(out, "add\tr%u, r%u, r%u\n", a, b, c); break;
    case 1: std::fprintf(out, "addi\tr%u, r%u, %d\n", a, b, o); break;
    case 2: std::fprintf(out, "nand\tr%u, r%u, r%u\n", a, b, c); break;
    case 3: std::fprintf(out, "lui\tr%u, %s_%ld\n", a, label_prefix(label), label); break;
    case 4:
        std::fprintf(out, "lw\tr%u, r%u, %s0x%x\n", a, b, o < 0 ? "-" : "", o < 0 ? -o : o);
        break;
    case 5: std::fprintf(out, "sw\tr%u, r%u, %d\n", a, b, o); break;
    case 6: std::fprintf(out, "bne\tr%u, r%u, %d\n", a, b, o); break;
    case 7: std::fprintf(out, "movi\tr%u, %s_%ld\n", a, label_prefix(label), label); break;
    case 8: std::fprintf(out, "jalr\tr%u, r%u\n", a, b); break;
    case 9: std::fprintf(out, ".fill\t%s_%ld\n", label_prefix(label), label); break;
    case 10: std::fprintf(out, "lli\tr%u, 0%o\n", a, static_cast<unsigned>(o + 64) % 64); break;
    default: std::fputs(index % 24 == 11 ? "nop\n" : "halt\n", out); break;
    }
}

long count_argument(const char *text) {
    char *end = nullptr;
    long value = std::strtol(text, &end, 10);
    return end == text || *end != '\0' ? -1 : value;
}

} // namespace

int main(int argc, char **argv) {
    long statements = argc == 3 ? count_argument(argv[1]) : -1;
    long labels = argc == 3 ? count_argument(argv[2]) : -1;
    if (statements < 1 || labels < 1 || labels > statements || labels > 10000) {
        std::fputs("usage: gen_asm STATEMENTS LABELS   (1 <= LABELS <= min(STATEMENTS, 10000))\n",
                   stderr);
        return 2;
    }

    static char buffer[1 << 20];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    long spacing = statements / labels;
    for (long i = 0; i < statements; ++i) {
        if (i % spacing == 0 && i / spacing < labels) {
            std::fprintf(stdout, "%s_%ld:\t", label_prefix(i / spacing), i / spacing);
        } else {
            std::fputc('\t', stdout);
        }
        put_statement(stdout, i, labels);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
