; SPDX-FileCopyrightText: 2026 The Tonmira developers
;
; SPDX-License-Identifier: GPL-3.0-or-later

; The Windows installer: Tonmira for all users under Program Files, a
; Start-menu shortcut, and an entry in Add/Remove Programs whose uninstaller
; removes every file, shortcut and registry value the installer made.
; Installing over an earlier version replaces it in place: one folder, one
; entry. Silent with /S, as is the uninstaller.
;   makensis -DVERSION=1.0.0 -DFILES=DIR -DOUTFILE=setup.exe [-DSIGN=COMMAND] tonmira.nsi
; DIR holds tonmira.exe, tonmira.ico, COPYING.txt, README.txt,
; THIRD-PARTY-NOTICES.txt and the folder licences. With SIGN,
; a shell command that signs the file named after it in place, the
; uninstaller and the installer are signed as they are written.

; A 64-bit installer for a 64-bit program: it sees the 64-bit Program Files
; and registry without redirection.
Target amd64-unicode
SetCompressor /SOLID lzma
; File times are not stored, so that two builds of one commit are the same.
SetDateSave off
!ifdef SIGN
    !uninstfinalize '${SIGN} "%1"'
    !finalize '${SIGN} "%1"'
!endif

!include "MUI2.nsh"
!include "WinVer.nsh"
!include "x64.nsh"

!define PRODUCT "Tonmira"
!define PUBLISHER "The Tonmira developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The oldest Windows tonmira.exe starts on, by its build number: Windows 7
; with Service Pack 1. On anything older Windows' loader refuses the program
; for a function it lacks, so the installer refuses first, and says what to
; use.
!define OLDEST_BUILD 7601
!define WEB_PAGE "https://tonmira.example/"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; An earlier installation is upgraded where it is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ManifestSupportedOS Win10
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright 2026 ${PUBLISHER}. Licence: GPL-3.0-or-later"

!define MUI_ICON "${FILES}\tonmira.ico"
!define MUI_UNICON "${FILES}\tonmira.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tonmira.exe"
; The program contains other people's code: the last page offers its notices.
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\THIRD-PARTY-NOTICES.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "$(ShowNotices)"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
; The licence page says where the Corresponding Source is offered.
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(SourceOffer)"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${FILES}\COPYING.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is the default; Windows' own display language picks among them.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"
LangString ShowNotices ${LANG_ENGLISH} "Show the third-party notices"
LangString ShowNotices ${LANG_SIMPCHINESE} "查看第三方软件声明"
LangString NeedsWindows ${LANG_ENGLISH} "${PRODUCT} needs 64-bit Windows 7 with Service Pack 1 or a later Windows, and this computer has an older or 32-bit Windows. Nothing was installed.$\r$\n$\r$\nThe same calculator works in a web browser:$\r$\n${WEB_PAGE}"
LangString NeedsWindows ${LANG_SIMPCHINESE} "${PRODUCT} 需要 64 位 Windows 7 SP1 或更新的 Windows，这台电脑的 Windows 版本较旧或是 32 位的。没有安装任何东西。$\r$\n$\r$\n同样的计算器可以在浏览器里使用：$\r$\n${WEB_PAGE}"
LangString SourceOffer ${LANG_ENGLISH} "If you accept, click I Agree. The source of all of this program is offered beside this installer: tonmira-${VERSION}.tar.xz and tonmira-${VERSION}-windows-source.tar (README.txt)."
LangString SourceOffer ${LANG_SIMPCHINESE} "如果接受，请点击“我接受”。本程序全部的源码和本安装程序放在一起提供：tonmira-${VERSION}.tar.xz 和 tonmira-${VERSION}-windows-source.tar（见 README.txt）。"

; Before anything is installed: a Windows the program cannot start on is
; refused with a message (none when silent) and exit status 2, NSIS's "aborted
; by the installer".
Function .onInit
    ${IfNot} ${RunningX64}
    ${OrIfNot} ${AtLeastBuild} ${OLDEST_BUILD}
        MessageBox MB_ICONSTOP "$(NeedsWindows)" /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "Install"
    SetOutPath "$INSTDIR"
    File "${FILES}\tonmira.exe"
    File "${FILES}\COPYING.txt"
    File "${FILES}\README.txt"
    File "${FILES}\THIRD-PARTY-NOTICES.txt"
    SetOutPath "$INSTDIR\licences"
    File "${FILES}\licences\*.txt"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tonmira.exe" "" "$INSTDIR\tonmira.exe" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tonmira.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "https://tonmira.example"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$INSTDIR\tonmira.exe"
    Delete "$INSTDIR\COPYING.txt"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
    Delete "$INSTDIR\licences\*.txt"
    RMDir "$INSTDIR\licences"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
