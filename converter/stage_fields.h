// The processor's own signals in a table file, as values.
//
// A stage register (columns IF, ID, EX) packs what the stage holds:
//
//   22   20   19   18   16   15   14   12   11        4    3     2    0
//  +--------+----+--------+----+--------+-----------+------+------+
//  | reg 3  |    | reg 2  |    | reg 1  |    pc     | halt |  op  |
//  +--------+----+--------+----+--------+-----------+------+------+
//
// Its value is written after four characters of prefix, in hexadecimal; 0 is
// an empty stage. The three register numbers read as the diagram's ID cell
// shows them: destination, then the two sources. The control state (state)
// is a name after six characters of prefix; the state HALT is the last
// cycle of a run.
#ifndef CONVERTER_STAGE_FIELDS_H
#define CONVERTER_STAGE_FIELDS_H

#include <cstddef>
#include <cstring>

// The three stage registers, in pipeline order.
enum StageKind { STAGE_IF, STAGE_ID, STAGE_EX };
constexpr int STAGE_COUNT = 3;

constexpr std::size_t STAGE_PREFIX = 4; // characters before a stage value
constexpr std::size_t STATE_PREFIX = 6; // characters before a state name
constexpr unsigned HALT_FLAG = 1u << 3;
constexpr int STAGE_REGISTERS = 3;

constexpr unsigned stage_pc(unsigned value) { return (value >> 4) & 0xFF; }
constexpr bool stage_halt(unsigned value) { return (value & HALT_FLAG) != 0; }
constexpr int stage_op(unsigned value) { return static_cast<int>(value & 7); }
// Register number `k` (0, 1, 2) of a stage value.
constexpr int stage_register(unsigned value, int k) {
    return static_cast<int>((value >> (12 + 4 * k)) & 7);
}

// `field` without its first `prefix` characters; a shorter field leaves
// nothing.
const char *after_prefix(const char *field, std::size_t prefix);

// Where an OUTPUTS name or a value ends: before the line feed a last one
// keeps.
inline void drop_line_feed(char *text) {
    std::size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] == '\n') text[length - 1] = '\0';
}

// Whether a state name (the field after STATE_PREFIX) is HALT, compared in
// place: a state is read on every row.
bool is_halt_state(const char *state);

#endif
