# A read-after-write hazard, the smallest there is.
#
# The pipeline reads its operands in EX, in the same cycle as the instruction
# one ahead writes its result back in WB, and WB writes after EX has read. So
# an instruction directly behind the one that writes its operand reads the
# old value, unless the result is forwarded from WB into EX.
#
# Worked by hand:
#   with forwarding    r1 = 0005, r2 = 0005 + 3 = 0008, r3 = 0005 + 0008 = 000d;
#                      two forwardings: r1 into the second instruction (qa),
#                      r2 into the third (qb); every ok cell agrees.
#   without forwarding the second instruction reads r1's reset value 1111:
#                      r2 = 1114; the third reads r1 = 0005 (written a cycle
#                      earlier) and r2's reset value 2222: r3 = 2227. Both
#                      ok cells are red. r4 to r7 keep 4444 to 7777 in both.

        addi r1, r0, 5
        addi r2, r1, 3          # reads r1 directly behind its write
        add  r3, r1, r2         # reads r2 directly behind its write
        halt
