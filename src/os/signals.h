// The system's requests to close (a terminal's Ctrl+C, a logout, a closed
// console), turned into the router's request to close.
#pragma once

// POSIX: SIGINT, SIGTERM and SIGHUP ask the program to close; SIGPIPE and
// SIGXFSZ are ignored, so that writes fail instead. Windows: Ctrl+C, Ctrl+Break
// and the console's close, logoff and shutdown events ask it to close.
void plat_install_signal_handlers();
