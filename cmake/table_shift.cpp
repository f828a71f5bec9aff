// Linked only into gulpniks-calls-shifted, the copy of the web page's
// program that cmake/asyncify_sleepers.py compares with gulpniks-calls: one
// function more at the start of the table, so that each of the program's
// functions has another slot there. A constant or a word of the data that
// names the same function in both copies is a function's slot; a number that
// only happens to equal one names different functions.
extern "C" void* gulp_table_shift();

extern "C" __attribute__((used, export_name("gulp_table_shift"))) void* gulp_table_shift() {
  return reinterpret_cast<void*>(&gulp_table_shift);
}
