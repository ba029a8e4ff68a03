// Numbers shared by the resources and the code that answers them: menu
// commands and the controls of the dialogs and tool windows.
#pragma once

// --- MAIN_MENU commands --------------------------------------------------------

constexpr int cmNew = 100;
constexpr int cmOpen = 101;
constexpr int cmSave = 102;
constexpr int cmSaveAs = 103;
constexpr int cmExit = 104;
constexpr int cmThingMode = 200;  // the four mode commands are consecutive
constexpr int cmVertexMode = 201;
constexpr int cmLinedefMode = 202;
constexpr int cmSectorMode = 203;
constexpr int cmWadStatistics = 204;
constexpr int cmAboutBox = 205;

// --- CHOOSE_BOX ------------------------------------------------------------------

constexpr int idLevelList = 10;

// --- WAD_STATS -------------------------------------------------------------------

constexpr int idStatsFileName = 100;
constexpr int idStatsLevelNumber = 101;
constexpr int idStatsThings = 102;  // then vertexes, linedefs, sidedefs, sectors: 103 to 106

// --- BUTTON_BAR ------------------------------------------------------------------

constexpr int idPanUp = 202;  // the picture buttons; ids 208 to 211 are none
constexpr int idPanDown = 203;
constexpr int idPanLeft = 204;
constexpr int idPanRight = 205;
constexpr int idZoomIn = 206;
constexpr int idZoomOut = 207;
constexpr int idAdd = 212;          // "+": UM_ADD to the main window
constexpr int idDelete = 213;       // minus: UM_DELETE
constexpr int idSnapBox = 250;      // the Snap check box
constexpr int idGridSizeBox = 251;  // the grid size field
