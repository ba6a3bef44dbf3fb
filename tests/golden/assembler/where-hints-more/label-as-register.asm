count:  .fill 3
        add r1, count, r1
