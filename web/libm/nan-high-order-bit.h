// glibc: a signalling NaN has the top bit of its fraction clear.
#pragma once
#define HIGH_ORDER_BIT_IS_SET_FOR_SNAN 0
