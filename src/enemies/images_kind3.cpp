// Enemy kind 3: front view and the two side views.
// A green creature, white eyes above its body with pink beside them, clawed feet.
// Each picture: a legend of letters to colours, then one string per canvas row.
#include "enemies/images.h"
#include "enemies/images_table.h"

namespace {

// Front view: canvas rows 6 to 28, columns 7 to 31.
constexpr ink front_ink[] = {
    {'G', 120},  // dark green
    {'W', 15},   // white
    {'Y', 47},   // yellow-green
    {'K', 192},  // very dark green
    {'P', 13},   // pink
    {'g', 2},    // green
    {'e', 27},   // grey
    {'c', 25},   // grey
    {'a', 20},   // grey
    {'d', 26},   // grey
    {'l', 10},   // light green
    {'b', 22},   // grey
    {'h', 29},   // light grey
    {'f', 28},   // light grey
};
constexpr const char* front_rows[] = {
    ".....WWWW.......WWWW.....",  // 6
    "..P.WWWWWW.....WWWWWW.P..",  // 7
    ".PP.WWabWW.....WWbaWW.PP.",  // 8
    ".PP.WWaaWW.....WWaaWW.PP.",  // 9
    "P....WWWWGGGGGGGWWWWK...P",  // 10
    "....YYYYGGGGGGGGGGGGK....",  // 11
    "..YYYYlGGGGGGGGGGGGGGK...",  // 12
    ".YYYYlGGGGGGGGGGGGGGGGK..",  // 13
    ".YYYlGGGGGGGGGGGGGGGGGGK.",  // 14
    ".YYg.................gGK.",  // 15
    ".YYg.................GGK.",  // 16
    ".YYYg........b......gGGK.",  // 17
    "..YYYlggGGGGGGGGgggGGGK..",  // 18
    "..YYYYYYGGGGGGGGGGGGGGK..",  // 19
    "...YYYYYGGGGGGGGGGGGGK...",  // 20
    "....KYYGGGGGGGGGGGGGK....",  // 21
    ".....YGGK.......YGGK.....",  // 22
    ".....YGGK.......YGGK.....",  // 23
    "....cYGGKd.....cYGGKc....",  // 24
    "...ceeeedc....ceeeedc....",  // 25
    "...W.WdW.W....W.WdW.W....",  // 26
    "..W..W..W....W..W..fW....",  // 27
    "..h..................h...",  // 28
};

// Sliding left, turned to the left: canvas rows 6 to 28, columns 9 to 34.
constexpr ink left_ink[] = {
    {'G', 120},  // dark green
    {'W', 15},   // white
    {'Y', 47},   // yellow-green
    {'K', 192},  // very dark green
    {'P', 13},   // pink
    {'g', 2},    // green
    {'e', 27},   // grey
    {'c', 25},   // grey
    {'a', 20},   // grey
    {'d', 26},   // grey
    {'l', 10},   // light green
    {'b', 22},   // grey
    {'h', 29},   // light grey
    {'f', 28},   // light grey
};
constexpr const char* left_rows[] = {
    "....WWWW.......WWWW.......",  // 6
    "PP.WWWWWW.....WWWWWW.PP...",  // 7
    "PP.WabWWW.....WbaWWW.PP...",  // 8
    "PP.WaaWWW.....WaaWWW.PP...",  // 9
    "PP..WWWWGGGGGGGWWWWG..PP..",  // 10
    "P..YYYYGGGGGGGGGGGGGK..P..",  // 11
    ".YYYYlGGGGGGGGGGGGGGGK....",  // 12
    "YYYYlGGGGGGGGGGGGGGGGK....",  // 13
    "YYYllGGGGGGGGGGGGGGGGGK...",  // 14
    "Yg..................GGGK..",  // 15
    "g...................GGGK..",  // 16
    "YYg.......b...b....gGGGK..",  // 17
    ".YYlggGGGGGGGgggGGGGGK....",  // 18
    ".YYYYYGGGGGGGGGGGGGGK.....",  // 19
    "..YYYYYGGGGGGGGGGGGK......",  // 20
    "....YYGGGGGGGGGGGGGK......",  // 21
    "...YGGK........YGGK.......",  // 22
    "..YGGK..........YGGK......",  // 23
    ".cYGGKd..........cYGGKc...",  // 24
    "ceeeedc...........ceeeedc.",  // 25
    "W.W.W.W...........W.W.W.W.",  // 26
    "W..W..W..........W..W..fWh",  // 27
    "h.........................",  // 28
};

// Sliding right, turned to the right: canvas rows 6 to 28, columns 8 to 33.
constexpr ink right_ink[] = {
    {'G', 120},  // dark green
    {'W', 15},   // white
    {'Y', 47},   // yellow-green
    {'K', 192},  // very dark green
    {'P', 13},   // pink
    {'g', 2},    // green
    {'e', 27},   // grey
    {'c', 25},   // grey
    {'a', 20},   // grey
    {'d', 26},   // grey
    {'l', 10},   // light green
    {'b', 22},   // grey
    {'h', 29},   // light grey
    {'f', 28},   // light grey
};
constexpr const char* right_rows[] = {
    ".......WWWW.......WWWW....",  // 6
    "....P.WWWWWW.....WWWWWW.PP",  // 7
    "...PP.WWWabW.....WWWbaW.PP",  // 8
    "...PP.WWWaaW.....WWWaaW.PP",  // 9
    "...P..GWWWWGGGGGGGWWWW..PP",  // 10
    "..P..KGGGGGGGGGlllYYYYY..P",  // 11
    "....KGGGGGGGGGGGGYYYYlYY..",  // 12
    "....KGGGGGGGGGGGGYYYYYlYYY",  // 13
    "....KGGGGGGGGGGGGYYYYYYlYY",  // 14
    "..KGGG..................gY",  // 15
    "..KGGG...................g",  // 16
    "..KGGGg.................gY",  // 17
    "....KGGGGggggGGGGYYYgglYY.",  // 18
    ".....KGGGGGGGGGGGYYYYYYY..",  // 19
    "......KGGGGGGGGGYYYYYYY...",  // 20
    ".......KGGGGGGGGGYYYY.....",  // 21
    ".......KGGY........KGGY...",  // 22
    "......KGGY..........KGGY..",  // 23
    "...cKGGYc..........dKGGYc.",  // 24
    ".cdeeeec...........cdeeeec",  // 25
    ".c.W.W.W...........W.W.W.c",  // 26
    "hWf..d..W..........W..W..W",  // 27
    "........h................h",  // 28
};

}  // namespace

void skarbit_7() { load_picture({7, 6, front_ink, front_rows}); }
void skarbit_8() { load_picture({9, 6, left_ink, left_rows}); }
void skarbit_9() { load_picture({8, 6, right_ink, right_rows}); }
