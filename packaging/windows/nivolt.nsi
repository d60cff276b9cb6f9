; The nivolt installer for Windows: a per-user install, no administrator rights.
; scripts/package-windows builds it with makensis from the zip's staged folder:
;   makensis -INPUTCHARSET UTF8 -DVERSION=0.3.0 -DSTAGE=<folder> -DFILES=<files.nsh> -DICON=<nivolt.ico>
;            -DOUTFILE=<setup.exe> nivolt.nsi
; FILES is an include file written from the staged folder, with two macros:
; REMOVE_PROGRAM_FILES (Delete of every staged file) and REMOVE_PROGRAM_FOLDERS (RMDir of every
; staged folder, deepest first), so that nothing the installer puts down is left behind.
;
; Command line (besides NSIS's own /S and /D=FOLDER):
;   setup.exe /S /GAMEDIR=<folder>   installs silently and installs the game from the folder;
;                                    the exit status is 3 when nivolt refuses the folder
;   uninstall.exe /S                 removes the program, its shortcuts and its entry;
;   uninstall.exe /S /REMOVEGAMEFILES   also removes %APPDATA%\nivolt (game files, settings)

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
; A file that cannot be written stops the install (which then takes away what it put down)
; rather than leaving a program without it; silently as well.
AllowSkipFiles off
ManifestDPIAware true
ManifestSupportedOS all

!ifndef VERSION | STAGE | FILES | ICON | OUTFILE
  !error "pass -DVERSION=, -DSTAGE=, -DFILES=, -DICON= and -DOUTFILE="
!endif

!define PRODUCT "nivolt"
!define PUBLISHER "nivolt developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\nivolt"
!define MANIFEST "nivolt-install.json"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\nivolt"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "nivolt installer"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 nivolt developers. GPL-3.0-or-later."

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include nsDialogs.nsh
!include WinMessages.nsh
!include "${FILES}"

Var DataDir            ; %APPDATA%\nivolt, where nivolt.exe --install puts the game files
Var GameDir            ; the folder with the player's copy of the game
Var GameInstalledFrom  ; the folder the game files were installed from in this run
Var GameStatus         ; nivolt.exe --install's exit status, or "error" when it could not start
Var GameOutput         ; what it printed

; The nine game files nivolt.exe --install copies, under the names it gives them, and its manifest.
!macro REMOVE_GAME_FILES_IN folder
  Delete "${folder}\vantor.exe"
  Delete "${folder}\vantortitl.exe"
  Delete "${folder}\TITLE.DAT"
  Delete "${folder}\TRAP.PIC"
  Delete "${folder}\QUOR.PIC"
  Delete "${folder}\DEMO.DAT"
  Delete "${folder}\TEXT1.DAT"
  Delete "${folder}\TEXT2.DAT"
  Delete "${folder}\TEXT3.DAT"
  Delete "${folder}\${MANIFEST}"
  RMDir "${folder}"
!macroend

; Everything the installer puts down: shortcuts, the staged files, the uninstaller, the folders
; (only when empty: the player may keep files of their own there) and the entry.
!macro REMOVE_PROGRAM
  Delete "$SMPROGRAMS\nivolt.lnk"
  Delete "$DESKTOP\nivolt.lnk"
  !insertmacro REMOVE_PROGRAM_FILES
  Delete "$INSTDIR\uninstall.exe"
  !insertmacro REMOVE_PROGRAM_FOLDERS
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
!macroend

Var GamePage
Var GameFolderRadio
Var GameFolderField
Var GameBrowseButton
Var GameSkipRadio
Var GameOutputBox
Var GameStatusLabel

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_LICENSEPAGE_TEXT_TOP "nivolt is free software, under the GNU General Public License, version 3 or later."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "You need not accept the licence to play nivolt: it says what you may do when you change nivolt or pass it on."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
Page custom GameFolderPage GameFolderPageLeave
!define MUI_FINISHPAGE_RUN "$INSTDIR\nivolt.exe"
!define MUI_FINISHPAGE_RUN_TEXT "&Play nivolt now"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; --- the command line ----------------------------------------------------------------------------

; The value of an option "/NAME=value" (or "/NAME" alone, with an empty value) among the program's
; arguments, read as Windows splits a command line, so that the whole option may be quoted
; ("/GAMEDIR=C:\My Games") as well as its value (/GAMEDIR="C:\My Games"). In: $0, the option
; with its "=" if it takes a value. Out: $0; the error flag set when the option is not there.
!macro OPTION_VALUE un
Function ${un}OptionValue
  Push $1  ; the arguments
  Push $2  ; their count
  Push $3  ; the index
  Push $4  ; one argument
  Push $5  ; the option looked for
  Push $6  ; its length
  Push $7
  StrCpy $5 $0
  StrLen $6 $5
  StrCpy $0 ""
  System::Call 'kernel32::GetCommandLineW() p .r1'
  System::Call 'shell32::CommandLineToArgvW(p r1, *i .r2) p .r1'
  SetErrors
  ${If} $1 P<> 0
    IntOp $2 $2 - 1
    ${For} $3 1 $2  ; the first is the program
      IntPtrOp $4 $3 * ${NSIS_PTR_SIZE}
      IntPtrOp $4 $1 + $4
      System::Call '*$4(p .r4)'
      System::Call 'kernel32::lstrcpynW(w .r4, p r4, i ${NSIS_MAX_STRLEN}) p'
      StrCpy $7 $5 "" -1
      ${If} $7 == "="
        StrCpy $7 $4 $6  ; an option with a value: its beginning
      ${Else}
        StrCpy $7 $4     ; a switch: the whole argument
      ${EndIf}
      ${If} $7 == $5
        StrCpy $0 $4 "" $6
        ClearErrors
        ${Break}
      ${EndIf}
    ${Next}
    System::Call 'kernel32::LocalFree(p r1)'
  ${EndIf}
  Pop $7
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd
!macroend
!insertmacro OPTION_VALUE ""
!insertmacro OPTION_VALUE "un."

; --- the game's folder: nivolt.exe --install, with its output caught -----------------------------

; The argument as CommandLineToArgvW reads it back: in double quotes, with the backslashes before
; a double quote or the closing quote doubled. In: $0. Out: $0.
Function QuoteArgument
  Push $1
  Push $2
  Push $3
  Push $4
  StrCpy $1 '"'
  StrCpy $2 0  ; backslashes waiting
  StrCpy $3 0
  ${Do}
    StrCpy $4 $0 1 $3
    ${If} $4 == ""
      ${ExitDo}
    ${EndIf}
    ${If} $4 == "\"
      IntOp $2 $2 + 1
    ${Else}
      ${If} $4 == '"'
        IntOp $2 $2 * 2
        IntOp $2 $2 + 1
      ${EndIf}
      ${For} $4 1 $2
        StrCpy $1 "$1\"
      ${Next}
      StrCpy $4 $0 1 $3
      StrCpy $1 "$1$4"
      StrCpy $2 0
    ${EndIf}
    IntOp $3 $3 + 1
  ${Loop}
  IntOp $2 $2 * 2
  ${For} $4 1 $2
    StrCpy $1 "$1\"
  ${Next}
  StrCpy $0 '$1"'
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

; Runs the command line $0 without a window, its standard output and error going to a file, and
; waits for it. Out: $GameStatus (the exit status, or "error") and $GameOutput (the output, read
; as UTF-8 as nivolt writes it, with Windows line ends; the last part when it is long).
Function RunCapturingOutput
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  StrCpy $GameStatus "error"
  StrCpy $GameOutput ""
  StrCpy $6 "$PLUGINSDIR\install-output.txt"
  ; SECURITY_ATTRIBUTES with an inheritable handle.
  System::Call '*(i 24, &v4, p 0, i 1, &v4) p .r1'
  System::Call 'kernel32::CreateFileW(w r6, i 0x40000000, i 3, p r1, i 2, i 0x80, p 0) p .r2'
  System::Free $1
  ${If} $2 = -1
    Goto done
  ${EndIf}
  ; STARTUPINFOW with STARTF_USESTDHANDLES and STARTF_USESHOWWINDOW (hidden); PROCESS_INFORMATION.
  System::Call '*(i 104, &v4, p 0, p 0, p 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0x101, &i2 0, &i2 0, &v4, p 0, p 0, p r2, p r2) p .r3'
  System::Call '*(p 0, p 0, i 0, i 0) p .r4'
  ; CREATE_NO_WINDOW; handles inherited.
  System::Call 'kernel32::CreateProcessW(p 0, w r0, p 0, p 0, i 1, i 0x08000000, p 0, p 0, p r3, p r4) i .r5'
  System::Call 'kernel32::CloseHandle(p r2)'
  ${If} $5 <> 0
    System::Call '*$4(p .r1, p .r5)'
    System::Call 'kernel32::WaitForSingleObject(p r1, i -1)'
    System::Call 'kernel32::GetExitCodeProcess(p r1, *i .r2)'
    StrCpy $GameStatus $2
    System::Call 'kernel32::CloseHandle(p r1)'
    System::Call 'kernel32::CloseHandle(p r5)'
  ${EndIf}
  System::Free $3
  System::Free $4
  ${If} $GameStatus == "error"
    Goto done
  ${EndIf}
  ; The output: at most its last 1000 bytes, which fit a string here as UTF-16.
  System::Call 'kernel32::CreateFileW(w r6, i 0x80000000, i 3, p 0, i 3, i 0x80, p 0) p .r2'
  ${If} $2 = -1
    Goto done
  ${EndIf}
  System::Call 'kernel32::GetFileSizeEx(p r2, *l .r3)'
  StrCpy $5 ""
  ${If} $3 > 1000
    IntOp $4 $3 - 1000
    System::Call 'kernel32::SetFilePointerEx(p r2, l r4, p 0, i 0)'
    StrCpy $3 1000
    StrCpy $5 "…"
  ${EndIf}
  IntOp $4 $3 + 1
  System::Alloc $4  ; zero-filled, so the bytes end with a zero
  Pop $1
  System::Call 'kernel32::ReadFile(p r2, p r1, i r3, *i .r4, p 0)'
  System::Call 'kernel32::CloseHandle(p r2)'
  System::Call 'kernel32::MultiByteToWideChar(i 65001, i 0, p r1, i -1, w .r3, i ${NSIS_MAX_STRLEN})'
  System::Free $1
  ${WordReplace} $3 "$\r" "" "+" $3
  ${WordReplace} $3 "$\n" "$\r$\n" "+" $3
  StrCpy $GameOutput "$5$3"
  done:
  Delete $6
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

; Runs nivolt.exe --install $GameDir. When it fails and no game files were installed before, the
; files it had copied are removed again, so nothing half-installed stays.
Function InstallGameFiles
  Push $0
  Push $1
  StrCpy $1 0
  ${If} ${FileExists} "$DataDir\${MANIFEST}"
    StrCpy $1 1
  ${EndIf}
  StrCpy $0 $GameDir
  Call QuoteArgument
  StrCpy $0 '"$INSTDIR\nivolt.exe" --install $0'
  Call RunCapturingOutput
  ${If} $GameStatus == 0
    StrCpy $GameInstalledFrom $GameDir
  ${ElseIf} $1 = 0
  ${AndIf} $DataDir != ""
    !insertmacro REMOVE_GAME_FILES_IN "$DataDir"
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

Function GameFolderPage
  ${If} ${FileExists} "$DataDir\${MANIFEST}"
    !insertmacro MUI_HEADER_TEXT "Your copy of Brimfrost" "The game files are installed already: keep them, or install them again."
  ${Else}
    !insertmacro MUI_HEADER_TEXT "Your copy of Brimfrost" "nivolt plays from your own copy of the game. Choose the folder that holds it."
  ${EndIf}
  nsDialogs::Create 1018
  Pop $GamePage
  ${If} $GamePage == error
    Abort
  ${EndIf}
  ${NSD_CreateLabel} 0 0 100% 26u "The folder holds the 256-colour CGA release of Brimfrost: vantor.exe, DEMO.DAT and seven more files. nivolt checks the nine files and copies them into $DataDir."
  Pop $0
  ${NSD_CreateFirstRadioButton} 0 28u 100% 10u "&Install the game files from this folder:"
  Pop $GameFolderRadio
  ${NSD_OnClick} $GameFolderRadio GameFolderChosen
  ${NSD_CreateDirRequest} 12u 40u -80u 13u "$GameDir"
  Pop $GameFolderField
  ${NSD_Edit_SetTextLimit} $GameFolderField ${NSIS_MAX_STRLEN}
  ${NSD_OnChange} $GameFolderField GameFolderTyped
  ${NSD_CreateBrowseButton} -64u 39u 64u 15u "&Browse..."
  Pop $GameBrowseButton
  ${NSD_OnClick} $GameBrowseButton GameFolderBrowse
  ${If} ${FileExists} "$DataDir\${MANIFEST}"
    ${NSD_CreateAdditionalRadioButton} 0 58u 100% 10u "&Keep the game files installed already"
  ${Else}
    ${NSD_CreateAdditionalRadioButton} 0 58u 100% 10u "&Skip for now: run the nivolt installer again to choose the folder later"
  ${EndIf}
  Pop $GameSkipRadio
  nsDialogs::CreateControl EDIT ${DEFAULT_STYLES}|${WS_TABSTOP}|${WS_VSCROLL}|${ES_MULTILINE}|${ES_READONLY}|${ES_AUTOVSCROLL} ${WS_EX_CLIENTEDGE} 0 72u 100% -86u ""
  Pop $GameOutputBox
  CreateFont $0 "Consolas" 9
  SendMessage $GameOutputBox ${WM_SETFONT} $0 1
  ${NSD_CreateLabel} 0 -12u 100% 12u ""
  Pop $GameStatusLabel
  ${If} $GameDir != ""
  ${OrIfNot} ${FileExists} "$DataDir\${MANIFEST}"
    ${NSD_Check} $GameFolderRadio
  ${Else}
    ${NSD_Check} $GameSkipRadio
  ${EndIf}
  ${If} $GameInstalledFrom != ""
    ${NSD_SetText} $GameOutputBox $GameOutput
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function GameFolderChosen
  Pop $0
  ${NSD_SetFocus} $GameFolderField
FunctionEnd

Function GameFolderTyped
  Pop $0
  ${NSD_Check} $GameFolderRadio
  ${NSD_Uncheck} $GameSkipRadio
FunctionEnd

Function GameFolderBrowse
  Pop $0
  ${NSD_GetText} $GameFolderField $0
  nsDialogs::SelectFolderDialog "Choose the folder with your copy of Brimfrost" $0
  Pop $0
  ${If} $0 != error
    ${NSD_SetText} $GameFolderField $0
    ${NSD_Check} $GameFolderRadio
    ${NSD_Uncheck} $GameSkipRadio
  ${EndIf}
FunctionEnd

; Next: skip, or install from the folder and stay on the page to show what nivolt printed. The
; next Next goes on once that folder is installed; on failure the player chooses again or skips.
Function GameFolderPageLeave
  ${NSD_GetState} $GameSkipRadio $0
  ${If} $0 == ${BST_CHECKED}
    Return
  ${EndIf}
  ${NSD_GetText} $GameFolderField $GameDir
  ${If} $GameDir == ""
    ${NSD_SetText} $GameStatusLabel "Choose the folder with your copy of the game, or choose to skip."
    Abort
  ${EndIf}
  ${If} $GameDir == $GameInstalledFrom
    Return
  ${EndIf}
  ${NSD_SetText} $GameStatusLabel "Checking the files..."
  ${NSD_SetText} $GameOutputBox ""
  Call InstallGameFiles
  ${NSD_SetText} $GameOutputBox $GameOutput
  ${If} $GameStatus == 0
    ${NSD_SetText} $GameStatusLabel "The game files are installed. Press Next to finish."
  ${ElseIf} $GameStatus == "error"
    ${NSD_SetText} $GameStatusLabel "nivolt.exe could not be started. Run the nivolt installer again."
  ${Else}
    ${NSD_SetText} $GameStatusLabel "nivolt could not install the game from this folder. Choose another folder, or skip."
    SendMessage $GameOutputBox ${EM_LINESCROLL} 0 1000  ; nivolt's message is the last thing it says
  ${EndIf}
  Abort
FunctionEnd

; --- installing ---------------------------------------------------------------------------------

Section "nivolt" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  ; The uninstaller and its entry come first, so that even an install that stops half-way can
  ; be removed.
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\nivolt.exe",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  File /r "${STAGE}/*"
  ; Started from the menu, nivolt keeps its screenshots in the player's documents.
  SetOutPath "$DOCUMENTS"
  CreateShortcut "$SMPROGRAMS\nivolt.lnk" "$INSTDIR\nivolt.exe" "" "$INSTDIR\nivolt.exe" 0
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "Desktop shortcut" SecDesktop
  SetOutPath "$DOCUMENTS"
  CreateShortcut "$DESKTOP\nivolt.lnk" "$INSTDIR\nivolt.exe" "" "$INSTDIR\nivolt.exe" 0
SectionEnd

; Silent: the game files from /GAMEDIR, if given. The exit status tells a script how it went.
Section "-Game files"
  ${If} ${Silent}
  ${AndIf} $GameDir != ""
    Call InstallGameFiles
    ${If} $GameStatus != 0
      ${If} $GameStatus == "error"
        SetErrorLevel 3
      ${Else}
        SetErrorLevel $GameStatus
      ${EndIf}
    ${EndIf}
  ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "The program, its Start-menu shortcut and an entry in the list of installed apps."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "A shortcut to nivolt on the desktop."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  SetShellVarContext current
  InitPluginsDir
  ReadEnvStr $0 APPDATA
  ${If} $0 != ""
    StrCpy $DataDir "$0\nivolt"
  ${EndIf}
  StrCpy $0 "/GAMEDIR="
  Call OptionValue
  StrCpy $GameDir $0
FunctionEnd

; An install that stopped half-way (a full disk, say) takes away what it put down.
Function .onInstFailed
  !insertmacro REMOVE_PROGRAM
FunctionEnd

; --- uninstalling -------------------------------------------------------------------------------

Section "un.nivolt" SecUnProgram
  SectionIn RO
  !insertmacro REMOVE_PROGRAM
SectionEnd

Section /o "un.Game files and settings" SecUnData
  ${If} $DataDir != ""
    RMDir /r "$DataDir"
  ${EndIf}
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecUnProgram} "The program, its shortcuts and its entry in the list of installed apps."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecUnData} "Your installed copy of the game and nivolt's settings, in %APPDATA%\nivolt. Keep them to play again after installing nivolt anew."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END

Function un.onInit
  SetShellVarContext current
  ReadEnvStr $0 APPDATA
  ${If} $0 != ""
    StrCpy $DataDir "$0\nivolt"
  ${EndIf}
  StrCpy $0 "/REMOVEGAMEFILES"
  Call un.OptionValue
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecUnData}
  ${EndIf}
FunctionEnd
