# Counts r1 down from 10 to 0, adding each count to r2: a loop that bne ends.
#
# bne branches while its two registers differ, so the loop runs as long as
# r1 is not 0 and falls through to the halt when it reaches 0.
#
# Worked by hand: r2 = 10 + 9 + ... + 1 = 55 = 0x0037, r1 = 0000.
# The loop body runs ten times; the bne is taken nine times.
# At the halt: r1 = 0000, r2 = 0037; r3 to r7 keep 3333 to 7777.

        addi r1, r0, 10         # the count
        add  r2, r0, r0         # the total
loop:   add  r2, r2, r1
        addi r1, r1, -1
        bne  r1, r0, loop       # not yet 0: again
        halt
