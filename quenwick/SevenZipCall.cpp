/*
 * Puts program ahead of args and runs them through RunProcess in folder, returning its start and
 * exit outcome as a SevenZipRun.
 */
#include "SevenZipCall.h"

#include "Process.h"

SevenZipRun RunSevenZipIn(const std::string& program, const std::vector<std::string>& args,
                          const std::string& folder, std::string* output) {
    SevenZipRun run;
    // Empty program: RunProcess is not called.
    if (program.empty()) return run;
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessResult r = RunProcess(argv, folder, output);
    run.started = r.started;
    run.exitKnown = r.exited;
    run.exitCode = r.exitCode;
    return run;
}
