        halt
table:  .space 600
        .fill 1
