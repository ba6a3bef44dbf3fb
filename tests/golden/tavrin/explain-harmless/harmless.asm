# A stale read that did no harm.
#
# The second instruction reads r1 in EX while the first, in WB, writes it:
# it reads the register file's old value, r1's reset value 1111. The first
# writes that very value back (1111 + 0), and the reference's r1 holds it
# too, so the read did no harm: it is named, apart, and given no advice.
        addi r1, r1, 0
        addi r2, r1, 3          # reads r1 directly behind its write
        halt
