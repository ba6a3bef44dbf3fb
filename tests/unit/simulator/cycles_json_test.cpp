// The read-after-write members of --cycles: which reads of EX meet WB's write
// ("hazards") and which of them read the old value ("stale_reads"), with the
// explanation's verdict on whether that did any harm.
#include "simulator/cycles_json.h"
#include "tests/unit/simulator/run_program.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void write_cycles_of(std::FILE *out, const char *hex_name, const Simulation &sim) {
    std::unique_ptr<RunAnalysis> analysis(new RunAnalysis);
    analyse_run(sim, true, *analysis);
    write_cycles(out, hex_name, sim, *analysis);
}

// The hazards and stale reads of cycle row `row`, as the line that holds them.
std::string hazards_of_row(const std::string &json, int row) {
    auto at = json.find("{\"row\": " + std::to_string(row) + ", \"kind\": \"cycle\"");
    if (at == std::string::npos) return "no row";
    at = json.find("\"hazards\": ", at);
    return json.substr(at, json.find('\n', at) - at);
}

constexpr Word HALT = HALT_WORD;

struct ReadCase {
    const char *name;
    std::vector<Word> words;
    int row;               // the consumer in EX, the producer in WB
    const char *plain;     // the members without forwarding
    const char *forwarded; // with forwarding
};

const ReadCase READ_CASES[] = {
    {"harmful: r1 written 5 over its reset value",
     {addi(1, 0, 5), addi(2, 1, 3), HALT},
     4,
     R"("hazards": [{"register": 1, "operand": 0, "forwarded": false}], "stale_reads": [{"register": 1, "harmless": false}]},)",
     R"("hazards": [{"register": 1, "operand": 0, "forwarded": true}], "stale_reads": []},)"},
    {"harmless: r1 written the value it held",
     {addi(1, 1, 0), addi(2, 1, 3), HALT},
     4,
     R"("hazards": [{"register": 1, "operand": 0, "forwarded": false}], "stale_reads": [{"register": 1, "harmless": true}]},)",
     R"("hazards": [{"register": 1, "operand": 0, "forwarded": true}], "stale_reads": []},)"},
    {"one register for both operands is one read",
     {addi(5, 0, 1), encode_rrr(OP_NAND, 6, 5, 5), HALT},
     4,
     R"("hazards": [{"register": 5, "operand": 0, "forwarded": false}], "stale_reads": [{"register": 5, "harmless": false}]},)",
     R"("hazards": [{"register": 5, "operand": 0, "forwarded": true}], "stale_reads": []},)"},
    {"the second operand only; the first is another register",
     {addi(2, 0, 7), encode_rrr(OP_ADD, 3, 1, 2), HALT},
     4,
     R"("hazards": [{"register": 2, "operand": 1, "forwarded": false}], "stale_reads": [{"register": 2, "harmless": false}]},)",
     R"("hazards": [{"register": 2, "operand": 1, "forwarded": true}], "stale_reads": []},)"},
    {"lui reads nothing, whatever its fields name",
     {addi(1, 0, 5), encode_rrr(OP_LUI, 2, 1, 1), HALT},
     4,
     R"("hazards": [], "stale_reads": []},)",
     R"("hazards": [], "stale_reads": []},)"},
    {"one instruction between: no hazard",
     {addi(1, 0, 5), addi(4, 0, 1), addi(2, 1, 3), HALT},
     5,
     R"("hazards": [], "stale_reads": []},)",
     R"("hazards": [], "stale_reads": []},)"},
};

class ReadMembers : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadMembers, NameEveryReadThatMeetsAWriteAndWhetherItWasStale) {
    const ReadCase &c = GetParam();
    run_words(c.words);
    std::string json = written_by(write_cycles_of, "prog.hex");
    EXPECT_EQ(hazards_of_row(json, c.row), FORWARDING ? c.forwarded : c.plain) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadMembers, testing::ValuesIn(READ_CASES));

#if !FORWARDING
// Past the point where the pipeline left the reference's path there is no
// reference to hold a read against: whether it did harm is not known.
TEST(ReadMembers, AStaleReadOffTheReferencesPathIsNeitherHarmfulNorHarmless) {
    run_words({addi(1, 0, 0),               // r1 = 0, over 1111
               encode_rri(OP_BNE, 1, 0, 2), // reads 1111 stale: taken, to 0004
               HALT,                        // where the reference stops
               0, addi(3, 0, 1),            // 0004, off the reference's path
               addi(4, 3, 1),               // reads r3 stale
               HALT});
    std::string json = written_by(write_cycles_of, "prog.hex");
    // bne in EX in row 4, the two behind it squashed; 0004 in EX in row 7.
    EXPECT_EQ(
        hazards_of_row(json, 4),
        R"("hazards": [{"register": 1, "operand": 1, "forwarded": false}], "stale_reads": [{"register": 1, "harmless": false}]},)");
    EXPECT_EQ(
        hazards_of_row(json, 8),
        R"("hazards": [{"register": 3, "operand": 0, "forwarded": false}], "stale_reads": [{"register": 3, "harmless": null}]},)");
}
#endif

// The reference's registers after each of its instructions: what it wrote
// added to those before, and after the last one the final register table.
TEST(TraceRegisters, FollowEachWriteOfTheReference) {
    run_words({addi(1, 0, 5), encode_rri(OP_SW, 1, 0, 9), addi(2, 1, 3), HALT});
    std::string json = written_by(write_cycles_of, "prog.hex");
    const char *const after[] = {
        R"("registers": [5, 8738, 13107, 17476, 21845, 26214, 30583]})",
        R"("registers": [5, 8738, 13107, 17476, 21845, 26214, 30583]})",
        R"("registers": [5, 8, 13107, 17476, 21845, 26214, 30583]})",
    };
    auto at = json.find("\"trace\": [");
    for (const char *registers : after) {
        at = json.find("{\"pc\": ", at + 1);
        auto end = json.find('\n', at);
        std::string entry = json.substr(at, end - at);
        EXPECT_NE(entry.find(registers), std::string::npos) << entry;
    }
}

} // namespace
