; Ambivell's Windows installer. On 64-bit Windows it installs the 64-bit
; plug-ins and, unless left out, the 32-bit ones; on 32-bit Windows the
; 32-bit ones. Each goes where hosts of its bitness look; the command-line
; host goes with them, and an uninstaller and an entry in the list of
; installed programs are written.
;   makensis -DVERSION=1.0.0 -DPAYLOAD=dir -DOUTFILE=setup.exe
;            -DSIZE32_KB=n -DSIZE64_KB=n installer.nsi
;   (-DHAVE_VST3 when the payload holds the VST3 bundles; the sizes are
;   those of each bitness's files, for the list of installed programs)
; PAYLOAD holds win64/ and win32/ (Ambivell.dll, Ambivell.clap,
; ambivell-host.exe, Ambivell.vst3/), LICENSE.txt and CHANGELOG.txt.
;
; Scripted installs: setup.exe /S [/NO32BIT] [/VST32DIR=folder] [/D=folder]
;   /D=        the VST 2.4 folder (the 64-bit one on 64-bit Windows); last,
;              unquoted, as with every installer of this kind
;   /VST32DIR= the 32-bit VST 2.4 folder on 64-bit Windows
;   /NO32BIT   no 32-bit plug-ins on 64-bit Windows (removes those of an
;              earlier install)

Unicode true
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include x64.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define PRODUCT "Ambivell"
!define PUBLISHER "Corvane"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ambivell"
!define SETTINGS_KEY "Software\Corvane\Ambivell"
!define DEFAULT_VST_DIR "$PROGRAMFILES64\VstPlugins"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "${DEFAULT_VST_DIR}"
BrandingText "${PUBLISHER} ${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}"

Var Vst32Dir   ; the 32-bit VST 2.4 folder on 64-bit Windows
Var AppDir     ; the command-line host (of the system's bitness) and the uninstaller
Var App32Dir   ; the 32-bit command-line host on 64-bit Windows

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${PAYLOAD}/LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup will install the VST 2.4 plug-in into this folder. Choose the folder your host scans for VST plug-ins. CLAP and VST3 plug-ins go to the folders every host looks in."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "VST 2.4 plug-in folder"
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipVst32Page
!define MUI_DIRECTORYPAGE_VARIABLE $Vst32Dir
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup will install the 32-bit VST 2.4 plug-in, for 32-bit hosts, into this folder."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "32-bit VST 2.4 plug-in folder"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; One bitness's files: VST 2.4 into VST_DIR, CLAP and VST3 into the Common
; Files folder COMMON, the command-line host into APP_DIR.
!macro InstallBitness BITS VST_DIR COMMON APP_DIR
  SetOutPath "${VST_DIR}"
  File "${PAYLOAD}/win${BITS}/Ambivell.dll"
  SetOutPath "${COMMON}\CLAP"
  File "${PAYLOAD}/win${BITS}/Ambivell.clap"
  !ifdef HAVE_VST3
    RMDir /r "${COMMON}\VST3\Ambivell.vst3"
    SetOutPath "${COMMON}\VST3"
    File /r "${PAYLOAD}/win${BITS}/Ambivell.vst3"
  !endif
  SetOutPath "${APP_DIR}"
  File "${PAYLOAD}/win${BITS}/ambivell-host.exe"
!macroend

; Removes one bitness's files, and the folders when nothing else is in them.
!macro RemoveBitness VST_DIR COMMON APP_DIR
  ${If} "${VST_DIR}" != ""
    Delete "${VST_DIR}\Ambivell.dll"
    RMDir "${VST_DIR}"
  ${EndIf}
  Delete "${COMMON}\CLAP\Ambivell.clap"
  RMDir "${COMMON}\CLAP"
  RMDir /r "${COMMON}\VST3\Ambivell.vst3"
  RMDir "${COMMON}\VST3"
  Delete "${APP_DIR}\ambivell-host.exe"
!macroend

Section "-Earlier install"
  Call RemoveEarlierInstall
SectionEnd

Section "Ambivell (64-bit)" Sec64
  SectionIn RO
  !insertmacro InstallBitness 64 "$INSTDIR" "$COMMONFILES64" "$AppDir"
SectionEnd

Section "Ambivell (32-bit, for 32-bit hosts)" Sec32
  ${If} ${RunningX64}
    !insertmacro InstallBitness 32 "$Vst32Dir" "$COMMONFILES32" "$App32Dir"
  ${Else}
    !insertmacro InstallBitness 32 "$INSTDIR" "$COMMONFILES32" "$AppDir"
  ${EndIf}
SectionEnd

Section "-Uninstaller and registration"
  SetOutPath "$AppDir"
  File "${PAYLOAD}/LICENSE.txt"
  File "${PAYLOAD}/CHANGELOG.txt"
  WriteUninstaller "$AppDir\Uninstall.exe"

  WriteRegStr HKLM "${SETTINGS_KEY}" "VstDir" "$INSTDIR"
  ${If} ${RunningX64}
  ${AndIf} ${SectionIsSelected} ${Sec32}
    WriteRegStr HKLM "${SETTINGS_KEY}" "Vst32Dir" "$Vst32Dir"
  ${Else}
    DeleteRegValue HKLM "${SETTINGS_KEY}" "Vst32Dir"
  ${EndIf}

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$AppDir"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$AppDir\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$AppDir\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  StrCpy $0 0
  ${If} ${SectionIsSelected} ${Sec64}
    IntOp $0 $0 + ${SIZE64_KB}
  ${EndIf}
  ${If} ${SectionIsSelected} ${Sec32}
    IntOp $0 $0 + ${SIZE32_KB}
  ${EndIf}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

LangString DESC_Sec64 ${LANG_ENGLISH} "The 64-bit plug-ins (VST 2.4, CLAP, VST3) for 64-bit hosts, and the command-line host."
LangString DESC_Sec32 ${LANG_ENGLISH} "The 32-bit plug-ins for 32-bit hosts, and the 32-bit command-line host."
!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${Sec64} $(DESC_Sec64)
  !insertmacro MUI_DESCRIPTION_TEXT ${Sec32} $(DESC_Sec32)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  ${If} ${RunningX64}
    SetRegView 64
    StrCpy $AppDir "$PROGRAMFILES64\${PRODUCT}"
    StrCpy $App32Dir "$PROGRAMFILES32\${PRODUCT}"
    StrCpy $Vst32Dir "$PROGRAMFILES32\VstPlugins"
  ${Else}
    ; Only the 32-bit plug-ins, always.
    !insertmacro UnselectSection ${Sec64}
    SectionSetText ${Sec64} ""
    !insertmacro SelectSection ${Sec32}
    !insertmacro SetSectionFlag ${Sec32} ${SF_RO}
    StrCpy $AppDir "$PROGRAMFILES\${PRODUCT}"
  ${EndIf}

  ; An earlier install's folders are the defaults, unless /D= names one.
  ReadRegStr $0 HKLM "${SETTINGS_KEY}" "VstDir"
  ${If} $0 != ""
  ${AndIf} $INSTDIR == "${DEFAULT_VST_DIR}"
    StrCpy $INSTDIR $0
  ${EndIf}
  ReadRegStr $0 HKLM "${SETTINGS_KEY}" "Vst32Dir"
  ${If} $0 != ""
    StrCpy $Vst32Dir $0
  ${EndIf}

  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/VST32DIR=" $R1
  ${IfNot} ${Errors}
    StrCpy $Vst32Dir $R1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/NO32BIT" $R1
  ${IfNot} ${Errors}
  ${AndIf} ${RunningX64}
    !insertmacro UnselectSection ${Sec32}
  ${EndIf}
FunctionEnd

Function SkipVst32Page
  ${IfNot} ${RunningX64}
    Abort
  ${EndIf}
  ${IfNot} ${SectionIsSelected} ${Sec32}
    Abort
  ${EndIf}
FunctionEnd

; What an earlier install put where this one will not put it again (another
; folder, or 32-bit plug-ins now left out) goes before the files come.
Function RemoveEarlierInstall
  ReadRegStr $0 HKLM "${SETTINGS_KEY}" "VstDir"
  ${If} $0 != ""
  ${AndIf} $0 != $INSTDIR
    Delete "$0\Ambivell.dll"
    RMDir "$0"
  ${EndIf}
  ${If} ${RunningX64}
    ReadRegStr $0 HKLM "${SETTINGS_KEY}" "Vst32Dir"
    ${If} $0 != ""
      ${IfNot} ${SectionIsSelected} ${Sec32}
        !insertmacro RemoveBitness "$0" "$COMMONFILES32" "$App32Dir"
        RMDir "$App32Dir"
      ${ElseIf} $0 != $Vst32Dir
        Delete "$0\Ambivell.dll"
        RMDir "$0"
      ${EndIf}
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ReadRegStr $0 HKLM "${SETTINGS_KEY}" "VstDir"
  ReadRegStr $1 HKLM "${SETTINGS_KEY}" "Vst32Dir"
  ${If} ${RunningX64}
    !insertmacro RemoveBitness "$0" "$COMMONFILES64" "$INSTDIR"
    ${If} $1 != ""
      !insertmacro RemoveBitness "$1" "$COMMONFILES32" "$PROGRAMFILES32\${PRODUCT}"
      RMDir "$PROGRAMFILES32\${PRODUCT}"
    ${EndIf}
  ${Else}
    !insertmacro RemoveBitness "$0" "$COMMONFILES32" "$INSTDIR"
  ${EndIf}
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\CHANGELOG.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKLM "Software\${PUBLISHER}"
SectionEnd
