// The fifteen enemy images: each clears the sprite canvas and fills it.
#pragma once

void skarbit_1();
void skarbit_2();
void skarbit_3();
void skarbit_4();
void skarbit_5();
void skarbit_6();
void skarbit_7();
void skarbit_8();
void skarbit_9();
void skarbit_10();
void skarbit_11();
void skarbit_12();
void skarbit_13();
void skarbit_14();
void skarbit_15();

// skarbit_1 .. skarbit_15 by number (1..15); nullptr outside.
using image_loader = void (*)();
image_loader skarbit_image(int n);
// Puts image n (1..15) on the sprite canvas as skarbit_image(n) would, from
// a copy of each canvas made on the first call.
void load_skarbit(int n);
