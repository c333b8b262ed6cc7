// The main window of Quenwick as plain state: its controls (headless, drawn by the desktop
// backend), the values of the archive pipeline and the few things a run asks of the
// desktop. The handlers are free functions over it; tests make their own window.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "MissionText.h"
#include "NvgRules.h"
#include "TCheckBox.h"
#include "TLabel.h"
#include "TListBox.h"
#include "TStatusBar.h"

struct TfrmReqMods;

struct TfrmMainNVG {
    TfrmMainNVG();

    // Window place and size (outer), designed at 229, 107.
    int Top = 107, Left = 229, Height = 583, Width = 593;

    TStatusBar barStatus;
    TLabel lblLineCount;
    TLabel lblReplacements;
    TListBox lstChanges;
    TLabel lblVarnom;
    TCheckBox chkLogChanges;  // never shown: every change is logged
    TCheckBox chkEnableNVG;   // checked: night operation
    TCheckBox chkAll;
    TLabel lblOpsMode;
    std::string btnOpsModeHint;
    int btnOpsModeGlyph = 0;  // picture resource: 1000 day, 1001 night
    bool btnOpsModeDown = false;
    // The nine module boxes of grpModules, in rule order.
    std::array<TCheckBox, nvgModuleCount> modules;
    TCheckBox chkBackupMiz;
    std::string dlgInitialDir;    // the open dialog's start folder
    bool controlsLocked = false;  // menus, grpApply, chkBackupMiz, three buttons, lblVarnom

    // Program-wide values of the pipeline.
    std::string missionPath;  // folder of the last archive, with a trailing separator
    bool missionExtracted = false;
    std::string archivePath;  // the last archive dropped or opened
    std::string backupFile;
    std::string missionFile;  // "mission", "failure" or "invalid"
    std::string workFolder;   // the archive's folder + "tmp-nvg-7z/"
    std::string sevenZipExe;  // the 7-Zip program, "" when none was found
    std::string archiveName;
    std::vector<std::string> sevenZipArgs;
    MissionText missionLines;
    std::vector<LineChange> outputLines;  // the lines the last pass changed

    // One run at a time: drops and Repeat are refused while a run is under way, and a close
    // asked for meanwhile waits for its end.
    bool running = false;
    bool closeRequested = false;

    // Filled by the About window; read for the About message and the log header.
    std::string versionCaption;
    TfrmReqMods* reqMods = nullptr;

    // What a run asks of the desktop; each may be left empty.
    std::function<void(bool busy)> busyCursor;
    std::function<void()> processMessages;    // let the window repaint and answer input
    std::function<void()> controlsChanged;    // redraw after lock, unlock or a check change
    std::function<void()> closeWindow;        // a close that waited for the run
    std::function<std::string()> openDialog;  // the chosen file, "" when cancelled
    std::function<void()> showAbout;          // the About window, modal
    std::function<void()> showInstructions;   // the Instructions window, modal
    // The portable 7-Zip input box: returns the answer, "" when cancelled.
    std::function<std::string(const std::string& caption, const std::string& prompt)> inputBox;
};

// The change log: one line appended, nothing selected.
void AddLog(TfrmMainNVG& w, const std::string& text);
bool AllModulesChecked(const TfrmMainNVG& w);
bool NoModuleChecked(const TfrmMainNVG& w);
NvgSelection CurrentSelection(const TfrmMainNVG& w);

// Settings, read at start-up and written at close, in the program's INI file.
void FormCreate(TfrmMainNVG& w, const std::string& iniFile);
// Returns false when a run is under way: the close then waits for its end.
bool FormCloseQuery(TfrmMainNVG& w);
void FormClose(TfrmMainNVG& w, const std::string& iniFile);

void chkEnableNVGMouseUp(TfrmMainNVG& w);  // the day/night display
void chkAllMouseUp(TfrmMainNVG& w);
void chkMouseUp(TfrmMainNVG& w);
void btnOpsModeClick(TfrmMainNVG& w);

// Ctrl+Alt+A, I, V; key is the virtual-key code of a letter.
void FormKeyDown(TfrmMainNVG& w, int key, bool ctrl, bool alt);
void btnSaveClick(TfrmMainNVG& w);
// The About message of the main window; versionCaption is the About window's version.
std::string AboutMessage(const std::string& versionCaption);
void mnuAboutClick(TfrmMainNVG& w);
void mnuPathTo7ZipClick(TfrmMainNVG& w);

// Intake and the run.
void WMDropFiles(TfrmMainNVG& w, const std::vector<std::string>& files);
void btnOpenClick(TfrmMainNVG& w);
void btnRepeatClick(TfrmMainNVG& w);
void btnClearClick(TfrmMainNVG& w);
void ProcessArchive(TfrmMainNVG& w, std::string path);
std::string ExtractArchive(TfrmMainNVG& w, std::string path);
bool UpdateArchive(TfrmMainNVG& w, std::string path);

// The name of the backup: the archive path with its extension replaced by its date,
// ".yyyymmdd_hhmmss".
std::string BackupFileName(const std::string& archivePath, double archiveDateTime);

extern const char* const kNvgWorkFolderName;  // "tmp-nvg-7z"
