        nop
        .fill 3
  café: .space 0
