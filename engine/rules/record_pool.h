#pragma once

// The record pool is the kernel's; the rules' pools are built on it.
#include "engine/kernel/record_pool.h"
