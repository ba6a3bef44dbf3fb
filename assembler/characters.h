// The bytes of a source line that a person does not see for what they are.
//
// A statement is read as printable ASCII: tokens end only at a blank, a tab,
// a comma or the line end, so any other byte is a letter of the word it lies
// in. Text pasted from a document brings characters that look like blanks,
// dashes or quotes (a no-break space, an en dash, curly quotes), and an editor
// may leave control characters or a byte that is no UTF-8; each is read as
// part of a word. A NUL byte ends what is read of its line.
#ifndef ASSEMBLER_CHARACTERS_H
#define ASSEMBLER_CHARACTERS_H

#include <string>

// Where a line's comment begins: its first '#' at the start of a word (the
// line's start, or after a blank, a tab or a comma); `length` when none.
long comment_start(const char *line, long length);

// The first character of `text[0..length)` outside printable ASCII (a tab and
// the line feed are allowed; so is a NUL, which the reader takes as an end).
struct OddCharacter {
    long column = -1;              // of its first byte, -1 when there is none
    long bytes = 0;                // its length: a UTF-8 sequence, or one byte
    std::string name;              // "U+00A0 (no-break space)", or "the byte 0xff (no UTF-8)"
    const char *instead = nullptr; // what to type in its place, when there is a plain form
};
OddCharacter find_odd_character(const char *text, long length);

// "pasted from a document? ...": what to do about `odd`.
std::string odd_character_advice(const OddCharacter &odd);

#endif
