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

// `halt` is set for the halt word and every word behind it.
struct IfRecord {
    StageHead head;
    bool halt;
    int op;
    int rs1, rs2; // source registers (0 reads as 0)
};

struct IdRecord {
    StageHead head;
    bool halt;
    int rs1, rs2;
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

// What the two squashes share: the record's head emptied, and its halt mark
// cleared.
inline void squash_head(StageHead &head, bool &halt) {
    head.valid = false;
    head.word = 0;
    head.rd = 0;
    halt = false;
}

#endif
