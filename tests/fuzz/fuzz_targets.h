// Entry points that feed bytes from outside into the program: control
// datagrams, stream records, the profile store, picture files and the
// phones' page. Each
// takes any bytes and must neither crash, hang nor grow without bound.
// libFuzzer drives them (tools/fuzz.sh); the ordinary test run replays the
// kept corpora through them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brindoma::fuzz {

// The first two bytes choose the source port (mostly 31222), the rest is
// the datagram, sent to a running program on the simulated network.
void Datagrams(const uint8_t* data, size_t size);
// The bytes arrive on a call's stream, cut into pieces by their own values.
void Records(const uint8_t* data, size_t size);
// The bytes are con_data.cfg.
void Store(const uint8_t* data, size_t size);
// The bytes are a picture file in the symbol library.
void Pictures(const uint8_t* data, size_t size);
// The bytes reach the phones' page of a running program: with the first
// byte odd, an HTTP request (method, path, cookie and body separated by line
// feeds) from a stranger on the home network; with it even, messages on a
// paired phone's socket (separated by zero bytes).
void Phone(const uint8_t* data, size_t size);
// The bytes are an Open Board Format board's JSON.
void Boards(const uint8_t* data, size_t size);
// The bytes are the manifest.json of a zip of boards imported into a
// library: a refused import writes nothing, and nothing is ever written
// outside the library.
void Manifest(const uint8_t* data, size_t size);

}  // namespace brindoma::fuzz
