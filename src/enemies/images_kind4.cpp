// Enemy kind 4: front view and the two side views.
// A blue creature with large white eyes and small red points at the sides of its head.
// Each picture: a legend of letters to colours, then one string per canvas row.
#include "enemies/images.h"
#include "enemies/images_table.h"

namespace {

// Front view: canvas rows 6 to 27, columns 6 to 29.
constexpr ink front_ink[] = {
    {'D', 104},  // dark blue
    {'b', 1},    // blue
    {'W', 15},   // white
    {'k', 177},  // very dark blue
    {'g', 24},   // grey
    {'9', 29},   // light grey
    {'0', 30},   // pale grey
    {'r', 4},    // bright red
    {'R', 112},  // dark red
    {'8', 28},   // light grey
};
constexpr const char* front_rows[] = {
    "........bbbbDDDDk.......",  // 6
    ".......bbbbbDDDDDDk.....",  // 7
    "......bbbbbbDDDDDDDk....",  // 8
    "....bgWWWbbbDDWWWgDDk...",  // 9
    "...bgWWWWWgbgWWWWWgDDk..",  // 10
    "..rbgWW.WWgbgWW.WWgDDkr.",  // 11
    "rRbbgWW.WWgbgWW.WWgDDDkR",  // 12
    "..bbbbWWWbbbDDWWWDDDDDk.",  // 13
    "...bbbbbbbbbDDDDDDDDDk..",  // 14
    "..bbb..............DDDk.",  // 15
    "..bbb.0.9.9.9.9.0..DDDk.",  // 16
    "..bbbb.8.9..0.0.DDDDDk..",  // 17
    "....bbbbbbbDDDDDDDDDk...",  // 18
    ".....bbbbbbDDDDDDDDk....",  // 19
    "......bbbbDDDDDDDk......",  // 20
    "......bbbD....bDDk......",  // 21
    "......bbbD....bDDk......",  // 22
    "......bbbD....bDDk......",  // 23
    ".....bbbbk....bDDDk.....",  // 24
    ".....bbbDk....bDDDDk....",  // 25
    "...bbbbbDk....bDDDDDk...",  // 26
    "....kkkkk.....kkkkkk....",  // 27
};

// Sliding left, turned to the left: canvas rows 5 to 27, columns 6 to 31.
constexpr ink left_ink[] = {
    {'D', 104},  // dark blue
    {'b', 1},    // blue
    {'k', 177},  // very dark blue
    {'W', 15},   // white
    {'g', 24},   // grey
    {'0', 30},   // pale grey
    {'9', 29},   // light grey
    {'R', 112},  // dark red
    {'r', 4},    // bright red
};
constexpr const char* left_rows[] = {
    ".........bbbbDDDkk........",  // 5
    ".......bbbbbbDDDDDk.......",  // 6
    ".....bbbbbbbbDDDDDDDk.....",  // 7
    "...bgWWWbgWWWgDDDDDDDk....",  // 8
    "..bgWWWWWgWWWWgDDDDDDDk...",  // 9
    ".rbWW.WWWgW.WWgDDDDDDDDDRR",  // 10
    "..bWW.WWWgW.WWgDDDDDDDDDk.",  // 11
    "..bgWWWWWgWWWWgDDDDDDDDDk.",  // 12
    "..bbgggggbbgggDDDDDDDDDDk.",  // 13
    "..bbbbbbbbbbbDDDDDDDDDDk..",  // 14
    "bbbbbbbbbbbbDDDDDDDDDDDk..",  // 15
    ".........0.DDDDDDDDDDDk...",  // 16
    "90.9.0.9.0.DDDDDDDDDDDk...",  // 17
    "...........DDDDDDDDDDDk...",  // 18
    ".bbbbbbbbbbDDDDDDDDDDk....",  // 19
    "..bbbbbbbbbDDDDDDDDDDk....",  // 20
    "...bbbbbbbDDDDDDDDDDk.....",  // 21
    "...kbbbbbbDDDDDDDkkk......",  // 22
    "....bbbbk.....bbDDk.......",  // 23
    "...bbbbk.......bbDDk......",  // 24
    "..bbbbk.........bbDDk.....",  // 25
    ".bbbbbDk........bbDDDk....",  // 26
    "kkkkkkk.........kkkkkkkk..",  // 27
};

// Sliding right, turned to the right: canvas rows 5 to 27, columns 10 to 35.
constexpr ink right_ink[] = {
    {'D', 104},  // dark blue
    {'b', 1},    // blue
    {'k', 177},  // very dark blue
    {'W', 15},   // white
    {'g', 24},   // grey
    {'0', 30},   // pale grey
    {'9', 29},   // light grey
    {'R', 112},  // dark red
    {'r', 4},    // bright red
};
constexpr const char* right_rows[] = {
    "........kkbbbDDDD.........",  // 5
    ".......kbbbbbDDDDDD.......",  // 6
    ".....kbbbbbbbDDDDDDDD.....",  // 7
    "....kbbbbbbbgWWWgDWWWgD...",  // 8
    "...kbbbbbbbgWWWWgWWWWWgD..",  // 9
    "rrbbbbbbbbbgWW.WgWWW.WWDR.",  // 10
    ".kbbbbbbbbbgWW.WgWWW.WWD..",  // 11
    ".kbbbbbbbbbgWWWWgWWWWWgD..",  // 12
    ".kbbbbbbbbbbgggDDgggggDD..",  // 13
    "..kbbbbbbbbbbDDDDDDDDDDD..",  // 14
    "..kbbbbbbbbbbbDDDDDDDDDDDD",  // 15
    "...kbbbbbbbbbbb.9.........",  // 16
    "...kbbbbbbbbbbb.9.0.9.0.90",  // 17
    "...kbbbbbbbbbbb...........",  // 18
    "....kbbbbbbbbbbDDDDDDDDDD.",  // 19
    "....kbbbbbbbbbbDDDDDDDDDD.",  // 20
    ".....kbbbbbbbbbbDDDDDDD...",  // 21
    "......kkkbbbbbbbDDDDDDk...",  // 22
    ".......kbbDD.....kDDDD....",  // 23
    "......kbbDD.......kDDDD...",  // 24
    ".....kbbDD.........kDDDD..",  // 25
    "....kbbbDD........kbDDDDD.",  // 26
    "..kkkkkkkk.........kkkkkkk",  // 27
};

}  // namespace

void skarbit_10() { load_picture({6, 6, front_ink, front_rows}); }
void skarbit_11() { load_picture({6, 5, left_ink, left_rows}); }
void skarbit_12() { load_picture({10, 5, right_ink, right_rows}); }
