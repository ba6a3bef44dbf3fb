// The answer a class is graded against, from --answer (and --compare):
// an expectations file, a reference solution, or one of each.
#ifndef GRADER_ANSWER_H
#define GRADER_ANSWER_H

#include "grader/expectations.h"

#include <string>
#include <vector>

// The expectations a solution's reference run sets: for each member of
// `compare` (comma-separated; null: "memory,halts,pipeline-agrees", refused
// when the run changes no labelled word):
//   registers   r1..r7 as the run left them;   rN   one of them
//   memory      every labelled word the run changed, by its label
//   mem[X]      one word, by label, label+N or address
//   halts, no-red-cells, pipeline-agrees, cycles (no more cycles than the solution's pipeline
//               on each build of `builds`, the forwarding of each build graded)
// False, with the trouble said, when the solution does not assemble or never
// halts, or a member is unknown. `note` receives what `memory` leaves out:
// the words the run changed that have no label.
bool solution_expectations(const char *solution, const char *compare,
                           const std::vector<bool> &builds, std::vector<Expected> &expectations,
                           std::string &trouble, std::string &note);

#endif
