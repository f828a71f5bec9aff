// Enemy kind 5: front view and the two side views.
// A yellow and olive creature, green on top, green pupils, teeth at the mouth corners.
// Each picture: a legend of letters to colours, then one string per canvas row.
#include "enemies/images.h"
#include "enemies/images_table.h"

namespace {

// Front view: canvas rows 6 to 28, columns 7 to 29.
constexpr ink front_ink[] = {
    {'O', 140},  // olive
    {'d', 212},  // dark olive
    {'Y', 14},   // yellow
    {'g', 2},    // green
    {'W', 15},   // white
    {'9', 29},   // light grey
    {'4', 24},   // grey
    {'0', 30},   // pale grey
    {'e', 191},  // dark yellow-green
    {'x', 119},  // dark green
};
constexpr const char* front_rows[] = {
    ".........ggggg.........",  // 6
    "......gggggggggx.......",  // 7
    ".....YgggggggggOd......",  // 8
    "....YYOOOOOOOOOOOd.....",  // 9
    "...YYO4WW4OOO4WW4Odd...",  // 10
    "..YYYOWgg9OOOWgg9Oddd..",  // 11
    "..YYYOWgg9OOOWgg9Oddd..",  // 12
    "..YYYO9WW9OOO9WW9Oddd..",  // 13
    ".YYYYOOOOOOOOOOOOOOdddd",  // 14
    ".YYYW.............Wdddd",  // 15
    "YYYY0W...........W0dddd",  // 16
    "YYYY0.............Odddd",  // 17
    ".YYYYOOOOOOOOOOOOOOdddd",  // 18
    "..YYYOOOOOOOOOOOOOdddd.",  // 19
    "...YYOOOOOOOOOOOOddde..",  // 20
    "....YYOOOOOOOOOOddde...",  // 21
    ".....YYOOOOOOOOdddd....",  // 22
    ".....YYOd......OOdd....",  // 23
    ".....YYOd......OOdd....",  // 24
    ".....YYOd......OOdd....",  // 25
    "....YYYOd.....YOOOd....",  // 26
    "...YYYOOd.....YOOOd....",  // 27
    "...ddddd......dddddd...",  // 28
};

// Sliding left, turned to the left: canvas rows 4 to 28, columns 6 to 29.
constexpr ink left_ink[] = {
    {'O', 140},  // olive
    {'Y', 14},   // yellow
    {'d', 212},  // dark olive
    {'g', 2},    // green
    {'W', 15},   // white
    {'e', 191},  // dark yellow-green
    {'4', 24},   // grey
    {'0', 30},   // pale grey
    {'9', 29},   // light grey
};
constexpr const char* left_rows[] = {
    "..........ggg...........",  // 4
    "........gggggg..........",  // 5
    "......gggggggggg........",  // 6
    ".....YgggggggggggO......",  // 7
    "....YYYOOOOOOOOOOOd.....",  // 8
    "...YYO4WWO4WWOOOOOdd....",  // 9
    "..YYYOggWOggWOOOOOd.....",  // 10
    "..YYYOggWOggWOOOOOdd....",  // 11
    "..YYYOWW9OWWOOOOOOdd....",  // 12
    ".YYYYYOOOOOOOOOOOOdd....",  // 13
    "YYYYYYOOOOOOOOOOOOdd....",  // 14
    "YYYYYYYOOOOOOOOOOOOdddd.",  // 15
    "4...........WOOOOOOdddd.",  // 16
    "............0OOOOOOdddd.",  // 17
    ".............OOOOOOddd..",  // 18
    "0...........OOOOOOOdddde",  // 19
    "YYYYYYYOOOOOOOOOOOddd...",  // 20
    ".YYYYYYOOOOOOOOOOddd....",  // 21
    "...YYYYOOOOOOOOddee.....",  // 22
    "....YYYOd.....YOOdd.....",  // 23
    "....YYYOd.....YOOdd.....",  // 24
    "...YYYOd.......YOOdd....",  // 25
    "..YYYOd.........YOOdd...",  // 26
    ".YYYOOe.........YOOOde..",  // 27
    "..ddddd..........dddde..",  // 28
};

// Sliding right, turned to the right: canvas rows 4 to 28, columns 12 to 35.
constexpr ink right_ink[] = {
    {'O', 140},  // olive
    {'Y', 14},   // yellow
    {'d', 212},  // dark olive
    {'g', 2},    // green
    {'W', 15},   // white
    {'e', 191},  // dark yellow-green
    {'4', 24},   // grey
    {'0', 30},   // pale grey
    {'9', 29},   // light grey
};
constexpr const char* right_rows[] = {
    "...........ggg..........",  // 4
    "..........gggggg........",  // 5
    "........gggggggggg......",  // 6
    "......YgggggggggggO.....",  // 7
    ".....dYYYYYYYYYYYOOO....",  // 8
    "....ddYYYYYWW4YWW4YOO...",  // 9
    ".....dYYYYYWggYWggYOOO..",  // 10
    "....ddYYYYYWggYWggYOOO..",  // 11
    "....ddYYYYYYWWY9WWYOOO..",  // 12
    "....ddYYYYYYYYYYYYOOOOO.",  // 13
    "....ddYYYYYYYYYYYYOOOOOO",  // 14
    ".ddddYYYYYYYYYYYYOOOOOOO",  // 15
    ".ddddYYYYYYW...........4",  // 16
    ".ddddYYYYYY0............",  // 17
    "..dddYYYYYY.............",  // 18
    "eddddYYYYYYY...........0",  // 19
    "...dddYYYYYYYYYYYOOOOOOO",  // 20
    "....dddYYYYYYYYYYOOOOOO.",  // 21
    ".....eeddYYYYYYYYOOOO...",  // 22
    ".....ddYYO.....dYOOO....",  // 23
    ".....ddYYO.....dYOOO....",  // 24
    "....ddYYO.......dYOOO...",  // 25
    "...ddYYO.........dYOOO..",  // 26
    "..edYYYO.........eYYOOO.",  // 27
    "..edddd..........ddddd..",  // 28
};

}  // namespace

void skarbit_13() { load_picture({7, 6, front_ink, front_rows}); }
void skarbit_14() { load_picture({6, 4, left_ink, left_rows}); }
void skarbit_15() { load_picture({12, 4, right_ink, right_rows}); }
