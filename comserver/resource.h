#pragma once

// Resources of Brimo.dll.
#define IDS_PROJNAME 100
#define IDR_BRIMO_MODULE 101 // registry script of the application id
#define IDR_BRIMO 103        // registry script of the class and its ProgIDs
#define IDD_MESSAGEBOXDLG 104
#define IDD_BOXDLG 105
