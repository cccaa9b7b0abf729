// The post-processing program: its usage text, the three commands run on a
// results folder (VTK export, nodal tables, cleaning after a crash) and the
// parsing of the -var switches of the nodal tables.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "results/nodalTable.h"

namespace kelva {

class fatigueOptions;
class mooringSystem;
class numLib;
class reader;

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

// Every command starts here: a first argument that is empty or names no
// folder, or a folder without setup.txt or without a stored time in
// time.dat, ends the run with a message naming the folder and what is
// missing, before anything is created.
void requireResultsFolder(const std::string& folder);

// -vtk: per output time one VTK file of every cable and a line of
// timeOfIndex.txt; at the end one <cable>.vtk.series per cable, so that
// ParaView plays each cable with its real times.
void kelva2VTK(int argc, char** argv, reader& caseReader);
// One line of timeOfIndex.txt.
void printVTKtimeIndex(std::ostream& out, double time, int index);
// The VTK file of output index `index` of every cable, in the system's order.
void printCables2VTK(const std::string& outputName, const mooringSystem& system, int index);

// -print: per cable and selected variable a table with one row per output
// time, and outputTime.dat.
void printNodal(int argc, char** argv, reader& caseReader);
// One row per table of every cable; the tables of cable k are files[k *
// stride] to files[k * stride + stride - 1], in switch order (null: not written).
void printNodalCableValues(const mooringSystem& system, const numLib& basisSet, double time, int stride,
                           std::ostream* const* files);

// -clean: rewrites a results folder left by a crashed and restarted run so
// that every file holds each stored time once. false when a file could not be
// repaired (that file keeps its original content and has been reported).
bool cleanOutput(int argc, char** argv, reader& caseReader);

// -range: per cable the minimum, mean, standard deviation and maximum of the
// tension and the strain at every point over the output times, as a table
// and a range graph, and the end tensions of all cables in processed/ends.dat.
void printRange(int argc, char** argv, reader& caseReader);

// -fatigue: per cable the rainflow-counted damage, fatigue life,
// damage-equivalent load and largest tension range at every point over the
// output times, as a table and a damage graph, and the same at the cable
// ends of all cables in processed/fatigue_ends.dat.
void printFatigue(int argc, char** argv, reader& caseReader, const fatigueOptions& options);
// For main, inside a catch block: reports the exception being handled (out of
// memory, or any other that no part of the program handles) as a fatal error
// that says what the program was doing, and ends the run with exit code 1.
[[noreturn]] void reportEscapedError(const std::string& doing);

}  // namespace kelva
