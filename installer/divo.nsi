; Blinkwood Divo's per-user installer and uninstaller. makensis is given VERSION (2.0.0 and
; git describe's suffix), NUMBERS (2.0.0.0), STAGE (the zip's folder), EXTRA (a folder with
; divo-upgrade.exe and divo.ico) and OUTFILE; installer/package.sh does that.
Unicode true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define PRODUCT "Blinkwood Divo"
!define PUBLISHER "Tarnwell"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\BlinkwoodDivo"
!define APP_KEY "Software\Tarnwell\Blinkwood Divo"
; The face window (window/Divo.h); earlier builds gave every form the class BlinkwoodDivoForm.
!define FORM_CLASS "BlinkwoodDivoFace"
!define OLD_FORM_CLASS "BlinkwoodDivoForm"
!define FORM_CAPTION "Form1"
!define KEPT_FACES "$R8"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${NUMBERS}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}"

!define MUI_ICON "${EXTRA}\divo.ico"
!define MUI_UNICON "${EXTRA}\divo.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartDivo

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one used when the system's is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Italian"

LangString CantWrite ${LANG_ENGLISH} "${PRODUCT} can't be installed: the folder $INSTDIR can't be written to. Nothing was installed."
LangString CantWrite ${LANG_ITALIAN} "Impossibile installare ${PRODUCT}: non si può scrivere nella cartella $INSTDIR. Non è stato installato nulla."
LangString Closing ${LANG_ENGLISH} "Asking ${PRODUCT} to close, so that its place is saved ..."
LangString Closing ${LANG_ITALIAN} "Si chiede a ${PRODUCT} di chiudersi, perché salvi la sua posizione ..."
LangString StillRunning ${LANG_ENGLISH} "${PRODUCT} is still running and does not close. Close it (or end divo.exe in the Task Manager), then press Retry."
LangString StillRunning ${LANG_ITALIAN} "${PRODUCT} è ancora in esecuzione e non si chiude. Chiudilo (o termina divo.exe nel Task Manager), poi premi Riprova."
LangString MergeFailed ${LANG_ENGLISH} "Your settings and faces could not be merged with the new version's, so they were put back as they were. Nothing of yours was lost; run the setup again to retry."
LangString MergeFailed ${LANG_ITALIAN} "Non è stato possibile unire le tue impostazioni e le tue facce con quelle della nuova versione: sono state rimesse com'erano. Non hai perso nulla; esegui di nuovo l'installazione per riprovare."
; Short lines, each ended by hand and by two no-break spaces: Wine's box can be a few pixels
; narrower than its longest line and cut that line's last character.
!define PAD "${U+00A0}${U+00A0}"
LangString OwnFaces ${LANG_ENGLISH} "You have added faces of your own to ${PRODUCT}.${PAD}$\nDelete them too?${PAD}$\n$\nNo (the default) keeps them, glimsy.ini and faces,${PAD}$\nin the folder${PAD}$\n$\n${KEPT_FACES}${PAD}"
LangString OwnFaces ${LANG_ITALIAN} "Hai aggiunto a ${PRODUCT} delle facce tue.${PAD}$\nCancellare anche quelle?${PAD}$\n$\nNo (la scelta predefinita) le conserva, glimsy.ini e faces,${PAD}$\nnella cartella${PAD}$\n$\n${KEPT_FACES}${PAD}"
LangString MayOwnFaces ${LANG_ENGLISH} "The settings file glimsy.ini of ${PRODUCT} can't be read,${PAD}$\nso it may name faces of your own. Delete it and the faces too?${PAD}$\n$\nNo (the default) keeps glimsy.ini and every picture in faces,${PAD}$\nas they are, in the folder${PAD}$\n$\n${KEPT_FACES}${PAD}"
LangString MayOwnFaces ${LANG_ITALIAN} "Il file delle impostazioni glimsy.ini di ${PRODUCT} non si può leggere,${PAD}$\nquindi potrebbe contenere facce tue. Cancellarlo insieme alle facce?${PAD}$\n$\nNo (la scelta predefinita) conserva glimsy.ini e tutte le immagini di faces,${PAD}$\ncosì come sono, nella cartella${PAD}$\n$\n${KEPT_FACES}${PAD}"
LangString LeftAsItIs ${LANG_ENGLISH} "Your settings file $INSTDIR\glimsy.ini can't be read (saved as UTF-16, say), so it and your faces were left as they are. The new version's settings and faces are in $INSTDIR\shipped.$\n$\nSave glimsy.ini as ANSI or UTF-8 text and run the setup again to merge them."
LangString LeftAsItIs ${LANG_ITALIAN} "Il file delle impostazioni $INSTDIR\glimsy.ini non si può leggere (salvato come UTF-16, per esempio): è stato lasciato com'era, con le tue facce. Le impostazioni e le facce della nuova versione sono in $INSTDIR\shipped.$\n$\nSalva glimsy.ini come testo ANSI o UTF-8 ed esegui di nuovo l'installazione per unirle."
LangString BringBack ${LANG_ENGLISH} "Faces of your own, kept when ${PRODUCT}${PAD}$\nwas uninstalled, are in the folder${PAD}$\n$\n$R5${PAD}$\n$\nBring them back into this install?${PAD}$\n$\nYes (the default) copies them in, after the${PAD}$\nfaces that come with ${PRODUCT}.${PAD}$\nThe folder stays as it is either way.${PAD}"
LangString BringBack ${LANG_ITALIAN} "Le facce tue conservate quando ${PRODUCT}${PAD}$\nè stato disinstallato sono nella cartella${PAD}$\n$\n$R5${PAD}$\n$\nRiportarle in questa installazione?${PAD}$\n$\nSì (la scelta predefinita) le copia, dopo le${PAD}$\nfacce che fanno parte di ${PRODUCT}.${PAD}$\nLa cartella resta com'è in ogni caso.${PAD}"
LangString KeptUnreadable ${LANG_ENGLISH} "The faces kept in the folder${PAD}$\n$\n$R5${PAD}$\n$\ncan't be brought back: its settings file glimsy.ini${PAD}$\ncan't be read (saved as UTF-16, say). The folder${PAD}$\nwas left as it is; this install has the faces${PAD}$\nthat come with ${PRODUCT}.${PAD}$\n$\nSave that glimsy.ini as ANSI or UTF-8 text, then${PAD}$\nuninstall ${PRODUCT} and install it again${PAD}$\nto bring them back.${PAD}"
LangString KeptUnreadable ${LANG_ITALIAN} "Non è possibile riportare le facce conservate${PAD}$\nnella cartella${PAD}$\n$\n$R5${PAD}$\n$\nperché il suo glimsy.ini non si può leggere${PAD}$\n(salvato come UTF-16, per esempio). La cartella${PAD}$\nè rimasta com'era; questa installazione ha le${PAD}$\nfacce che fanno parte di ${PRODUCT}.${PAD}$\n$\nSalva quel glimsy.ini come testo ANSI o UTF-8,${PAD}$\npoi disinstalla ${PRODUCT} e installalo${PAD}$\ndi nuovo per riportarle.${PAD}"
LangString KeptNotMerged ${LANG_ENGLISH} "The faces kept in the folder${PAD}$\n$\n$R5${PAD}$\n$\ncould not be brought back (the details say why).${PAD}$\nThe folder was left as it is; this install has${PAD}$\nthe faces that come with ${PRODUCT}.${PAD}"
LangString KeptNotMerged ${LANG_ITALIAN} "Non è stato possibile riportare le facce${PAD}$\nconservate nella cartella${PAD}$\n$\n$R5${PAD}$\n$\n(i dettagli dicono perché). La cartella è rimasta${PAD}$\ncom'era; questa installazione ha le facce${PAD}$\nche fanno parte di ${PRODUCT}.${PAD}"
LangString KeptIn ${LANG_ENGLISH} "Your own faces are kept in"
LangString KeptIn ${LANG_ITALIAN} "Le tue facce sono conservate in"
LangString KeepFailed ${LANG_ENGLISH} "Your own faces could not be kept in ${KEPT_FACES}; nothing was removed."
LangString KeepFailed ${LANG_ITALIAN} "Non è stato possibile conservare le tue facce in ${KEPT_FACES}; non è stato rimosso nulla."

; Asks a running program to close (WM_CLOSE: it saves its place) and waits for it to end:
; until its window is gone and its divo.exe can be replaced. One that doesn't end is named,
; with a retry; cancelling ends the setup with nothing changed.
!macro FIND_DIVO
  FindWindow $0 "${FORM_CLASS}" "${FORM_CAPTION}"
  ${If} $0 = 0
    FindWindow $0 "${OLD_FORM_CLASS}" "${FORM_CAPTION}"
  ${EndIf}
!macroend
!macro CLOSE_DIVO un
Function ${un}CloseDivo
  retry:
  !insertmacro FIND_DIVO
  ${If} $0 <> 0
    ; Started again at the end of the setup.
    StrCpy $R6 "closed"
    DetailPrint "$(Closing)"
    SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=2000
    ${For} $1 1 25
      !insertmacro FIND_DIVO
      ${If} $0 = 0
        ${Break}
      ${EndIf}
      Sleep 200
    ${Next}
  ${EndIf}
  StrCpy $3 "free"
  ${If} $0 = 0
  ${AndIf} ${FileExists} "$INSTDIR\divo.exe"
    StrCpy $3 "busy"
    ${For} $1 1 25
      ClearErrors
      FileOpen $2 "$INSTDIR\divo.exe" a
      ${IfNot} ${Errors}
        FileClose $2
        StrCpy $3 "free"
        ${Break}
      ${EndIf}
      Sleep 200
    ${Next}
  ${EndIf}
  ${If} $0 <> 0
  ${OrIf} $3 == "busy"
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY retry
    ; Still running: nothing to start again.
    StrCpy $R6 ""
    SetErrorLevel 3
    Abort "$(StillRunning)"
  ${EndIf}
FunctionEnd
!macroend
!insertmacro CLOSE_DIVO ""
!insertmacro CLOSE_DIVO "un."

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

; In its folder, as the user the setup runs for (a per-user setup: never elevated).
Function StartDivo
  SetOutPath "$INSTDIR"
  Exec '"$INSTDIR\divo.exe"'
FunctionEnd

; A copy the setup closed comes back: in silent mode here; otherwise the finish page's
; "Run" box, ticked, starts it.
Function .onInstSuccess
  ${If} ${Silent}
  ${AndIf} $R6 == "closed"
    Call StartDivo
  ${EndIf}
FunctionEnd

Function .onInstFailed
  ${If} $R6 == "closed"
  ${AndIf} ${FileExists} "$INSTDIR\divo.exe"
    Call StartDivo
  ${EndIf}
FunctionEnd

; The newest folder an uninstall kept faces in, in $R5 (empty when there is none): the one
; last written to, whatever its number, since the uninstaller takes the first free name.
Function FindKeptFaces
  StrCpy $R5 ""
  StrCpy $5 0
  StrCpy $6 0
  ; WIN32_FIND_DATAW
  System::Alloc 600
  Pop $7
  ${For} $1 1 99
    StrCpy $2 "$DOCUMENTS\${PRODUCT} faces"
    ${IfThen} $1 > 1 ${|} StrCpy $2 "$2 $1" ${|}
    ${IfNot} ${FileExists} "$2\glimsy.ini"
      ${Continue}
    ${EndIf}
    System::Call 'kernel32::FindFirstFileW(w r2, p r7) p.r8'
    ${If} $8 = -1
      ${Continue}
    ${EndIf}
    System::Call 'kernel32::FindClose(p r8)'
    ; ftLastWriteTime: low, high.
    System::Call '*$7(i, i, i, i, i, i .r3, i .r4)'
    StrCpy $9 "older"
    ${If} $R5 == ""
    ${OrIf} $4 U> $5
      StrCpy $9 "newer"
    ${ElseIf} $4 = $5
    ${AndIf} $3 U> $6
      StrCpy $9 "newer"
    ${EndIf}
    ${If} $9 == "newer"
      StrCpy $R5 $2
      StrCpy $5 $4
      StrCpy $6 $3
    ${EndIf}
  ${Next}
  System::Free $7
FunctionEnd

; Fails before anything is written when the folder can't be made or written to.
Function CheckWritable
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    StrCpy $R9 "new"
  ${EndIf}
  StrCpy $R7 "ok"
  ClearErrors
  CreateDirectory "$INSTDIR"
  ; Testing the error flag clears it: note the outcome once.
  ${If} ${Errors}
    StrCpy $R7 "failed"
  ${Else}
    FileOpen $0 "$INSTDIR\divo-setup-check.tmp" w
    ${IfThen} ${Errors} ${|} StrCpy $R7 "failed" ${|}
  ${EndIf}
  ${If} $R7 == "failed"
    ${If} $R9 == "new"
      RMDir "$INSTDIR"
    ${EndIf}
    MessageBox MB_OK|MB_ICONSTOP "$(CantWrite)" /SD IDOK
    SetErrorLevel 4
    Abort "$(CantWrite)"
  ${EndIf}
  FileClose $0
  Delete "$INSTDIR\divo-setup-check.tmp"
FunctionEnd

Section "Blinkwood Divo"
  Call CheckWritable
  Call CloseDivo
  SetOutPath "$INSTDIR"
  File "${STAGE}\divo.exe"
  File "${STAGE}\help.txt"
  File "${STAGE}\guida.txt"
  File "${STAGE}\ReadMe.txt"
  File "${STAGE}\Leggimi.txt"
  File "${STAGE}\LICENSE"

  ; The shipped settings and faces go through divo-upgrade, which keeps the user's.
  InitPluginsDir
  SetOutPath "$PLUGINSDIR\shipped"
  File "${STAGE}\glimsy.ini"
  SetOutPath "$PLUGINSDIR\shipped\faces"
  File "${STAGE}\faces\*.bmp"
  SetOutPath "$PLUGINSDIR"
  File "${EXTRA}\divo-upgrade.exe"
  CreateDirectory "$INSTDIR\faces"
  ${If} ${FileExists} "$INSTDIR\glimsy.ini"
    CreateDirectory "$PLUGINSDIR\backup\faces"
    CopyFiles /SILENT "$INSTDIR\glimsy.ini" "$PLUGINSDIR\backup"
    CopyFiles /SILENT "$INSTDIR\faces\*.*" "$PLUGINSDIR\backup\faces"
  ${EndIf}
  ; Where the shipped set goes when the user's glimsy.ini can't be read.
  CreateDirectory "$INSTDIR\shipped\faces"
  ; A new install offers the faces an uninstall kept, merged as an upgrade merges the user's own;
  ; the kept folder is only read. When they can't be brought back, the shipped set comes alone.
  StrCpy $0 "none"
  ${IfNot} ${FileExists} "$INSTDIR\glimsy.ini"
    Call FindKeptFaces
    ${If} $R5 != ""
      nsExec::ExecToStack '"$PLUGINSDIR\divo-upgrade.exe" count "$R5" "$PLUGINSDIR\shipped"'
      Pop $1
      Pop $2
      IntOp $2 $2 + 0
      ${If} $1 == 3
        MessageBox MB_OK|MB_ICONEXCLAMATION "$(KeptUnreadable)" /SD IDOK
        StrCpy $R5 ""
      ${ElseIf} $1 == 0
      ${AndIf} $2 = 0
        ; Only faces that come with the program: nothing to bring back.
        StrCpy $R5 ""
      ${EndIf}
    ${EndIf}
    ${If} $R5 != ""
      MessageBox MB_YESNO|MB_ICONQUESTION "$(BringBack)" /SD IDYES IDYES +2
      StrCpy $R5 ""
    ${EndIf}
    ${If} $R5 != ""
      nsExec::ExecToLog '"$PLUGINSDIR\divo-upgrade.exe" merge "$INSTDIR" "$PLUGINSDIR\shipped" --from "$R5"'
      Pop $0
      ${If} $0 == 4
        MessageBox MB_OK|MB_ICONEXCLAMATION "$(KeptUnreadable)" /SD IDOK
      ${ElseIf} $0 != 0
        MessageBox MB_OK|MB_ICONEXCLAMATION "$(KeptNotMerged)" /SD IDOK
      ${EndIf}
    ${EndIf}
  ${EndIf}
  ${If} $0 != 0
    nsExec::ExecToLog '"$PLUGINSDIR\divo-upgrade.exe" merge "$INSTDIR" "$PLUGINSDIR\shipped"'
    Pop $0
  ${EndIf}
  ${If} $0 == 3
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(LeftAsItIs)" /SD IDOK
    StrCpy $0 0
  ${Else}
    RMDir "$INSTDIR\shipped\faces"
    RMDir "$INSTDIR\shipped"
  ${EndIf}
  ${If} $0 != 0
    ${If} ${FileExists} "$PLUGINSDIR\backup\glimsy.ini"
      CopyFiles /SILENT "$PLUGINSDIR\backup\glimsy.ini" "$INSTDIR"
      CopyFiles /SILENT "$PLUGINSDIR\backup\faces\*.*" "$INSTDIR\faces"
    ${EndIf}
    MessageBox MB_OK|MB_ICONSTOP "$(MergeFailed)" /SD IDOK
    SetErrorLevel 5
    Abort "$(MergeFailed)"
  ${EndIf}

  ; The shortcut starts the program in its folder: Windows takes the working folder from $OUTDIR.
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\divo.exe" "" "$INSTDIR\divo.exe" 0
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\divo.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
  Call un.CloseDivo

  ; The user's own faces: asked about, and kept in silent mode.
  InitPluginsDir
  SetOutPath "$PLUGINSDIR\shipped"
  File "${STAGE}\glimsy.ini"
  SetOutPath "$PLUGINSDIR"
  File "${EXTRA}\divo-upgrade.exe"
  ; A count that fails (a glimsy.ini it can't read, say) may hide faces of the user's: then the
  ; whole file and every picture are kept as they are.
  nsExec::ExecToStack '"$PLUGINSDIR\divo-upgrade.exe" count "$INSTDIR" "$PLUGINSDIR\shipped"'
  Pop $0
  Pop $1
  IntOp $1 $1 + 0
  ${If} $0 != 0
  ${AndIfNot} ${FileExists} "$INSTDIR\glimsy.ini"
    StrCpy $0 0
    StrCpy $1 0
  ${EndIf}
  ${If} $0 != 0
  ${OrIf} $1 > 0
    ; A folder of its own, never one an earlier uninstall filled.
    StrCpy $R8 "$DOCUMENTS\${PRODUCT} faces"
    ${For} $2 2 99
      ${IfNot} ${FileExists} "$R8\*.*"
        ${Break}
      ${EndIf}
      StrCpy $R8 "$DOCUMENTS\${PRODUCT} faces $2"
    ${Next}
    ; Keeping is the default, on Enter as in silent mode.
    ${If} $0 == 0
      MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(OwnFaces)" /SD IDNO IDYES delete
      CreateDirectory "${KEPT_FACES}\faces"
      nsExec::ExecToLog '"$PLUGINSDIR\divo-upgrade.exe" keep "$INSTDIR" "$PLUGINSDIR\shipped" "${KEPT_FACES}"'
      Pop $0
    ${Else}
      MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 "$(MayOwnFaces)" /SD IDNO IDYES delete
      StrCpy $0 0
      ClearErrors
      CreateDirectory "${KEPT_FACES}\faces"
      CopyFiles /SILENT "$INSTDIR\glimsy.ini" "${KEPT_FACES}"
      ${IfThen} ${Errors} ${|} StrCpy $0 1 ${|}
      ${If} ${FileExists} "$INSTDIR\faces\*.*"
        CopyFiles /SILENT "$INSTDIR\faces\*.*" "${KEPT_FACES}\faces"
        ${IfThen} ${Errors} ${|} StrCpy $0 1 ${|}
      ${EndIf}
      ${IfNot} ${FileExists} "${KEPT_FACES}\glimsy.ini"
        StrCpy $0 1
      ${EndIf}
    ${EndIf}
    ${If} $0 != 0
      MessageBox MB_OK|MB_ICONSTOP "$(KeepFailed)" /SD IDOK
      SetErrorLevel 5
      Abort "$(KeepFailed)"
    ${EndIf}
    DetailPrint "$(KeptIn) ${KEPT_FACES}"
  ${EndIf}
  delete:

  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  ; The one the auto-start option writes (platform/win32/StartupLink.cpp), when it starts this copy.
  nsExec::ExecToLog '"$PLUGINSDIR\divo-upgrade.exe" startup-link "$INSTDIR"'
  Pop $0

  ; What the setup and the program put there, and the folder if nothing else is left in it.
  SetOutPath "$TEMP"
  Delete "$INSTDIR\divo.exe"
  Delete "$INSTDIR\help.txt"
  Delete "$INSTDIR\guida.txt"
  Delete "$INSTDIR\ReadMe.txt"
  Delete "$INSTDIR\Leggimi.txt"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\glimsy.ini"
  Delete "$INSTDIR\glimsy.ini.new"
  Delete "$INSTDIR\faces\*.bmp"
  Delete "$INSTDIR\faces\*.bmp.new"
  RMDir "$INSTDIR\faces"
  Delete "$INSTDIR\shipped\glimsy.ini"
  Delete "$INSTDIR\shipped\faces\*.bmp"
  RMDir "$INSTDIR\shipped\faces"
  RMDir "$INSTDIR\shipped"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  DeleteRegKey HKCU "${APP_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Tarnwell"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
