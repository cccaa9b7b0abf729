/*
 * Prints fatal errors and numeric rows to the console. Every fatal path ends in fatal(), which
 * flushes its text and calls endProcess(). endProcess() runs the installed stop handler first,
 * then the exit handler with the code, then std::exit.
 */
#include "input/printer.h"

#include <cstdlib>
#include <iostream>
#include <utility>

#include "results/numberWriter.h"

namespace kelva {

namespace {

printer::exitHandler installedExitHandler = nullptr;
std::function<void()> installedStopHandler;

}  // namespace

void printer::setExitHandler(exitHandler handler) { installedExitHandler = handler; }

void printer::setStopHandler(std::function<void()> handler) { installedStopHandler = std::move(handler); }

void printer::endProcess(int code) {
    // The stop handler is taken out before it runs, so a fatal error raised inside it does not run
    // it again.
    if (installedStopHandler) std::exchange(installedStopHandler, nullptr)();
    if (installedExitHandler != nullptr) installedExitHandler(code);
    std::exit(code);
}

void printer::fatalExit() { fatal("* * * Terminating kelva simulation * * * \n\n\n", 1); }

void printer::fatalError(const std::string& message) {
    std::cout << "* * * * * * * * * * * A FATAL ERROR HAS OCCURED * * * * * * * * * * *\n\n\t" << message << "\n\n"
              << std::endl;
    fatalExit();
}

void printer::fatalNotFound(const std::string& key, const std::string& example) {
    std::cout << "* * * FATAL ERROR * * * \n\tCannot find value of " << key << " in input file. \n" << std::endl;
    if (!example.empty()) std::cout << "Expected input of format : \n\t" << key << " = " << example << "\n\n" << std::endl;
    fatalExit();
}

void printer::fatalCheckSize(int found, int expected, const std::string& name) {
    if (found == expected) return;
    std::cout << "Expected vector of size " << expected << " for input " << name << ". Found length " << found
              << std::endl;
    // Prints the general fatal banner with an empty message, then exits with code 1.
    fatalError("");
}

void printer::fatalMessage(const std::string& text) { fatal(text + "\n", 1); }

void printer::fatal(const std::string& text, int code) {
    std::cout << text << std::flush;
    endProcess(code);
}

void printer::printMatrix(std::ostream& out, const int& rows, const int& cols, const double* values) {
    for (int i = 0; i < rows; ++i) {
        {
            // The inner scope ends the numberWriter before the line end is written.
            numberWriter row(out);
            // Values are row-major: in a 2 by 3 matrix, row 1 column 0 is values[3].
            for (int j = 0; j < cols; ++j) row << '\t' << values[j + i * cols];
        }
        out << std::endl;
    }
}

void printer::printMatrix(std::ostream& out, const int& rows, const int& cols, const std::vector<double>& values) {
    printMatrix(out, rows, cols, values.data());
}

void printer::printLine(std::ostream& out, const int& n, const double& time, const double& scale,
                        const double* values) {
    numberWriter row(out);
    row << time;
    // Each value is multiplied by scale; the time is written unscaled.
    for (int i = 0; i < n; ++i) row << '\t' << values[i] * scale;
    row << '\n';
}

}  // namespace kelva
