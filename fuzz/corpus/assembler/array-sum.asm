# Sums an array of six words with lw and stores the sum.
#
#   r1  address of the next element
#   r2  elements left
#   r3  sum
#   r4  the element just loaded
#
# Worked by hand: 5 + 16 + 15 + (-1) + 100 + 127 = 262 = 0x0106, stored in
# `sum` (memory word 17). -1 is the word ffff: adding it to 36 carries out of
# sixteen bits and leaves 35, as subtracting 1 would.
# At the halt: r1 = 0011 (17, just past the array), r2 = 0000, r3 = 0106,
# r4 = 007f (the last element); r5, r6, r7 keep 5555, 6666, 7777.

        movi r1, array
        addi r2, r0, 6
        add  r3, r0, r0         # sum = 0
loop:   lw   r4, r1, 0
        add  r3, r3, r4
        addi r1, r1, 1
        addi r2, r2, -1
        bne  r2, r0, loop
        sw   r3, r0, sum
        halt

array:  .fill 5
        .fill 0x10              # 16: hexadecimal
        .fill 017               # 15: a leading 0 means octal
        .fill -1                # ffff
        .fill 100
        .fill 0x7f              # 127
sum:    .fill 0
