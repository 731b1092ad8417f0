#pragma once
#include <cstdint>
#include <string>

// Scans an unsigned decimal digit run at Pos (counted from 1) and steps one character past
// what stopped it. A run beyond 2^31-1 saturates there.
std::int32_t ReadNumber(const std::string& Text, std::int32_t& Pos);
