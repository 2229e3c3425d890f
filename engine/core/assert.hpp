#pragma once
// Programmer mistakes (a field left unwired, a routine resumed twice) stop the program with a
// message that says how to fix them. Conditions of the outside world are logged, never asserted.

#include <cstdio>
#include <cstdlib>

#define ENGINE_ASSERT(cond, message)                                                        \
    do {                                                                                    \
        if (!(cond)) {                                                                      \
            std::fprintf(stderr, "%s:%d: assertion '%s' failed: %s\n", __FILE__, __LINE__, \
                         #cond, message);                                                   \
            std::abort();                                                                   \
        }                                                                                   \
    } while (0)
