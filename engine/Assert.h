#pragma once
// HB_ASSERT(condition, sentence): a programmer error. Prints the sentence and aborts.
// On in every build the tests run (including optimised ones); a shipping build may
// define HB_NO_ASSERTS, and the code after an assert then takes its safe way out.

#include <cstdio>
#include <cstdlib>

#if defined(HB_NO_ASSERTS)
#define HB_ASSERT(condition, sentence) ((void)0)
#else
#define HB_ASSERT(condition, sentence)                                                                   \
    ((condition) ? (void)0                                                                               \
                 : (std::fprintf(stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, sentence), \
                    std::abort()))
#endif
