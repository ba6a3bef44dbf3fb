// Writes a run of the processor design as a value change dump on standard
// output, or with `table` the same run as the table file the dump reads as:
// STEPS time steps of 5 ns from time 0, with clk and reset in the
// testbench's scope and pc IF ID EX state ncycles in the design's, every
// value but reset changing at every step (the dump's worst case: each step
// holds a change of every variable).
//
// usage: gen_dump STEPS [table]
//
// The values come from a fixed pseudo-random sequence, so given arguments
// always give the same file. The state is RUN or an unnamed value, never
// HALT, so a converter reads the whole run.
#include "bench/gen_output.h"
#include "bench/xorshift.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const char DUMP_HEADER[] = "$timescale 1ns $end\n"
                           "$scope module tb $end\n"
                           "$var wire 1 ! clk $end\n"
                           "$var wire 1 \" reset $end\n"
                           "$scope module cpu $end\n"
                           "$var reg 16 # pc [15:0] $end\n"
                           "$var reg 16 $ IF [15:0] $end\n"
                           "$var reg 32 % ID [31:0] $end\n"
                           "$var reg 32 & EX [31:0] $end\n"
                           "$var reg 6 ' state [5:0] $end\n"
                           "$var reg 16 ( ncycles [15:0] $end\n"
                           "$upscope $end\n"
                           "$upscope $end\n"
                           "$enddefinitions $end\n";

// What the dump's reader makes of that header.
const char TABLE_HEADER[] = "% a value change dump, read as a table\n%\n"
                            "INPUTS clk reset;\n"
                            "OUTPUTS pc IF ID EX state ncycles;\n"
                            "PATTERN\n";

const char HEX[] = "0123456789abcdef";

// A vector change: b, the bits without leading zeros (as dumpers write
// them), a blank and the code.
char *put_bits(char *at, std::uint32_t value, int width, char code) {
    *at++ = 'b';
    int top = width - 1;
    while (top > 0 && (value >> top & 1) == 0)
        --top;
    for (int i = top; i >= 0; --i)
        *at++ = (value >> i & 1) != 0 ? '1' : '0';
    *at++ = ' ';
    *at++ = code;
    *at++ = '\n';
    return at;
}

struct Step {
    int clk, reset;
    std::uint32_t pc, fetched, decoded, executed, state, cycles;
};

Step next_step(std::uint32_t &random, std::uint64_t step) {
    Step s;
    s.clk = (step / 2) % 2 == 0 ? 1 : 0;
    s.reset = step < 20 ? 1 : 0;
    s.pc = xorshift(random) & 0xFFFF;
    s.fetched = xorshift(random) & 0xFFFF;
    s.decoded = xorshift(random);
    s.executed = xorshift(random);
    s.state = (xorshift(random) & 1) != 0 ? 2 : 0x20 | (step & 0x1F); // RUN or unnamed
    s.cycles = static_cast<std::uint32_t>(step) & 0xFFFF;
    return s;
}

char *put_dump_step(char *at, const Step &s, std::uint64_t time, bool first) {
    *at++ = '#';
    at = put_decimal(at, time, 0);
    *at++ = '\n';
    if (first) at = put_text(at, "$dumpvars\n");
    *at++ = static_cast<char>('0' + s.clk);
    at = put_text(at, "!\n");
    if (first || time == 100) {
        *at++ = static_cast<char>('0' + s.reset);
        at = put_text(at, "\"\n");
    }
    at = put_bits(at, s.pc, 16, '#');
    at = put_bits(at, s.fetched, 16, '$');
    at = put_bits(at, s.decoded, 32, '%');
    at = put_bits(at, s.executed, 32, '&');
    at = put_bits(at, s.state, 6, '\'');
    at = put_bits(at, s.cycles, 16, '(');
    if (first) at = put_text(at, "$end\n");
    return at;
}

char *put_table_step(char *at, const Step &s, std::uint64_t time) {
    at = put_decimal(at, time, 0);
    *at++ = '>';
    *at++ = ' ';
    *at++ = static_cast<char>('0' + s.clk);
    *at++ = ' ';
    *at++ = static_cast<char>('0' + s.reset);
    at = put_text(at, " = ");
    at = put_hex(at, s.pc, 4, HEX);
    at = put_text(at, " XXXX");
    at = put_hex(at, s.fetched, 4, HEX);
    at = put_text(at, " XXXX");
    at = put_hex(at, s.decoded, 8, HEX);
    at = put_text(at, " XXXX");
    at = put_hex(at, s.executed, 8, HEX);
    *at++ = ' ';
    for (int i = 5; i >= 0; --i)
        *at++ = (s.state >> i & 1) != 0 ? '1' : '0';
    if (s.state == 2) at = put_text(at, "RUN");
    *at++ = ' ';
    at = put_hex(at, s.cycles, 4, HEX);
    *at++ = '\n';
    return at;
}

} // namespace

int main(int argc, char **argv) {
    char *end = nullptr;
    long long steps = argc >= 2 ? std::strtoll(argv[1], &end, 10) : -1;
    bool table = argc == 3 && std::strcmp(argv[2], "table") == 0;
    if (argc < 2 || argc > 3 || (argc == 3 && !table) || end == argv[1] || *end != '\0' ||
        steps < 0) {
        std::fputs("usage: gen_dump STEPS [table]\n", stderr);
        return 2;
    }
    static GenOutput out;
    out.at = put_text(out.at, table ? TABLE_HEADER : DUMP_HEADER);
    std::uint32_t random = 0x2545F491u;
    for (long long step = 0; step < steps; ++step) {
        std::uint64_t time = static_cast<std::uint64_t>(step) * 5;
        Step s = next_step(random, static_cast<std::uint64_t>(step));
        out.at =
            table ? put_table_step(out.at, s, time) : put_dump_step(out.at, s, time, step == 0);
        if (!line_done(out)) return 1;
    }
    return finish(out);
}
