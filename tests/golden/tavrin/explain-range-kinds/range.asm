# Three accesses outside the loaded words, and what would make each valid.
#
# lw at 0003 reads word 20: inside the 512-word memory, past the six loaded
# words, so reserving it (.fill or .space) would make it valid. sw at 0004
# writes word 576, outside memory: no reservation helps. lw at 0005 reads
# address -1, outside memory too.
        lui  r1, 576
        nop
        nop
        lw   r2, r0, 20
        sw   r2, r1, 0
        lw   r3, r0, -1
        halt
