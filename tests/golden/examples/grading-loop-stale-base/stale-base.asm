# A store whose base register is read stale: sw reads r1 in EX while the
# addi that writes it is in WB, so the word goes to address 5 instead of 6.
# Every ok cell is white; only the final memory shows the fault, and the
# grading loop must not call it ok.
        addi r1, r0, 5
        nop
        addi r1, r1, 1
        sw   r2, r1, 0
        halt
        .fill 0
        .fill 0
