# A store sent elsewhere, though both stores are skipped.
#
# sw reads its base r2 in EX while the addi that writes it is in WB: without
# forwarding it reads r2's reset value 2222, the reference 20 (0x14). Both
# addresses lie outside the four loaded words, so neither run stores and
# memory ends the same, and the store's ok cell compares only its pc and the
# value stored: no cell is red. It is still not the same run.
        addi r1, r0, 5
        addi r2, r0, 20
        sw   r1, r2, 0          # base r2 read directly behind its write
        halt
