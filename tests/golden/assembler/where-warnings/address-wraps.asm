        halt
        .space 32767
last:   .fill last
