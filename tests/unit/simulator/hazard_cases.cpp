/*
 * Builds the small programs that each put one read-after-write hazard at a chosen distance. The
 * table pairs a value for r1 with an instruction that reads it, and both see the layout because
 * some need an address from it.
 */
#include "tests/unit/simulator/hazard_cases.h"

// With gap 2 the consumer is at 3 and the skipped instruction at 4, so target is 5 and data 6.
Layout layout_for(int gap) { return Layout{gap + 3, gap + 4}; }

const HazardCase hazard_cases[HAZARD_CASE_COUNT] = {
    {"alu_rs1", "qa", [](const Layout &) { return 5; },
     [](const Layout &) { return encode_rrr(OP_ADD, 2, 1, 3); }},
    {"alu_rs2", "qb", [](const Layout &) { return 5; },
     [](const Layout &) { return encode_rrr(OP_NAND, 2, 3, 1); }},
    {"address_base", "qa", [](const Layout &l) { return l.data; },
     [](const Layout &) { return encode_rri(OP_LW, 2, 1, 0); }},
    {"store_data", "qb", [](const Layout &) { return 5; },
     [](const Layout &l) { return encode_rri(OP_SW, 1, 0, l.data); }},
    {"branch_compare_ra", "qb", [](const Layout &) { return 0; },
     [](const Layout &) { return encode_rri(OP_BNE, 1, 0, 1); }},
    {"branch_compare_rb", "qa", [](const Layout &) { return 0; },
     [](const Layout &) { return encode_rri(OP_BNE, 0, 1, 1); }},
    {"jalr_target", "qa", [](const Layout &l) { return l.target; },
     [](const Layout &) { return encode_rri(OP_JALR, 2, 1, 0); }},
};

std::vector<Word> hazard_program(const HazardCase &c, int gap) {
    Layout l = layout_for(gap);
    std::vector<Word> words{addi(1, 0, c.produced(l))};
    // Two fillers, so gap may be at most 2; neither touches r1.
    const Word unrelated[] = {addi(6, 0, 6), addi(5, 0, 5)};
    for (int i = 0; i < gap; ++i)
        words.push_back(unrelated[i]);
    words.push_back(c.consumer(l));
    words.push_back(addi(4, 0, 4));
    words.push_back(HALT_WORD);
    words.push_back(0x0042);
    return words;
}
