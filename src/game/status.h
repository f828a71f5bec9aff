// The grid, the entries, the rule, level, score and lives, and the
// "Whoops" box after a wrong eat.
#pragma once

void draw_status();
