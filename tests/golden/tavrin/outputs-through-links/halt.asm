	halt
