// The main window of Quenwick: its controls, the values of the archive pipeline and the
// handlers. The handlers are free functions over the window, so tests drive them on a
// window of their own without a desktop.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ArchivePlace.h"
#include "Buttons.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "FileUtils.h"
#include "Forms.h"
#include "Menus.h"
#include "MissionText.h"
#include "NvgRules.h"
#include "TCheckBox.h"
#include "TLabel.h"
#include "TListBox.h"
#include "TStatusBar.h"
#include "WorkFolder.h"

class TfrmMainNVG : public TForm {
  public:
    explicit TfrmMainNVG(TComponent* owner = nullptr);

    // Published controls, in their declared order (a container before what it holds).
    TStatusBar barStatus{this};
    TLabel lblLineCount{this};
    TLabel lblReplacements{this};
    TListBox lstChanges{this};
    TLabel lblVarnom{this};
    TGroupBox grpApply{this};
    TCheckBox chkLogChanges{this};  // never shown: every change is logged
    TMainMenu mnuMain{this};
    TMenuItem mnuFile{this, &mnuMain.Items()};
    TMenuItem mnuOpen{this, &mnuFile};
    TMenuItem N1{this, &mnuFile};
    TMenuItem mnuSave{this, &mnuFile};
    TMenuItem mnuClear{this, &mnuFile};
    TMenuItem mnuSettings{this, &mnuMain.Items()};
    TMenuItem mnuPathTo7Zip{this, &mnuSettings};
    TMenuItem mnuHelp{this, &mnuMain.Items()};
    TMenuItem mnuInstructions{this, &mnuHelp};
    TMenuItem mnuAbout{this, &mnuHelp};
    TMenuItem mnuExit{this, &mnuMain.Items()};
    TOpenDialog dlgOpenMission{this};
    TSpeedButton btnOpen{this};
    TSpeedButton btnSave{this};
    TSpeedButton btnClear{this};
    TPanel Panel1{this, &grpApply};
    TCheckBox chkEnableNVG{this, &Panel1};  // checked: night operation
    TCheckBox chkAll{this, &Panel1};
    TLabel lblOpsMode{this, &Panel1};
    TSpeedButton btnOpsMode{this, &Panel1};
    TGroupBox grpModules{this, &Panel1};
    TCheckBox chkHornets{this, &grpModules};
    TCheckBox chkVipers{this, &grpModules};
    TCheckBox chkHarriers{this, &grpModules};
    TCheckBox chkMirages{this, &grpModules};
    TCheckBox chkHinds{this, &grpModules};
    TCheckBox chkApaches{this, &grpModules};
    TCheckBox chkSkyhawks{this, &grpModules};
    TCheckBox chkBackupMiz{this};
    TCheckBox chkEagles{this, &grpModules};
    TCheckBox chkPhantoms{this, &grpModules};
    TSpeedButton btnRepeat{this};

    // The module boxes in rule order.
    std::array<TCheckBox*, nvgModuleCount> modules;

    // Program-wide values of the pipeline.
    std::string missionPath;  // folder of the last archive, with a trailing separator
    bool missionExtracted = false;
    std::string archivePath;  // the last archive dropped or opened
    std::string backupFile;
    std::string missionFile;  // "mission", "failure" or "invalid"
    std::string sevenZipExe;  // the 7-Zip program, "" when none was found
    std::string archiveName;
    std::vector<std::string> sevenZipArgs;
    // Where the archive taken in stands, its folders held from its intake to the next one:
    // the run, the backup, the replacement and the change log act only through them. The
    // archive is replaced only while it is still in the state the run read, else the work
    // folder is kept.
    ArchivePlace place;
    FileStamp archiveStamp;
    bool keepWorkFolder = false;
    // The run's own work folder, held from its extraction to its end, and the archive copy
    // in it as 7-Zip found it: only that very file is packed.
    WorkFolderHold workHold;
    FileStamp workCopyStamp;
    std::vector<std::string> archiveEntries;  // every entry path of that copy
    MissionText missionLines;
    std::vector<LineChange> outputLines;  // the lines the last pass changed

    // One run at a time: drops and Repeat are refused while a run is under way, and a close
    // asked for meanwhile waits for its end.
    bool running = false;
    bool closeRequested = false;
    // The settings file; the program's own unless a test sets another.
    std::string iniFile;
};

extern TfrmMainNVG* frmMainNVG;

// The change log: one line appended, nothing selected.
void AddLog(TfrmMainNVG& w, const std::string& text);
// Only the check boxes among grpModules' children count.
bool AllModulesChecked(TfrmMainNVG& w);
bool NoModuleChecked(TfrmMainNVG& w);
NvgSelection CurrentSelection(const TfrmMainNVG& w);
// The controls a run disables, in their order, and enables again in the reverse order.
void SetRunControlsEnabled(TfrmMainNVG& w, bool enabled);

// Settings, read at start-up and written at close, in w.iniFile.
void FormCreate(TfrmMainNVG& w);
// False while a run is under way: the close then happens when the run is over.
bool FormCloseQuery(TfrmMainNVG& w);
void FormClose(TfrmMainNVG& w);

void chkEnableNVGMouseUp(TfrmMainNVG& w);  // the day/night display
void chkAllMouseUp(TfrmMainNVG& w);
void chkMouseUp(TfrmMainNVG& w);
void btnOpsModeClick(TfrmMainNVG& w);

// Ctrl+Alt+A, I, V (virtual-key codes of letters).
void FormKeyDown(TfrmMainNVG& w, WORD key, TShiftState shift);
// Saves the change log beside the archive, never over the archive itself, giving group and
// others no right the archive does not give them.
void btnSaveClick(TfrmMainNVG& w);
// The About message; versionCaption is the About window's version.
std::string AboutMessage(const std::string& versionCaption);
void mnuAboutClick(TfrmMainNVG& w);
void mnuPathTo7ZipClick(TfrmMainNVG& w);
// Bound to no control: a "BINGO!" box with a beep, and the About window's version summary.
void chkAllClick(TfrmMainNVG& w);
void mnuInfoClick(TfrmMainNVG& w);

// Intake and the run. Only a drop that starts a run is taken in; a refused one changes
// nothing. The run works only in the folders of the place the intake took.
void WMDropFiles(TfrmMainNVG& w, const std::vector<std::string>& files);
// Whether WMDropFiles would start a run with files now.
bool DropStartsRun(const TfrmMainNVG& w, const std::vector<std::string>& files);
void btnOpenClick(TfrmMainNVG& w);
void btnRepeatClick(TfrmMainNVG& w);
void btnClearClick(TfrmMainNVG& w);
// Takes an archive in: archivePath, missionPath and the place the run and the save use.
void TakeArchive(TfrmMainNVG& w, ArchivePlace place);
void ProcessArchive(TfrmMainNVG& w, const ArchivePlace& place);
std::string ExtractArchive(TfrmMainNVG& w, const ArchivePlace& place);
bool UpdateArchive(TfrmMainNVG& w, const ArchivePlace& place);

// The name of the backup: the archive path with its extension replaced by its date,
// ".yyyymmdd_hhmmss".
std::string BackupFileName(const std::string& archivePath, double archiveDateTime);

extern const char* const kNvgWorkFolderName;  // "tmp-nvg-7z"
