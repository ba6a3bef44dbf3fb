# What one would write without tbl2html-cpu: a table file of the processor
# design to an HTML table, in plain POSIX awk (mawk, gawk, busybox awk).
#
# usage: awk -f tbl2html.awk [-v period=20] [-v start=30] TABLE > OUT.html
#
# It does the converter's work on well-formed tables: the output-signal names
# of the OUTPUTS lines become the headings; of the pattern lines
# ("TIME> INPUTS = OUTPUTS") it keeps those on the sampling grid start,
# start + period, ... (within 0.001, none before start); columns IF, ID and
# EX are decoded into the program counter and the mnemonic or the register
# numbers, ncycles into decimal, state into its name, and the row whose state
# is HALT ends the table. It leaves out the converter's handling of odd input
# (lines longer than 510 characters, values without a line end, fields too
# short to decode, "0x" prefixes), so on the tables of the benchmark it writes
# the same bytes as tbl2html-cpu.

BEGIN {
    if (period == "") period = 20
    if (start == "") start = 30
    period += 0
    start += 0
    split("add addi nand lui sw lw bne jalr", mnemonic, " ")
    for (i = 0; i < 16; i++) {
        hex_digit[substr("0123456789abcdef", i + 1, 1)] = i
        hex_digit[substr("0123456789ABCDEF", i + 1, 1)] = i
    }
    percent_lines = 0
    in_patterns = 0
    columns = 0
    printf "<HTML><TABLE BORDER>\n<TR bgcolor=CCCCFF><TH>time\n"
}

# The leading hexadecimal digits of `text` as a number (0 when there are none).
function hex(text,    value, i, c) {
    value = 0
    for (i = 1; i <= length(text); i++) {
        c = substr(text, i, 1)
        if (!(c in hex_digit)) break
        value = value * 16 + hex_digit[c]
    }
    return value
}

function floor(x) {
    return (x >= 0 || x == int(x)) ? int(x) : int(x) - 1
}

# %g as the converter prints it: an exponent has at least three digits.
function time_text(t,    text, e) {
    text = sprintf("%g", t)
    e = index(text, "e")
    if (e > 0 && length(text) - e == 3)
        text = substr(text, 1, e + 1) "0" substr(text, e + 2)
    return text
}

# A pipeline-stage register (kind 0 IF, 1 ID, 2 EX) after its first four
# characters: program counter in bits 11-4, halt flag in bit 3, opcode in
# bits 2-0, register numbers in bits 14-12, 18-16 and 22-20.
function stage_cell(field, kind,    v, cell) {
    v = hex(substr(field, 5))
    if (v == 0) return "<TD><BR>"
    cell = sprintf("<TD>%04x", int(v / 16) % 256)
    if (int(v / 8) % 2 == 1) return cell "<BR>halt"
    if (kind == 0) return cell "<BR>" mnemonic[v % 8 + 1]
    return cell sprintf("<br>%d %d %d", int(v / 4096) % 8, int(v / 65536) % 8,
                        int(v / 1048576) % 8)
}

# Header: two lines starting with %, then declarations up to PATTERN.
!in_patterns {
    if (percent_lines < 2) {
        if (substr($0, 1, 1) == "%") percent_lines++
        next
    }
    first = $0
    blank = index(first, " ")
    if (blank > 0) first = substr(first, 1, blank - 1)
    if (substr(first, 1, 7) == "PATTERN") {
        in_patterns = 1
        next
    }
    if (substr(first, 1, 7) == "OUTPUTS") {
        n = split(substr($0, blank + 1), names, " ")
        for (i = 1; i <= n; i++) {
            name = names[i]
            semicolon = index(name, ";")
            if (semicolon > 0) name = substr(name, 1, semicolon - 1)
            printf "<TH>%s\n", name
            role[columns++] = name
        }
    }
    next
}

substr($0, 1, 1) == ";" { exit }

{
    gt = index($0, ">")
    time = (gt > 0 ? substr($0, 1, gt - 1) : $0) + 0
    x = time - start
    d = x - period * floor(x / period + 0.5)
    if (d > 0.001 || d < -0.001 || start > time) next

    row = "<TR ALIGN=CENTER><TD>" time_text(time) "\n"
    rest = gt > 0 ? substr($0, gt + 1) : ""
    eq = index(rest, "=")
    halt = 0
    if (eq > 0) {
        n = split(substr(rest, eq + 1), values, " ")
        # The converter cuts fields at blanks only, so the last one keeps the
        # line end unless blanks follow it.
        if (n > 0 && substr($0, length($0), 1) != " ") values[n] = values[n] "\n"
        column = 0
        for (i = 1; i <= n; i++) {
            value = values[i]
            if (substr(value, 1, 1) == "=") continue
            name = role[column++]
            if (name == "IF") row = row stage_cell(value, 0)
            else if (name == "ID") row = row stage_cell(value, 1)
            else if (name == "EX") row = row stage_cell(value, 2)
            else if (name == "ncycles") row = row "<TD>" hex(value)
            else if (name == "state") {
                state = substr(value, 7)
                row = row "<TD>" state
                if (state == "HALT") halt = 1
            } else row = row "<TD>" value
        }
    }
    print row
    if (halt) exit
}

END { printf "</TABLE>\n</HTML>\n" }
