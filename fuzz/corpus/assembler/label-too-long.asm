fifteen_chars15: nop
sixteen_chars_16: halt
