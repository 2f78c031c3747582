#pragma once
#include "platform/product.h"

constexpr const char* ProgramVersion = "3.45";
// The name the system's own code shows (captions, printouts): the platform layer's one constant.
using plat::ProductName;
