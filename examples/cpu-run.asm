# The program examples/cpu-run.tbl runs: a load, an add and a store, with a
# nop wherever an instruction would read the result of the one directly
# ahead of it, so the pipeline needs no forwarding.
#
# Worked by hand: r1 = 0012 (loaded from `operand`), r2 = 0003,
# r3 = 0012 + 0003 = 0015, stored in `result` (memory word 9).
# At the halt: r1 = 0012, r2 = 0003, r3 = 0015; r4 to r7 keep 4444 to 7777.

        lw   r1, r0, operand
        addi r2, r0, 3
        nop
        add  r3, r1, r2
        nop
        sw   r3, r0, result
        halt
        .fill 0                 # word 7: not used
operand: .fill 0x12             # word 8
result: .fill 0                 # word 9
