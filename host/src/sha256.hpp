// SHA-256 (FIPS 180-4), for the hashes of the start page's inline scripts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kest {

std::array<uint8_t, 32> sha256(std::string_view data);

// Standard base64 with padding.
std::string base64(const uint8_t* data, size_t size);

}  // namespace kest
