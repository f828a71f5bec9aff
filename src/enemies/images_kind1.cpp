// Enemy kind 1: front view and the two side views.
// A red creature, a dark band across its eyes, a wide mouth full of teeth.
// Each picture: a legend of letters to colours, then one string per canvas row.
#include "enemies/images.h"
#include "enemies/images_table.h"

namespace {

// Front view: canvas rows 4 to 27, columns 7 to 30.
constexpr ink front_ink[] = {
    {'R', 112},  // dark red
    {'r', 4},    // bright red
    {'k', 185},  // very dark red
    {'T', 52},   // cyan
    {'B', 53},   // sky blue
    {'W', 15},   // white
    {'1', 26},   // grey
    {'2', 28},   // light grey
    {'3', 29},   // light grey
    {'4', 30},   // pale grey
};
constexpr const char* front_rows[] = {
    ".......RRRRRRRRk........",  // 4
    ".....RrrrrRRRRRRRk......",  // 5
    "....RrrrrrRRRRRRRRk.....",  // 6
    "....rrrrrrrRRRRRRRR.....",  // 7
    "..Rrr.............RRk...",  // 8
    "..rr.BBTTTT.TTTTBB.RR...",  // 9
    "..rr.BTT...B...TTB.RR...",  // 10
    ".RrrrrrrrrrRRRRRRRRRRk..",  // 11
    ".rrrrrrrrrRRRRRRRRRRRR..",  // 12
    "Rr.RrrrrrrRRRRRRRRRk.Rk.",  // 13
    "rr..RrrrrRRRRRRRRRk..RR.",  // 14
    "rr....RrRRRRRRRRk....RR.",  // 15
    "rrR.....11...11.....kRR.",  // 16
    "Rrr.....W1...21.....RRk.",  // 17
    ".rr..W3.........31..RR..",  // 18
    ".Rrr.33....42...11.RRk..",  // 19
    "..Rrrrr....22...rrRRk...",  // 20
    "...RrrrRRRRRRRRRRRRk....",  // 21
    "....RrrrrRRRRRRRRRR.....",  // 22
    "....rrRkRRRRRRRkrRR.....",  // 23
    "...krRR.........rrRk....",  // 24
    "..krrRR.........rrRRk...",  // 25
    "krrrrRR.........rrRRRRRk",  // 26
    "rkrkRRRR.......rrRRRkRkR",  // 27
};

// Sliding left, turned to the left: canvas rows 4 to 27, columns 7 to 29.
constexpr ink left_ink[] = {
    {'R', 112},  // dark red
    {'r', 4},    // bright red
    {'k', 185},  // very dark red
    {'T', 52},   // cyan
    {'B', 53},   // sky blue
    {'W', 15},   // white
    {'7', 27},   // grey
    {'3', 29},   // light grey
    {'4', 30},   // pale grey
};
constexpr const char* left_rows[] = {
    ".......rrrRRRRRk.......",  // 4
    ".....rrrrrRRRRRRRk.....",  // 5
    "...rrrrrrrRRRRRRRRk....",  // 6
    "..rrrrrrrRRRRRRRRRRk...",  // 7
    ".rr...........RRRRRRk..",  // 8
    ".r.TTTTT.TTTTB.RRRRRk..",  // 9
    ".r.TTT.....TTT.RRRRRk..",  // 10
    ".rrrrrrrrrrRRRRRRRRRRk.",  // 11
    "rrrrrrrrrrRRRRRRRRRRRRk",  // 12
    "rrrrrrrrrRRRRRRRRk..RRk",  // 13
    "..rrrrrRRRRRRRRRk...RRk",  // 14
    "...WW7W3WkRRRRk.....RRk",  // 15
    "....W..4..RRRR......RRk",  // 16
    "..........RRRR.....RRk.",  // 17
    "......3.7.kRRRk...RRk..",  // 18
    "...4W7W3W7WRRRRk.RRk...",  // 19
    ".rrrrrrrrRRRRRRRRRRk...",  // 20
    "..rrrrrrrRRRRRRRRRk....",  // 21
    "...rrrRRRRRRRRRRRk.....",  // 22
    "...rrRkRRRRRkrRRR......",  // 23
    "..rrRR......rRRk.......",  // 24
    ".rrRR.......rRRk.......",  // 25
    "rrrrRRk....rrRRRk......",  // 26
    "krrrRRRk...rkRRRRRk....",  // 27
};

// Sliding right, turned to the right: canvas rows 4 to 27, columns 12 to 34.
constexpr ink right_ink[] = {
    {'R', 112},  // dark red
    {'r', 4},    // bright red
    {'k', 185},  // very dark red
    {'T', 52},   // cyan
    {'B', 53},   // sky blue
    {'W', 15},   // white
    {'7', 27},   // grey
    {'3', 29},   // light grey
    {'4', 30},   // pale grey
};
constexpr const char* right_rows[] = {
    ".......kRRRRRrrr.......",  // 4
    ".....kRRRRRRRrrrrr.....",  // 5
    "....kRRRRRRRRrrrrrrr...",  // 6
    "...kRRRRRRRRRRrrrrrrr..",  // 7
    "..kRRRRRR...........rr.",  // 8
    "..kRRRRR.BTTTT.TTTTT.r.",  // 9
    "..kRRRRR.TTT.....TTT.r.",  // 10
    ".kRRRRRRRRRRrrrrrrrrrr.",  // 11
    "kRRRRRRRRRRRRrrrrrrrrrr",  // 12
    "kRR..kRRRRRRRRrrrrrrrrr",  // 13
    "kRR...kRRRRRRRRRrrrrr..",  // 14
    "kRR.....kRRRRkW3W7WW...",  // 15
    "kRR......RRRR..4..W....",  // 16
    ".kRR.....RRRR..........",  // 17
    "..kRR...kRRRk.7.3......",  // 18
    "...kRR.kRRRRW7W3W7W4...",  // 19
    "...kRRRRRRRRRRrrrrrrrr.",  // 20
    "....kRRRRRRRRRrrrrrrr..",  // 21
    ".....kRRRRRRRRRRRrrr...",  // 22
    "......RRRrkRRRRRkRrr...",  // 23
    ".......kRRr......RRrr..",  // 24
    ".......kRRr.......RRrr.",  // 25
    ".....kRRRRrr...kRRRrrrr",  // 26
    "...kRRRRRRkr..kRRRRrrrk",  // 27
};

}  // namespace

void skarbit_1() { load_picture({7, 4, front_ink, front_rows}); }
void skarbit_2() { load_picture({7, 4, left_ink, left_rows}); }
void skarbit_3() { load_picture({12, 4, right_ink, right_rows}); }
