#pragma once
constexpr const char* ProgramVersion = "3.45";
constexpr const char* ProductName = "Brenvale";
