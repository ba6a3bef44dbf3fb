# A register is r and a decimal number, or a decimal number alone, read as far
# as its digits go.
add r7, 7, r1x      # r1x is r1
add 0x5, 07, +3     # 0x5 is 0 (the x ends it), 07 is 7
add -0, r0, r00     # -0 and r00 are r0
