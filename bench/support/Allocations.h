#pragma once
// Every operator new of a bench program, counted (the programs are single-threaded): a bench reads the
// count before and after its loop to report the heap allocations an iteration costs.
#include <cstddef>

namespace bench_support {

size_t Allocations();

}  // namespace bench_support
