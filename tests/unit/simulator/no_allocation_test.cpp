// A run is simulated on fixed-size state: neither model allocates once the
// program is loaded, however long it runs and whatever it prints.
#include "simulator/diagram.h"
#include "simulator/machine.h"
#include "simulator/pipeline.h"
#include "simulator/reference.h"
#include "tests/unit/simulator/run_program.h"
#include "simulator/run_messages.h"
#include "simulator/tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define HEAP_IS_WATCHED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_IS_WATCHED 0
#endif
#endif
#ifndef HEAP_IS_WATCHED
#define HEAP_IS_WATCHED 1
#include <malloc.h>
#endif

namespace {
bool counting = false;
int news = 0;
} // namespace

// Every C++ allocation in this test program passes through here.
void *operator new(std::size_t size) {
    if (counting) ++news;
    if (void *p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

// Bytes in use on the C heap (the stdio buffers, the trace of a tool...).
long heap_in_use() {
#if HEAP_IS_WATCHED
    return static_cast<long>(mallinfo2().uordblks);
#else
    return 0;
#endif
}

struct Allocations {
    int news;
    long heap_growth;
};

template <typename Run> Allocations allocations_of(Run run) {
    long before = heap_in_use();
    news = 0;
    counting = true;
    run();
    counting = false;
    return {news, heap_in_use() - before};
}

TEST(NoAllocation, NeitherModelAllocatesWhileItRuns) {
    // Loads, stores (one out of range, for a message), a call and a loop
    // that never halts, so both runs go the full 256 instructions and cycles.
    std::vector<Word> program{addi(1, 0, 12),
                              encode_rri(OP_LW, 2, 1, 0),  // 1: loop
                              encode_rri(OP_SW, 2, 1, 1),  //    mem[13] = r2
                              encode_rri(OP_SW, 2, 0, 60), //    out of range
                              addi(2, 2, 1), //    depends on the lw: forwarded in one build
                              encode_rri(OP_JALR, 7, 0, 0), //    jalr r7, r0: to address 0
                              0x0000,
                              0x0000,
                              0x0000,
                              0x0000,
                              0x0000,
                              0x0000,
                              0x0000,
                              0x0042,
                              0x0000};

    // Buffers of their own, so stdio has nothing to allocate either.
    static char out_buffer[1 << 16], message_buffer[1 << 12];
    std::FILE *out = std::fopen("/dev/null", "w");
    std::FILE *messages = std::fopen("/dev/null", "w");
    ASSERT_TRUE(out && messages);
    std::setvbuf(out, out_buffer, _IOFBF, sizeof out_buffer);
    std::setvbuf(messages, message_buffer, _IOFBF, sizeof message_buffer);
    static Simulation sim;

    ASSERT_TRUE(load_text(hex_text(program), sim.after_reference));
    Allocations reference = allocations_of([&] {
        run_reference(sim.after_reference, sim.reference);
        write_trace_table(out, sim.reference);
        write_reference_messages(messages, sim.reference);
    });
    ASSERT_TRUE(load_text(hex_text(program), sim.after_pipeline));
    Allocations pipeline = allocations_of([&] {
        run_pipeline(sim.after_pipeline, sim.reference, FORWARDING != 0, sim.pipeline);
        write_diagram(out, sim.pipeline);
        write_pipeline_messages(messages, sim.pipeline);
    });

    std::fclose(messages);
    std::fclose(out);
    EXPECT_EQ(reference.news, 0);
    EXPECT_EQ(reference.heap_growth, 0);
    EXPECT_EQ(pipeline.news, 0);
    EXPECT_EQ(pipeline.heap_growth, 0);
}

} // namespace
