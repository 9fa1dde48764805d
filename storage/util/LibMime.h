// Base 64 over single-byte strings: the MIME form in lines of 76 characters
// joined by CR LF, its forgiving decoder, and the plain form without breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace storage {

std::string MimeEncodeText(std::string_view s);
// Characters outside the alphabet (padding, line breaks, anything else) are
// skipped wherever they stand; a last incomplete group gives the bytes it
// holds, a single pending character gives none.
std::string MimeDecodeText(std::string_view s);
// The encoded length of n bytes, line breaks included.
size_t MimeTextLength(size_t n);
// An upper bound of the decoded length of n characters.
size_t MimeDataLength(size_t n);

// Decoding in chunks: `needed` (4 at the start) and `accumulator` carry a
// group across chunks. Both return the bytes written to `output`, which
// needs room for MimeDataLength(n) bytes.
size_t MimeDecodeChunk(const uint8_t* input, size_t n, uint8_t* output, int& needed, uint32_t& accumulator);
size_t MimeDecodeFinish(uint8_t* output, uint32_t accumulator, int needed);

// The encoders under the texts above; `output` has room for what they
// write. Unbroken: n / 3 groups of four characters and the padded tail.
// WholeLines: each complete 57-byte line as 76 characters and CR LF, with
// no break after the last one when n is a multiple of 57. Buffer: the whole
// lines, then the rest unbroken (MimeTextLength(n) characters in all).
void MimeEncodeUnbroken(const uint8_t* input, size_t n, char* output);
void MimeEncodeWholeLines(const uint8_t* input, size_t n, char* output);
void MimeEncodeBuffer(const uint8_t* input, size_t n, char* output);

// Plain base 64 without line breaks.
std::string Base64TextOf(std::string_view s);

}  // namespace storage
