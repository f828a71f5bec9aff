// Enemy kind 2: front view and the two side views.
// A magenta creature with large square white eye rings and a wide white mouth.
// Each picture: a legend of letters to colours, then one string per canvas row.
#include "enemies/images.h"
#include "enemies/images_table.h"

namespace {

// Front view: canvas rows 3 to 25, columns 9 to 30.
constexpr ink front_ink[] = {
    {'m', 108},  // dark magenta
    {'M', 5},    // magenta
    {'W', 15},   // white
    {'k', 180},  // dark purple
    {'9', 29},   // light grey
    {'2', 22},   // grey
    {'3', 23},   // grey
    {'8', 28},   // light grey
    {'1', 21},   // grey
    {'v', 59},   // pale violet
};
constexpr const char* front_rows[] = {
    ".......MMMMmmmmk......",  // 3
    ".....MMMMMMMmmmmmk....",  // 4
    "...M2WWWW2Mm2WWWW2mk..",  // 5
    "..MMW....WMmW....Wmmk.",  // 6
    "..MMW.kk.WMmW.kk.Wmmk.",  // 7
    ".MMMW.kk.WMmW.kk.Wmmmk",  // 8
    ".MMMW....WMmW....Wmmmk",  // 9
    ".MMM3WWWW3Mm3WWWW3mmmk",  // 10
    ".MMMMMMMMMMmmmmmmmmmmk",  // 11
    ".MMMMMMMMMmmmmmmmmmmmk",  // 12
    ".MMMMMMMMmmmmmmmmmmmmk",  // 13
    ".MM2WWWWWWWWWWWWW2mmmk",  // 14
    ".MMW9W9W9W8W9W9W9Wmmmk",  // 15
    ".MM1......v......1mmmk",  // 16
    ".MMW9W9W9W9W9W9W9Wmmmk",  // 17
    ".MM8WWWWWWWWWWWWW8mmk.",  // 18
    "..MMMMMMMMmmmmmmmmmk..",  // 19
    "...MMMMMMmmmmmmmmmk...",  // 20
    "....MMMMmmmmmmmmmk....",  // 21
    "...MMMm.......MMmk....",  // 22
    "...MMmk.......MMmk....",  // 23
    "..MMMmk......MMMmmk...",  // 24
    "MMMMmmk.....MMMmmmmk..",  // 25
};

// Sliding left, turned to the left: canvas rows 3 to 25, columns 9 to 30.
constexpr ink left_ink[] = {
    {'m', 108},  // dark magenta
    {'M', 5},    // magenta
    {'k', 180},  // dark purple
    {'W', 15},   // white
    {'2', 22},   // grey
    {'3', 23},   // grey
    {'8', 28},   // light grey
    {'1', 21},   // grey
};
constexpr const char* left_rows[] = {
    "......MMMMmmmmmk......",  // 3
    "....MMMMMMMmmmmmmk....",  // 4
    "...2WW22WWWW2mmmmmk...",  // 5
    "..MW..WW....Wmmmmmmk..",  // 6
    "..MWk.WWkk..Wmmmmmmk..",  // 7
    ".MMWk.WWkk..Wmmmmmmmk.",  // 8
    ".MMW..WW....Wmmmmmmmk.",  // 9
    ".MM3WW33WWWW3mmmmmmmmk",  // 10
    ".MMMMMMMMMMMmmmmmmmmmk",  // 11
    ".MMMMMMMMMMmmmmmmmmmmk",  // 12
    ".MMMMMMMMMmmmmmmmmmmmk",  // 13
    "2WWW8WWW8W2mmmmmmmmmmk",  // 14
    "1.........1mmmmmmmmmmk",  // 15
    "3WW8WWW8WW2mmmmmmmmmmk",  // 16
    ".MMMMMMMMMMmmmmmmmmmmk",  // 17
    ".MMMMMMMMMmmmmmmmmmmk.",  // 18
    "kMMMMMMMMmmmmmmmmmmmk.",  // 19
    ".kMMMMMMmmmmmmmmmmmk..",  // 20
    "..kMMMMMmmmmmmmmmkk...",  // 21
    "..MMMmk......kMmmk....",  // 22
    "..Mmmk.......kMMmk....",  // 23
    ".MMmmk.......kMMmmk...",  // 24
    "kkkkk........kkkkkkk..",  // 25
};

// Sliding right, turned to the right: canvas rows 3 to 25, columns 11 to 32.
constexpr ink right_ink[] = {
    {'m', 108},  // dark magenta
    {'M', 5},    // magenta
    {'k', 180},  // dark purple
    {'W', 15},   // white
    {'2', 22},   // grey
    {'3', 23},   // grey
    {'8', 28},   // light grey
    {'1', 21},   // grey
};
constexpr const char* right_rows[] = {
    "......kMMMMMmmmmm.....",  // 3
    "....kMMMMMMmmmmmmm....",  // 4
    "...kMMMMM2WWWW22WW2...",  // 5
    "..kMMMMMMW....WW..Wm..",  // 6
    "..kMMMMMMW..kkWW.kWm..",  // 7
    ".kMMMMMMMW..kkWW.kWmm.",  // 8
    ".kMMMMMMMW....WW..Wmm.",  // 9
    "kMMMMMMMM3WWWW33WW3mm.",  // 10
    "kMMMMMMMMMmmmmmmmmmmm.",  // 11
    "kMMMMMMMMMMmmmmmmmmmm.",  // 12
    "kMMMMMMMMMMMmmmmmmmmm.",  // 13
    "kMMMMMMMMMM2W8WWW8WWW2",  // 14
    "kMMMMMMMMMM1.........1",  // 15
    "kMMMMMMMMMM2WW8WWW8WW3",  // 16
    "kMMMMMMMMMMmmmmmmmmmm.",  // 17
    ".kMMMMMMMMMMmmmmmmmmm.",  // 18
    ".kMMMMMMMMMMMmmmmmmmmk",  // 19
    "..kMMMMMMMMMMMmmmmmmk.",  // 20
    "...kkMMMMMMMMMmmmmmk..",  // 21
    "....kMMmk......kMmmm..",  // 22
    "....kMmmk.......kMMm..",  // 23
    "...kMMmmk.......kMMmm.",  // 24
    "..kkkkkkk........kkkkk",  // 25
};

}  // namespace

void skarbit_4() { load_picture({9, 3, front_ink, front_rows}); }
void skarbit_5() { load_picture({9, 3, left_ink, left_rows}); }
void skarbit_6() { load_picture({11, 3, right_ink, right_rows}); }
