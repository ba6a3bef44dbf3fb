// A value change dump (IEEE 1364) read as a table file.
//
// A dump declares its variables in scopes, then lists their changes, each
// after the time it happens at:
//
//   $timescale 1ns $end
//   $scope module tb $end
//   $var wire 1 ! clk $end
//   $var reg 32 " IF [31:0] $end
//   $upscope $end
//   $enddefinitions $end
//   #0
//   $dumpvars 0! b0 " $end
//   #30
//   b10100100000010000000000000000101 "
//
// The table a dump gives has the roles' variables as columns (pc, IF, ID,
// EX, state, ncycles, in that order, then the other variables of the scope
// they are in), clk and reset as its inputs, and a pattern line at every
// time of the sampling grid up to the dump's last time, holding the values
// in force then. Those lines are handed to the table's reader as if read
// from a table file, so the dump is sampled, shown and checked by the very
// code that reads tables. The dump is read as the table is, a line at a time,
// so memory holds its declarations and one row, whatever its length.
#ifndef CONVERTER_VCD_TABLE_H
#define CONVERTER_VCD_TABLE_H

#include "common/line_reader.h"
#include "converter/vcd_options.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// What one variable holds: its bits, most significant first, as '0', '1',
// 'x' and 'z'; or for a real (or a string), its text as written.
struct VcdValue {
    int width = 1;
    bool text = false;         // a real or a string
    std::string bits;          // or the text
    std::uint64_t changes = 0; // how often it was set: a column's text is made again after one
};

struct VcdVariable {
    std::string path;  // dotted, scopes first: tb.cpu.IF
    std::string name;  // its last component, without a range: IF
    int depth = 0;     // the scopes it is in
    std::string scope; // their dotted names
    std::size_t value; // into VcdTable::values: variables sharing a code share it
    long line = 0;     // of its $var
};

// A column (or an input) of the table: whose value, written how.
enum VcdShown { SHOWN_HEX, SHOWN_IF, SHOWN_ID, SHOWN_EX, SHOWN_STATE };
struct VcdColumn {
    std::size_t value;
    VcdShown shown;
    std::string text; // as the last row wrote it (its first `length` characters),
    std::size_t length = 0;
    std::uint64_t made_at = ~0ull; // after that many changes of the value
};

struct VcdTable {
    LineReader input; // the dump
    VcdOptions options;
    // The declarations.
    std::vector<VcdVariable> variables;
    std::vector<VcdValue> values;
    std::unordered_map<std::string, std::size_t> codes; // identifier code -> value
    // The same for codes of one or two characters, the usual ones, by
    // short_code(): no hashing on every change. -1: no such code.
    std::vector<long> short_codes;
    std::vector<VcdColumn> columns, inputs;
    std::uint64_t unit_digits = 1;    // $timescale: 1, 10 or 100 of
    int unit_exponent = 0;            // 10^exponent ns
    double ns_times = 1, ns_over = 1; // a time in ns: time * ns_times / ns_over
    // Reading: the line being cut into tokens.
    char *cursor = nullptr;
    const char *line_end = nullptr; // its terminating zero
    std::string digits;             // of the change being read, kept past a line end
    bool header_done = false;
    // Time: the dump's current time, and the next sampled time.
    bool timed = false;    // a '#' time was read
    std::uint64_t now = 0; // in the dump's unit
    double now_ns = 0;
    bool next_pending = false; // a '#' read whose changes are not yet applied
    std::uint64_t next = 0;
    double next_ns = 0;
    double grid_k = 0;     // the next grid point is start + grid_k * period
    bool per_time = false; // period 0: a row at every time
    bool at_end = false;   // the dump is read
    bool finished = false; // and every row handed out
    // The table text not yet handed out.
    std::string pending;
    std::size_t pending_at = 0;
    // A malformed dump: "line N: what", and reading has ended.
    std::string fault;
};

// Whether the bytes `input` will read begin a dump: a '$' keyword of a
// dump's header first, where a table has its preamble. Reads nothing away.
bool is_dump(LineReader &input);

// When `input` reads a dump: moves its reading into `dump`, makes `input`
// read the table that the dump gives, and returns true. `dump` must stay
// where it is while `input` reads; a malformed dump ends the table early,
// with `dump.fault` saying why. Otherwise returns false, `input` untouched.
bool open_dump_as_table(LineReader &input, VcdTable &dump, const VcdOptions &options);

// After the table was read: gives `input` what ended the reading of the
// dump, a read that failed or a line too long, as if `input` had met it.
void finish_dump_as_table(LineReader &input, const VcdTable &dump);

// The table text of a dump, `room` bytes at most at `to` (0: the end): the
// reader of `open_dump_as_table`.
std::size_t read_dump_table(void *dump, char *to, std::size_t room);

#endif
