// glibc keeps more in this header; what its maths here needs of it is in math_private.h.
#pragma once
#include "math_private.h"
