# The word address is a signed 16-bit number: after 32767 comes -32768.
          .space 0x7fff         # 32767 words; the count may be hexadecimal
last:     .fill last            # address 32767, written 7fff
wrapped:  .fill wrapped         # address -32768, written 8000
          bne r0, r0, last      # displacement -3, worked out in 16 bits
          foo                   # reported at address -32766
