// Writes a logic simulator's table file for the processor design on standard
// output: a header declaring the inputs clk and reset and the six outputs
// pc IF ID EX state ncycles, then ROWS pattern lines, one every 5 time units
// from time 0, about 72 bytes each (3 million rows make some 200 MB).
//
// usage: gen_table ROWS
//
// The stage values are drawn from a fixed pseudo-random sequence, so a given
// ROWS always gives the same file: every opcode, empty stages (value 0) and
// the halt flag all occur. The state never becomes HALT, so a converter reads
// the whole table. Lines are formatted by hand into a large buffer: the file
// must come out in seconds, not in minutes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "bench/gen_output.h"
#include "bench/xorshift.h"

namespace {

const char HEADER[] = "% tabulated output of the cpu16 pipeline, one line per 5 ns\n"
                      "% clk has period 20; outputs are sampled after each rising edge\n"
                      "INPUTS clk reset;\n"
                      "OUTPUTS pc IF ID EX state ncycles;\n"
                      "PATTERN\n";

const char *const STATES[] = {"FETCH", "DECODE", "EXEC", "MEMORY", "WRITE"};

const char HEX[] = "0123456789ABCDEF";

std::uint32_t random_state = 0x2545F491u;

std::uint32_t next_random() { return xorshift(random_state); }

// A pipeline-stage register: opcode in bits 2-0, halt flag in bit 3, the
// program counter in bits 11-4 and three register numbers in bits 14-12,
// 18-16 and 22-20; one stage in sixteen is empty.
std::uint32_t stage_value(std::uint32_t pc) {
    std::uint32_t r = next_random();
    if ((r & 0xF) == 0) return 0;
    std::uint32_t value = ((r >> 4) & 7) | (pc & 0xFF) << 4;
    if ((r & 0x3F0) == 0x3F0) value |= 8;
    value |= ((r >> 10) & 7) << 12 | ((r >> 13) & 7) << 16 | ((r >> 16) & 7) << 20;
    return value;
}

// Four characters the converter does not read, then six hexadecimal digits.
char *put_stage(char *at, std::uint32_t value) {
    at = put_text(at, "0000");
    return put_hex(at, value, 6, HEX);
}

} // namespace

int main(int argc, char **argv) {
    char *end = nullptr;
    long long rows = argc == 2 ? std::strtoll(argv[1], &end, 10) : -1;
    if (argc != 2 || end == argv[1] || *end != '\0' || rows < 0) {
        std::fputs("usage: gen_table ROWS\n", stderr);
        return 2;
    }

    static GenOutput out;
    char *&at = out.at;
    at = put_text(at, HEADER);
    std::uint32_t pc = 0;
    for (long long row = 0; row < rows; ++row) {
        std::uint64_t time = static_cast<std::uint64_t>(row) * 5;
        if (row % 4 == 0) pc = (next_random() & 0x1F) == 0 ? next_random() & 0xFF : pc + 1;
        at = put_decimal(at, time, 10); // right-aligned, as the simulator prints it
        at = put_text(at, "> ");
        *at++ = (time / 10) % 2 == 0 ? '1' : '0'; // clk
        at = put_text(at, time < 100 ? " 1 = " : " 0 = ");
        at = put_hex(at, pc & 0xFF, 4, HEX);
        *at++ = ' ';
        at = put_stage(at, stage_value(pc));
        *at++ = ' ';
        at = put_stage(at, stage_value(pc - 1));
        *at++ = ' ';
        at = put_stage(at, stage_value(pc - 2));
        at = put_text(at, " state=");
        at = put_text(at, STATES[row / 4 % 5]);
        *at++ = ' ';
        at = put_hex(at, static_cast<std::uint32_t>(row / 4) & 0xFFFF, 4, HEX);
        *at++ = '\n';
        if (!line_done(out)) return 1;
    }
    return finish(out);
}
