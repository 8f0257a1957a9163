// Pieces of the random source shared by its source files.
#pragma once

namespace kivo_rsa {

// MD5 of len bytes.
void DigestOf(unsigned char digest[16], const unsigned char* data, unsigned int len);
// Moves the pool state on after an output block is made.
void StepState(unsigned char state[16]);

}  // namespace kivo_rsa
