// tavrin-grade: grades a folder of submissions against an answer.
//
//   tavrin-grade [options] --answer ANSWER SUBMISSIONS-FOLDER OUT-FOLDER
#ifndef GRADER_DRIVER_H
#define GRADER_DRIVER_H

// The whole program; returns the exit status: 0 when the batch was graded,
// whatever the students got; 1 for a bad command line, answer or output folder.
int grade_main(int argc, char **argv);

#endif
