// The post-processing program: its usage text, the three commands run on a
// results folder (VTK export, nodal tables, cleaning after a crash) and the
// parsing of the -var switches of the nodal tables.
#pragma once

#include <string>
#include <vector>

namespace kelva {

class reader;

// Names of the printable nodal variables, in switch order; the last one, the
// s-plot, has no -var number of its own.
inline const std::vector<std::string> printVariableNames = {"tension",  "strain",  "strainRate",     "position",
                                                            "velocity", "tangent", "endPointValues", "sPlot"};

// The 8 print switches chosen by a -var argument such as (1,4,7): numbers 1 to
// 7 turn on their variable, others are ignored; the s-plot is on whenever some
// variable was chosen.
std::vector<bool> getPrintSwitches(const std::string& text);

void printNodalHelp();
void printUsage();

void kelva2VTK(int argc, char** argv, reader& caseReader);
void printNodal(int argc, char** argv, reader& caseReader);
void cleanOutput(int argc, char** argv, reader& caseReader);

}  // namespace kelva
