# bne: a label's displacement is counted from the word after the bne; a
# number is the displacement itself.
self:   bne r1, r2, self     # -1
        bne r1, r2, 65535    # -1 as well, cut to 16 bits
        bne r1, r2, 3        # 3, not address 3
back:   nop
        bne r0, r7, back     # -2
        bne r0, r7, ahead    # 63, the farthest forward
low:    .space 63
ahead:  bne r1, r0, low      # -64, the farthest back
        halt
