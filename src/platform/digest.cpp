/*
 * Hashes bytes through OpenSSL and reads the machine id from system files; the two functions share
 * no state.
 */
#include "platform/digest.h"

#include <openssl/evp.h>

#include <fstream>

namespace pf {

std::string sha1Hex(std::string_view bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  // A failed digest gives an empty string.
  if (!EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_sha1(), nullptr)) return {};
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < len; ++i) {
    out += kHex[md[i] >> 4];
    out += kHex[md[i] & 15];
  }
  return out;
}

std::string deviceIdentifier() {
  for (const char* f : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(f);
    std::string id;
    if (in && std::getline(in, id) && !id.empty()) return id;
  }
  // Devices with no readable id all share this value.
  return "desktop";
}

}  // namespace pf
