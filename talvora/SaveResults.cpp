#include "SaveResults.h"

#include <list>

#include "FileUtils.h"

SaveNames SaveNamesFor(const std::string& archivePath) {
    return {ChangeFileExt(archivePath, ".log"), ChangeFileExt(archivePath, ".csv"),
            ChangeFileExt(archivePath, ".txt")};
}

TStringList DescriptionText(const ScanView& ui) {
    const std::string dashes(22, '-');
    TStringList text;
    text.Add(ui.lblMizName ? ui.lblMizName->Caption : "");
    text.Add(ui.lblDateTime ? ui.lblDateTime->Caption : "");
    text.Add(ui.lblTheatre ? ui.lblTheatre->Caption : "");
    const std::pair<const char*, TMemo*> sections[] = {{" DESCRIPTION", ui.memMission},
                                                       {" BLUES TASKING", ui.memBlues},
                                                       {" REDS TASKING", ui.memReds},
                                                       {" NEUTRALS TASKING", ui.memNeutrals}};
    for (const auto& [heading, memo] : sections) {
        text.Add("");
        text.Add(dashes);
        text.Add(heading);
        text.Add(dashes);
        text.Add("");
        if (!memo) continue;
        const TStringList shown = memo->DisplayedLines();
        for (int i = 0; i < shown.Count(); ++i)
            text.Add(shown[i]);
    }
    return text;
}

void SaveResults(TalvoraApp& app) {
    ScanState& s = app.scan;
    // Into the archive's folder as it was taken in, whatever its name leads to by now.
    const ArchivePlace& place = app.place;
    // Before any archive there is no name to save under.
    if (place.Empty()) {
        s.AddLog("Not saved: no mission archive yet :(");
        return;
    }
    // Named where they go: in that folder, as it is named now.
    const SaveNames names = SaveNamesFor(place.NamedNow(place.path));
    s.AddLog("Saving Overview to     '" + names.csv + "'.");
    s.AddLog("Saving Log to          '" + names.log + "'.");
    s.AddLog("Saving Descriptions to '" + names.txt + "'.");
    s.AddLog("");
    // The three files belong together: each is first written complete beside its name, and
    // only when all three are complete do they take the old files' places.
    std::list<SafeFileWriter> files;
    auto prepare = [&](const std::string& name, const TStringList& lines) {
        // The archive is the user's own file: a result is never written over it.
        if (IsArchiveItself(place, name)) {
            s.AddLog("Not saved: '" + name + "' is the archive itself :(");
            return;
        }
        SafeFileWriter& file = files.emplace_back(place.Beside(name));
        // The results tell what the archive holds: no one may read them who may not read it.
        file.LimitRights(ResultRights(place));
        file.Write(lines.Text());
        file.Close();
    };
    prepare(names.log, s.ui.lstAnalysis->Items());
    prepare(names.csv, s.csvLines);
    prepare(names.txt, DescriptionText(s.ui));
    for (SafeFileWriter& file : files)
        file.Commit();
}
