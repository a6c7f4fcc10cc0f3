#include "engine/rules/gp_orders.h"

// The order and in-line command pools are plain record pools; the move requests they sit beside
// are the kernel's (engine/kernel/move_requests.cpp).
