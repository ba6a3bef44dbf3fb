# Code that is what it says: no warning. “Quotes” in a comment are fine.
start:  lw   r1, r0, n        # a label as an offset
        addi r2, r0, -1
loop:   add  r3, r3, r1
        addi r1, r1, -1
        bne  r1, r0, loop
        sw   r3, r0, sum
        exc  1                  # the halt word
n:      .fill 4
sum:    .fill 0
end:
