// glibc's error path for an invalid argument (sinf of infinity), without errno.
float __math_invalidf(float x) { return (x - x) / (x - x); }
