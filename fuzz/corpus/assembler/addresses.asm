# Addresses: .space n takes n words, movi two.
        .fill buffer
        .fill after
buffer: .space 4
after:  movi r1, buffer
next:   .fill next
        .space 1
        .fill next
