#pragma once

#include <string>

#include <QProcessEnvironment>
#include <QStringList>

namespace nubric::test {

// What a program run to its end printed, and how it ended (-1 for a crash or
// a run past its deadline).
struct ProcessRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program in a folder (empty: this one) with an environment, each run
// with a deadline of 60 s.
ProcessRun runProcess(const QString& program, const QStringList& arguments, const QString& folder = {},
                      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The path of a program on PATH; empty when it is not installed.
QString installedProgram(const QString& name);

}  // namespace nubric::test
