; The Windows installer of 3DTolvane. scripts/windows.sh passes:
;   VERSION      the program version (1.0.0.0)
;   PROGRAM_DIR  the program folder to install (build/windows/program)
;   ICON         the program's icon file
;   OUTFILE      the installer to write
; The installed folder is shared by every user and carries
; installed-copy.txt: each user's data lives in %LOCALAPPDATA%\3DTolvane,
; filled at the first start, and the uninstaller leaves it there.
; A 64-bit installer for the 64-bit program: it runs on every Windows the
; program runs on, and under a 64-bit-only Wine.
Target amd64-unicode
!include "MUI2.nsh"

Name "3DTolvane"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\3DTolvane"
InstallDirRegKey HKLM "Software\3DTolvane" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "3DTolvane ${VERSION}"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductName" "3DTolvane"
VIAddVersionKey /LANG=2052 "FileDescription" "3DTolvane 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "3DTolvane"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\3DTolvane.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\3DTolvane"

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "3DTolvane"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${PROGRAM_DIR}\*.*"
  File "/oname=installed-copy.txt" "${MARKER}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\3DTolvane.lnk" "$INSTDIR\3DTolvane.exe" "" "$INSTDIR\3DTolvane.exe" 0
  WriteRegStr HKLM "Software\3DTolvane" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "3DTolvane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "3DTolvane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\3DTolvane.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes the program's own files only; the users' data folders under
; %LOCALAPPDATA%\3DTolvane stay, so a reinstall finds every slip and plan.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\3DTolvane.lnk"
  RMDir /r "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\3DTolvane"
SectionEnd
