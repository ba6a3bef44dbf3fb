# Labels: used before they are defined, alone on a line, after a tab.
        bne r0, r1, end    # forward: end is address 5
        .fill end
start:
again:
        .fill again        # start and again both name address 2
loop:	add r1, r2, r3
:       .fill start        # a lone colon labels address 4; nothing can name it
end:    .fill loop
1st:    .fill 1st          # a label starting with a digit is read as the number 1
fifteen_chars15: .fill fifteen_chars15
