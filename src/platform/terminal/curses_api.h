#pragma once
// The one way this folder includes curses: wide-character functions on, and
// no function-like macros that would clash with C++ names (clear, move, erase).

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS
#endif
#include <curses.h>
#include <term.h>
