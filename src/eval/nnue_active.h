// The program's net: the one the modern style evaluates with, the default
// embedded in the binary at build time or one loaded from a file.
#pragma once

#include <cstdint>
#include <string>

#include "eval/nnue.h"

namespace nnue {

// The net in use; nullptr when there is none (the build embeds no default
// net and none was loaded), and the modern style uses its hand-written terms.
const Net* active_net();
// Changes with every net put in use, so that sums kept for another one are
// dropped.
uint32_t active_net_generation();
// Where the net in use came from: DEFAULT_NET_NAME for the embedded one, the
// path of a loaded one, "" for none.
const std::string& active_net_source();
inline constexpr char DEFAULT_NET_NAME[] = "<default>";

// The bytes of the embedded default net, empty when the build has none.
const uint8_t* embedded_net_bytes();
size_t embedded_net_size();

// Back to the embedded net, or to none when the build has none.
void use_default_net();
// Puts the net of a file's bytes in use, source naming it. False, the net
// in use unchanged and *why holding the reason, when they are refused.
bool use_net_bytes(const uint8_t* bytes, size_t size, const std::string& source, std::string* why);
// Puts the net file at path in use. False, the net in use unchanged and
// *why holding the reason, when it cannot be read or is refused.
bool load_net_file(const std::string& path, std::string* why);

}  // namespace nnue
