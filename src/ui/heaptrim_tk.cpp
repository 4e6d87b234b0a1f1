// heaptrim_tk.cpp -- glibc's malloc_trim: the one call the game makes to malloc itself
#include <malloc.h>

#include "ui/heaptrim.h"

namespace Heaptrim {

void trim() { malloc_trim(0); }

}  // namespace Heaptrim
