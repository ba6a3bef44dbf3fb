# The load's base is read stale behind the addi. A bubble that adds no word
# would mend it; a nop typed in after the addi does not: the load, still
# outside the loaded words, then delivers a leftover value, in the reference
# the nop's result and in the pipeline the addi's. No instruction between is
# advised.
        addi r1, r0, 20
        lw   r2, r1, 0
        halt
