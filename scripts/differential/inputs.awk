# Writes COUNT generated inputs of each kind into DIR: assembly sources
# (asm/N.asm), machine code (hex/N.hex) and table files (tbl/N.tbl). Seeded,
# so a given SEED always gives the same files. The sources mix good statements
# with the mistakes students make (upper case, typos, comments in the wrong
# place, r8, far offsets, undefined and duplicate labels); the machine code
# mixes words with junk, blanks, tabs and long lines; the tables vary their
# header, times, values and stage fields.
#
# usage: awk -v DIR=dir -v COUNT=n -v SEED=s -f inputs.awk
function pick(list,    n, items) { n = split(list, items, " "); return items[int(rand() * n) + 1] }
# One of the texts between the bars, blanks and tabs included.
function blank(list,    n, items) { n = split(list, items, "|"); return items[int(rand() * n) + 1] }
function chance(p) { return rand() < p }
function hexword(    w) { return sprintf("%04x", int(rand() * 65536)) }
function reg() {
    if (clean || chance(0.9)) return "r" int(rand() * 8)
    return pick("r8 r9 R1 7 8 010 0x5 r1x x -1 65536 # ;")
}
function number() {
    if (clean) return chance(0.8) ? int(rand() * 128) - 64 : pick("0x3f 017 08 -64 +5 0")
    if (chance(0.7)) return int(rand() * 140) - 70
    return pick("0x3f 017 08 -64 64 65535 0x100 -0 +5 1e3 loop end data far lopp Loop")
}
function label_name() { return pick("loop end data far x a1 loop") }
function mnemonic() {
    if (clean || chance(0.93)) return pick("add addi nand lui sw lw bne jalr nop halt lli movi .fill .space sys exc")
    return pick("ADDI Add hlt mov # ; ld loop:add")
}
# Whether operand i of mnemonic m names a register.
function is_register(m, i) {
    if (m ~ /^(\.fill|\.space|sys|exc)$/) return 0
    return i == 1 || (i == 2 && m !~ /^(lui|lli|movi)$/) || m ~ /^(add|nand)$/
}
function operands(m,    n, i, text, sep) {
    n = m ~ /^(add|addi|nand|sw|lw|bne)$/ ? 3 : m ~ /^(jalr|lui|lli|movi)$/ ? 2 : m ~ /^(nop|halt)$/ ? 0 : 1
    if (!clean && chance(0.08)) n--
    if (!clean && chance(0.05)) n++
    text = ""
    for (i = 1; i <= n; i++) {
        sep = i == 1 ? blank("\t| |   ") : blank(", |,|,\t| |  ,")
        if (m == ".space" && (clean || !chance(0.1))) text = text sep int(rand() * 4) - (chance(0.05) ? 2 : 0)
        else text = text sep (is_register(m, i) ? reg() : number())
    }
    return text
}
# Half the sources are clean: they assemble, labels and all.
function source(file,    lines, i, line, m, end) {
    clean = chance(0.5)
    lines = int(rand() * 30) + 1
    for (i = 0; i < lines; i++) {
        line = ""
        if (clean) line = "l" i ":" blank("\t|  | ")
        else if (chance(0.25)) line = label_name() ":" blank("\t|  | ")
        else line = blank("\t|  | ")
        if (chance(0.05)) { line = (clean ? "" : line) "# a comment" }
        else if (chance(0.04)) { line = "" }
        else if (clean && chance(0.2)) line = line pick("bne lw sw") " r1, r2, l" int(rand() * lines)
        else {
            m = mnemonic()
            line = line m operands(m)
            if (chance(0.15) && !(clean && m ~ /^(nop|halt|jalr|lui|lli|movi)$/))
                line = line blank("\t|  | ") (clean ? "# dec" : blank("#dec|# dec|; comment|;"))
        }
        end = chance(0.03) ? "\r\n" : "\n"
        printf "%s%s", line, end > file
    }
    if (chance(0.8)) print "\thalt" > file
    close(file)
}
function machine_code(file,    words, i, line) {
    words = int(rand() * 40)
    line = ""
    for (i = 0; i < words; i++) {
        if (chance(0.05)) line = line blank("zz|-1|FFFF|10000|0x1f|\t|")
        else line = line (chance(0.1) ? hexword() : pick("2081 24ff c47e 6400 a080 8081 e071 0000 e071 2fff 1234"))
        if (chance(0.7)) { print line > file; line = "" } else line = line blank(" |  |\t")
    }
    if (chance(0.05)) { for (i = 0; i < 120; i++) line = line " " hexword() }
    if (line != "") printf "%s%s", line, chance(0.5) ? "\n" : "" > file
    close(file)
}
function stage(    pc, op, v) {
    if (chance(0.1)) return pick("XXXXXXXXXXXX 000000000000 xxxx0123 xx 0")
    v = int(rand() * 8) + 16 * int(rand() * 256) + 4096 * int(rand() * 8) + 65536 * int(rand() * 8)
    return sprintf("xxxx%08x", v)
}
function table(file,    names, n, i, t, rows, line, halt) {
    n = split(file, parts, "/")
    print "% " parts[n] > file
    if (chance(0.9)) print "% logic simulation" > file
    print "INPUTS clk reset;" > file
    names = chance(0.7) ? "pc IF ID EX state ncycles alu" : blank("a b c;|\"x y\" z;|IF ID|state ncycles mdata")
    print "OUTPUTS " names (chance(0.8) ? ";" : "") > file
    if (chance(0.1)) print "OUTPUTS extra;" > file
    if (chance(0.95)) print "PATTERN" > file
    n = split(names, _, " ")
    rows = int(rand() * 30)
    t = int(rand() * 3) * 10
    halt = int(rand() * 40)
    for (i = 0; i < rows; i++) {
        t += pick("2 5 5 10 10 0.0005 12.5")
        line = sprintf("%6s> 1 0 =", chance(0.03) ? "abc" : t)
        if (chance(0.03)) line = sprintf("%6s> 1 0", t)
        else {
            line = line " " sprintf("%04x", i) " " stage() " " stage() " " stage()
            line = line " " (i == halt ? "000011HALT" : pick("000010RUN 000001RESET 01 XXXXXXXXXX")) " " sprintf("%04x", i) " " pick("0000 XXXX a&b <x>")
        }
        print line (chance(0.03) ? "\r" : "") > file
    }
    if (chance(0.1)) print ";" > file
    close(file)
}
BEGIN {
    srand(SEED)
    for (k = 0; k < COUNT; k++) {
        source(sprintf("%s/asm/%04d.asm", DIR, k))
        machine_code(sprintf("%s/hex/%04d.hex", DIR, k))
        table(sprintf("%s/tbl/%04d.tbl", DIR, k))
    }
}
