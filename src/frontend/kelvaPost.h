// The post-processing program: its usage and help texts, the three commands
// run on a results folder (VTK export, nodal tables, cleaning after a crash),
// each through the run's folder context, the parsing of the -var switches of
// the nodal tables, and the report of an error that escapes a command.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "results/nodalTable.h"

namespace kelva {

class folderContext;
class mooringSystem;
class numLib;

// Names of the printable nodal variables, in switch order; the last one, the
// s-plot, has no -var number of its own.
inline const std::vector<std::string> printVariableNames(nodalTableNames.begin(), nodalTableNames.end());

// The 8 print switches chosen by a -var argument such as (1,4,7): numbers 1 to
// 7 turn on their variable, others are ignored; the s-plot is on whenever some
// variable was chosen.
std::vector<bool> getPrintSwitches(const std::string& text);

void printNodalHelp();
// The short text for a call that asks for nothing.
void printUsage();
// --help: every command and option, and examples that paste into a shell.
void printHelp();

// -vtk: per output time one VTK file of every cable and a line of
// timeOfIndex.txt; at the end one <cable>.vtk.series per cable, so that
// ParaView plays each cable with its real times.
void kelva2VTK(folderContext& context);
// One line of timeOfIndex.txt.
void printVTKtimeIndex(std::ostream& out, double time, int index);
// The VTK file of output index `index` of every cable, in the system's order.
void printCables2VTK(const std::string& outputName, const mooringSystem& system, int index);

// -print: per cable and selected variable a table with one row per output
// time, and outputTime.dat.
void printNodal(folderContext& context);
// One row per table of every cable; the tables of cable k are files[k *
// stride] to files[k * stride + stride - 1], in switch order (null: not written).
void printNodalCableValues(const mooringSystem& system, const numLib& basisSet, double time, int stride,
                           std::ostream* const* files);

// -clean: rewrites a results folder left by a crashed and restarted run so
// that every file holds each stored time once. false when a file could not be
// repaired (that file keeps its original content and has been reported).
bool cleanOutput(folderContext& context);

// The one guard, for main, inside a catch block: reports the exception being
// handled as a fatal error and ends the run with exit code 1. A failure that
// carries its own complete message is reported as it stands; any other (out
// of memory, the file system, a library) says what the program was doing.
[[noreturn]] void reportEscapedError(const std::string& doing);

}  // namespace kelva
