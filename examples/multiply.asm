# Multiplication by shift and add: 13 x 11.
#
# For every bit of the multiplier that is set, the multiplicand, doubled once
# for each place of that bit, is added to the product. A bit is cleared once
# it has been used, so the loop ends as soon as the multiplier has no bits left.
#
#   r1  multiplicand, doubled every round
#   r2  multiplier, the bits not yet used
#   r3  product
#   r4  mask of the bit under test: 1, 2, 4, 8, ...
#   r5  scratch
#
# Worked by hand: 11 = 1011 in binary, so the product is
# 13 + 26 + 104 = 143 = 0x008f, stored in `product`, memory word 19.
#
#   round  mask  bit  r3 after  r1 after
#   1      1     set  13        26
#   2      2     set  39        52
#   3      4     -    39        104
#   4      8     set  143       208
#
# At the halt: r1 = 00d0, r2 = 0000, r3 = 008f, r4 = 0010, r5 = fff7 (~8,
# from clearing the last bit); r6 and r7 keep their start values 6666 and
# 7777; memory word 19 = 008f.

        lw   r1, r0, mcand      # a label as an offset is its address: 17
        lw   r2, r0, mplier
        add  r3, r0, r0         # product = 0
        addi r4, r0, 1          # start with bit 0
loop:   nand r5, r2, r4
        nand r5, r5, r5         # r5 = r2 AND r4: the bit, or 0
        bne  r5, r0, addit      # bit set: add the multiplicand
next:   add  r1, r1, r1         # double the multiplicand
        add  r4, r4, r4         # move the mask to the next bit
        bne  r2, r0, loop       # bits left: another round
        sw   r3, r0, product
        halt
addit:  add  r3, r3, r1
        nand r5, r4, r4         # r5 = NOT mask
        nand r2, r2, r5
        nand r2, r2, r2         # r2 = r2 AND NOT mask: this bit is used
        bne  r4, r0, next       # the mask is never 0: always back

mcand:  .fill 13
mplier: .fill 11
product: .fill 0
