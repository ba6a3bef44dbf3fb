// What each pipeline stage holds of its instruction: the records the stages
// fill, the latches between them, and the diagram's cells.
//
// Every record holds the same head as its first member, the instruction as it
// moves from stage to stage; the stage's own findings follow it. The head is a
// plain record of its own: a stage takes it over from the latch in one copy
// (`x.head = in.head`), a reader names it (`ex.head.pc`), and the four
// records share its fields without sharing a type.
#ifndef SIMULATOR_STAGE_RECORDS_H
#define SIMULATOR_STAGE_RECORDS_H

#include "common/isa.h"

// `valid` is false for an empty stage: before the first instructions arrive,
// after a squash, and for every word fetched after the halt word. `shade`
// marks every fourth instruction fetched, so a reader can follow it along the
// diagram. The registers are named in IF and the halt mark set there, for
// the halt word and every word behind it; both move on with the head, so
// EX's and WB's are those of the record they took from their latch.
struct StageHead {
    bool valid, shade;
    int pc;
    Word word;
    int rd;       // destination register (0: none)
    int rs1, rs2; // source registers (0 reads as 0)
    bool halt;
};

struct IfRecord {
    StageHead head;
    int op;
};

struct IdRecord {
    StageHead head;
};

struct ExRecord {
    StageHead head;
    bool mem_access; // sw or lw: the diagram gives it a memory row
    int address;     // effective data address
    Word result;     // 16 bits
};

struct WbRecord {
    StageHead head;
    Word value;
};

// A squashed record turns into the word 0 (add r0, r0, r0) writing nothing,
// which flows on harmlessly and shows as an empty cell; its pc, shade and
// source registers stay.
void squash_if(IfRecord &record);
void squash_id(IdRecord &record);

// What the two squashes share: the record's head emptied, its halt mark
// cleared.
inline void squash_head(StageHead &head) {
    head.valid = false;
    head.word = 0;
    head.rd = 0;
    head.halt = false;
}

#endif
