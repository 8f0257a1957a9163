// The public-key toolkit as a whole: records and codes, random source, big
// numbers, digests, DES-family ciphers, RSA, key generation, Diffie-Hellman,
// signatures, envelopes and printable blocks. Plain C linkage throughout.
#pragma once

#include "base/rsa/big_number.h"
#include "base/rsa/des.h"
#include "base/rsa/diffie_hellman.h"
#include "base/rsa/digest_sign.h"
#include "base/rsa/envelope.h"
#include "base/rsa/key_pair.h"
#include "base/rsa/md2.h"
#include "base/rsa/md4.h"
#include "base/rsa/md5.h"
#include "base/rsa/pem_blocks.h"
#include "base/rsa/pem_encoding.h"
#include "base/rsa/prime.h"
#include "base/rsa/random_pool.h"
#include "base/rsa/rsa_pkcs1.h"
#include "base/rsa/shs.h"
#include "base/rsa/toolkit_info.h"
#include "base/rsa/toolkit_types.h"
