# The first ten Fibonacci numbers, written into memory from `fib` on.
#
#   r1  address of the next number
#   r2  F(n), r3 F(n+1), r4 scratch
#   r5  address just past the table, where the loop stops
#
# Worked by hand: memory words 13 to 22 (`fib`) hold
#   0000 0001 0001 0002 0003 0005 0008 000d 0015 0022   (0 1 1 2 3 5 8 13 21 34)
# At the halt: r1 = 0017 (23, `end`), r2 = 0037 (F(10) = 55),
# r3 = 0059 (F(11) = 89), r4 = 0059, r5 = 0017; r6 and r7 keep 6666 and 7777.

        movi r1, fib            # movi takes a label: two words, lui then lli
        movi r5, end
        add  r2, r0, r0         # F(0) = 0
        addi r3, r0, 1          # F(1) = 1
loop:   sw   r2, r1, 0          # store F(n)
        add  r4, r2, r3         # F(n+2) = F(n) + F(n+1)
        add  r2, r3, r0
        add  r3, r4, r0
        addi r1, r1, 1
        bne  r1, r5, loop       # until the pointer reaches the end
        halt

fib:    .space 10               # ten words of 0, filled in by the loop
# A label alone on its line takes no word: `end` is the address after the table.
end:
