# A subroutine that triples r1 into r2, called twice with jalr.
#
# jalr r7, r6 jumps to the address in r6 and leaves the address of the word
# after the call in r7; the subroutine returns with jalr r0, r7 (r0 discards
# the address that this second jalr would save).
#
# Worked by hand: 3 x 5 = 15 = 0x000f into `first` (memory word 12),
# 3 x 14 = 42 = 0x002a into `second` (memory word 13).
# At the halt: r1 = 000e, r2 = 002a, r6 = 0009 (`triple`), r7 = 0007 (the
# return address of the second call); r3, r4, r5 keep 3333, 4444, 5555.

        movi r6, triple         # the subroutine's address
        addi r1, r0, 5
        jalr r7, r6             # call: r7 = 4
        sw   r2, r0, first
        addi r1, r0, 14
        jalr r7, r6             # call: r7 = 7
        sw   r2, r0, second
        halt

triple: add  r2, r1, r1         # r2 = 2 x r1
        add  r2, r2, r1         # r2 = 3 x r1
        jalr r0, r7             # return

first:  .fill 0
second: .fill 0
