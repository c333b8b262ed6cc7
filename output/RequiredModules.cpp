/*
 * Writes the required-modules list to the CSV, one row per module numbered from 1, such as
 * "1;name;".
 */
#include "CsvField.h"
#include "Output.h"

void WriteRequiredModules(ScanState& s, const TStringList& modules) {
    if (modules.Empty()) return;
    s.AddCsvLine("Required Modules:");
    std::string line;
    for (int i = 0; i < modules.Count(); ++i) {
        line.clear();
        AppendInt(line, i + 1);
        line += ';';
        AppendField(line, modules[i]);
        s.AddCsvLine(line);
    }
}
