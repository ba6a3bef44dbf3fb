// The pipeline model's run as a value change dump (IEEE 1364), for a
// waveform viewer beside a design's own dump, and for tavrin-check.
//
// One clock period of 20 ns a cycle, as the example tables have it: clk
// rises at the start of a cycle, when its values change, and falls 10 ns
// later, at 30, 50, 70, ..., where tavrin-check samples by default. The first
// period is the reset (reset 1, state RESET), then one period per cycle the
// hardware with a memory wait takes: each diagram row (a memory row holds
// the stages of the row before it), then the stopping cycle in the state HALT
// when the run halted. Its variables, in one scope `model`:
//
//   clk, reset      the table's inputs
//   pc              the address IF fetched in the cycle
//   IF, ID, EX      the stage registers as tables pack them (stage_fields.h),
//                   under the instruction word: IF 16 + 16 bits, ID and EX
//                   16 + 32 bits
//   state, ncycles  000001 RESET, 000010 RUN, 000100 HALT; the diagram's row
//   r1 ... r7       the registers after the cycle
//   mem_load, mem_store, mem_address, mem_data
//                   the memory access of the cycle (address and data x when
//                   there is none)
#ifndef SIMULATOR_VCD_WRITER_H
#define SIMULATOR_VCD_WRITER_H

#include "simulator/simulation.h"

#include <cstdio>

void write_vcd(std::FILE *out, const Simulation &sim);

#endif
