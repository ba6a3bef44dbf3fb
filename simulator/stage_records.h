// What each pipeline stage holds of its instruction: the records the stages
// fill, the latches between them, and the diagram's cells.
//
// Every record begins with the same head, the instruction as it moves from
// stage to stage; the stage's own findings follow it. A StageHead is only the
// common first part of four plain records, copied in one move from a latch
// into the next stage: there are no virtual functions and no other kinds.
#ifndef SIMULATOR_STAGE_RECORDS_H
#define SIMULATOR_STAGE_RECORDS_H

#include "isa.h"

// `valid` is false for an empty stage: before the first instructions arrive,
// after a squash, and for every word fetched after the halt word. `shade`
// marks every fourth instruction fetched, so a reader can follow it along the
// diagram.
struct StageHead {
    bool valid, shade;
    int pc;
    Word word;
    int rd; // destination register (0: none)
};

// The head of the latch `from` moves into the stage record `to`.
inline void pass_on(StageHead &to, const StageHead &from) { to = from; }

// `halt` is set for the halt word and every word behind it.
struct IfRecord : StageHead {
    bool halt;
    int op;
    int rs1, rs2; // source registers (0 reads as 0)
};

struct IdRecord : StageHead {
    bool halt;
    int rs1, rs2;
};

struct ExRecord : StageHead {
    bool mem_access; // sw or lw: the diagram gives it a memory row
    int address;     // effective data address
    Word result;     // 16 bits
};

struct WbRecord : StageHead {
    Word value;
};

// A squashed record turns into the word 0 (add r0, r0, r0) writing nothing,
// which flows on harmlessly and shows as an empty cell; its pc, shade and
// source registers stay.
void squash_if(IfRecord &record);
void squash_id(IdRecord &record);

// What the two squashes share: the head emptied, and the halt mark of the
// record cleared.
inline void squash_head(StageHead &head, bool &halt) {
    head.valid = false;
    head.word = 0;
    head.rd = 0;
    halt = false;
}

#endif
