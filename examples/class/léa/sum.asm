# Ma solution : charger l'operande, ajouter 3, ranger la somme dans `result`,
# avec un nop là où une instruction lit le résultat de la précédente.
        addi r2, r0, 3          # r2 = 3 d'abord : l'ordre ne change rien
        lw   r1, r0, operande
        nop
        add  r3, r1, r2
        nop
        sw   r3, r0, result
        halt
operande: .fill 0x12
result: .fill 0
