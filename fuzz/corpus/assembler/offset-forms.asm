# Offsets: decimal, 0x hexadecimal, 0 octal, cut to 16 bits, then -64 to 63.
addi r1, r1, 0x3F    # 63
addi r1, r1, 017     # octal 15
addi r1, r1, 08      # 0: the octal number ends at the 8
addi r1, r1, 018     # 1
addi r1, r1, -64     # the lowest, field 0x40
addi r1, r1, -0x40   # the same
addi r1, r1, 65535   # -1 in 16 bits
addi r1, r1, 65536   # 0 in 16 bits
addi r1, r1, 4294967297  # past 32 bits it stays at 2147483647, -1 in 16 bits
lw r2, r0, data      # a label's address is the offset
sw r2, r1, data
data: .fill 7
