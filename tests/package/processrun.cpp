/*
 * Runs a program to its end or to a 60-second deadline, and gathers its exit code and output for
 * the tests; installedProgram lets a test skip a check when a program is not on PATH.
 */
#include "processrun.h"

#include <QProcess>
#include <QStandardPaths>

namespace nubric::test {

namespace {
constexpr int kDeadlineMs = 60000;
}

ProcessRun runProcess(const QString& program, const QStringList& arguments, const QString& folder,
                      const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // Closing the write channel gives the child end of input at once, so a program that reads
    // standard input does not wait out the deadline.
    process.closeWriteChannel();
    ProcessRun run;
    // Past the deadline the process is killed and exitCode stays -1; a crash also leaves -1, since
    // only a normal exit records the code.
    if (!process.waitForFinished(kDeadlineMs)) {
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
    }
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

QString installedProgram(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

}  // namespace nubric::test
