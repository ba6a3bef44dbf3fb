# Pass one counts in 16 bits as well: the add below is at address -32768.
          .space 32767
          nop
          add r1, r2
