# The words of a table file, for the testbench's $readmemh: one file a
# column, in the folder `dir`, one hexadecimal word a pattern line (x for an
# unknown digit), and `defines`, the command line's -D options: ROWS, each
# column's width in bits (W_IF=48) and WITH_NAME for each column there is.
# The times go to times.hex; a state's six binary digits, as a word, to
# state.hex (its name is the dump reader's to give). The pattern lines are
# those after PATTERN, as the table's reader takes them.
#
# usage: awk -v dir=DIR -f table_words.awk TABLE
function binary_word(text,    v, i, c) {
    v = 0
    for (i = 1; i <= length(text); i++) {
        c = substr(text, i, 1)
        if (c != "0" && c != "1") return "xx"
        v = v * 2 + c
    }
    return sprintf("%x", v)
}
patterns == 0 && $1 == "OUTPUTS" {
    for (i = 2; i <= NF; i++) { name = $i; sub(/;.*/, "", name); if (name != "") names[++count] = name }
}
patterns == 0 && $1 ~ /^PATTERN/ { patterns = 1; next }
patterns == 1 && $0 !~ /^;/ && $2 == ">" || patterns == 1 && $1 ~ />$/ {
    line = $0
    sub(/>/, " > ", line)
    n = split(line, f, " ")
    rows++
    printf "%x\n", f[1] > (dir "/times.hex")
    for (k = 1; k <= n && f[k] != "="; k++) {}
    printf "%s\n", f[3] > (dir "/clk.hex")
    printf "%s\n", f[4] > (dir "/reset.hex")
    for (c = 1; c <= count; c++) {
        value = f[k + c]
        if (names[c] == "state") value = binary_word(substr(value, 1, 6))
        gsub(/X/, "x", value)
        if (length(value) * 4 > width[c]) width[c] = length(value) * 4
        if (names[c] == "state") width[c] = 6
        printf "%s\n", value > (dir "/" names[c] ".hex")
    }
}
END {
    printf "-DROWS=%d", rows > (dir "/defines")
    for (c = 1; c <= count; c++) printf " -DWITH_%s -DW_%s=%d", names[c], names[c], width[c] > (dir "/defines")
    printf "\n" > (dir "/defines")
}
