// zlib, minizip and libjpeg as the Windows build links them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <zlib.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
// Needs ioapi.h, which the two above bring.
#include <minizip/iowin32.h>
#include <jpeglib.h>

namespace {

using Bytes = std::vector<unsigned char>;

// Text-like runs, noise, long repeats and zeros: every deflate block type.
Bytes variedData(size_t size) {
  Bytes out;
  out.reserve(size);
  // The seed is fixed, so every call with the same size yields the same bytes. next() steps a
  // 32-bit linear congruential generator and returns its high 16 bits, 0..65535.
  uint32_t seed = 12345;
  auto next = [&seed] { seed = seed * 1103515245u + 12345u; return seed >> 16; };
  const char *words[] = {"account ", "balance ", "session ", "journal ", "debt ", "\r\n"};
  while (out.size() < size) {
    // Each pass appends one of four kinds of run, chosen pseudo-randomly. The last run usually
    // overshoots `size`.
    switch (next() % 4) {
      case 0:
        // Each run is 200 picks from the six entries, CRLF included, so it compresses well.
        for (int i = 0; i < 200; ++i)
          for (const char *w = words[next() % 6]; *w; ++w) out.push_back(static_cast<unsigned char>(*w));
        break;
      case 1:
        // Each run is 3000 bytes taken from the low byte of next(), which compresses poorly.
        for (int i = 0; i < 3000; ++i) out.push_back(static_cast<unsigned char>(next()));
        break;
      case 2: {
        unsigned char b = static_cast<unsigned char>(next());
        // Each run is 5000 copies of one byte, a long match for deflate.
        out.insert(out.end(), 5000, b);
        break;
      }
      default:
        // Each run counts 0..250 repeatedly, a pattern with period 251.
        for (int i = 0; i < 4000; ++i) out.push_back(static_cast<unsigned char>(i % 251));
    }
  }
  // Trims the overshoot. A size of 0 skips the loop and returns an empty vector.
  out.resize(size);
  return out;
}

// Streams through small buffers so that inflate and deflate resume many times.
Bytes deflateStream(const Bytes &in, int level) {
  z_stream s{};
  EXPECT_EQ(deflateInit(&s, level), Z_OK);
  Bytes out;
  unsigned char buf[1024];
  size_t pos = 0;
  int rc = Z_OK;
  do {
    // Input goes in 4096-byte chunks. For empty input the chunk is 0 and the do-while still makes
    // one Z_FINISH call, so a valid empty stream is produced.
    size_t chunk = std::min<size_t>(4096, in.size() - pos);
    s.next_in = const_cast<Bytef *>(in.data() + pos);
    s.avail_in = static_cast<uInt>(chunk);
    pos += chunk;
    // Z_FINISH goes only with the last chunk. For example, 409600 bytes make 100 chunks, and only
    // the 100th finishes.
    int flush = pos == in.size() ? Z_FINISH : Z_NO_FLUSH;
    do {
      s.next_out = buf;
      s.avail_out = sizeof buf;
      rc = deflate(&s, flush);
      EXPECT_NE(rc, Z_STREAM_ERROR);
      out.insert(out.end(), buf, buf + (sizeof buf - s.avail_out));
    } while (s.avail_out == 0);
  } while (pos < in.size());
  // rc is the result of the final call, which after Z_FINISH must report the stream complete.
  EXPECT_EQ(rc, Z_STREAM_END);
  deflateEnd(&s);
  return out;
}

// Returns inflate's last code: Z_STREAM_END on success, otherwise the error, e.g. Z_DATA_ERROR or
// Z_BUF_ERROR when input runs out. `out` keeps whatever was produced before it stopped. An init
// failure is reported as Z_MEM_ERROR whatever the real code.
int inflateStream(const Bytes &in, Bytes &out) {
  z_stream s{};
  if (inflateInit(&s) != Z_OK) return Z_MEM_ERROR;
  unsigned char buf[777];
  s.next_in = const_cast<Bytef *>(in.data());
  // All input is supplied at once; only the output is drained in 777-byte pieces.
  s.avail_in = static_cast<uInt>(in.size());
  int rc;
  do {
    s.next_out = buf;
    s.avail_out = sizeof buf;
    rc = inflate(&s, Z_NO_FLUSH);
    out.insert(out.end(), buf, buf + (sizeof buf - s.avail_out));
  } while (rc == Z_OK);
  inflateEnd(&s);
  return rc;
}

TEST(Zlib, DeflateInflateRoundTrip) {
  const Bytes data = variedData(400 * 1024);
  // Covers the fastest level, the default level and the best level.
  for (int level : {1, 6, 9}) {
    SCOPED_TRACE(level);
    const Bytes packed = deflateStream(data, level);
    EXPECT_LT(packed.size(), data.size() / 2);
    Bytes unpacked;
    ASSERT_EQ(inflateStream(packed, unpacked), Z_STREAM_END);
    // Comparing with == inside EXPECT_TRUE keeps a failure from printing both 400 KiB vectors.
    EXPECT_TRUE(unpacked == data);
  }
}

TEST(Zlib, CorruptStreamIsRejected) {
  const Bytes data = variedData(64 * 1024);
  Bytes packed = deflateStream(data, 6);
  packed[packed.size() - 2] ^= 0x5a;  // inside the Adler-32 trailer
  Bytes unpacked;
  // inflate checks the trailer only after producing all the data, so `unpacked` is complete yet
  // the result is still an error.
  EXPECT_EQ(inflateStream(packed, unpacked), Z_DATA_ERROR);
}

std::wstring tempPath(const wchar_t *name) {
  wchar_t dir[MAX_PATH];
  DWORD n = GetTempPathW(MAX_PATH, dir);
  EXPECT_GT(n, 0u);
  // GetTempPathW's result ends in a backslash and `n` excludes the terminator. The process id
  // prefix keeps concurrent test processes from sharing one file.
  return std::wstring(dir, n) + std::to_wstring(GetCurrentProcessId()) + L"-" + name;
}

// The cursor must already be on an entry (unzGoToFirstFile/unzGoToNextFile). Names longer than 255
// bytes are cut by the buffer.
std::string readEntry(unzFile uf, unz_file_info64 &info, std::string &name) {
  char nameBuf[256] = {};
  EXPECT_EQ(unzGetCurrentFileInfo64(uf, &info, nameBuf, sizeof nameBuf, nullptr, 0, nullptr, 0), UNZ_OK);
  name = nameBuf;
  EXPECT_EQ(unzOpenCurrentFile(uf), UNZ_OK);
  std::string content;
  char buf[3000];
  int n;
  while ((n = unzReadCurrentFile(uf, buf, sizeof buf)) > 0) content.append(buf, static_cast<size_t>(n));
  // 0 marks the end of the entry's data; a negative value is a read error.
  EXPECT_EQ(n, 0);
  // Checks the CRC of what was read.
  EXPECT_EQ(unzCloseCurrentFile(uf), UNZ_OK);
  return content;
}

TEST(Minizip, StoredAndDeflatedEntriesReadBack) {
  // A Cyrillic archive name goes through the wide Win32 file functions.
  const std::wstring path = tempPath(L"\x0430\x0440\x0445\x0438\x0432.zip");
  zlib_filefunc64_def ff;
  // With these functions the `path` argument below is a wchar_t string passed through minizip's
  // untyped filename parameter.
  fill_win32_filefunc64W(&ff);

  const std::string stored = "plain text kept as is\n\x01\x02\x03";
  const Bytes bulk = variedData(150 * 1024);
  const std::string deflated(bulk.begin(), bulk.end());

  // APPEND_STATUS_CREATE starts a new archive at `path`.
  zipFile zf = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &ff);
  ASSERT_NE(zf, nullptr);
  zip_fileinfo zi{};
  ASSERT_EQ(zipOpenNewFileInZip64(zf, "stored.txt", &zi, nullptr, 0, nullptr, 0, nullptr, 0,
                                  Z_NO_COMPRESSION, 0),
            ZIP_OK);
  ASSERT_EQ(zipWriteInFileInZip(zf, stored.data(), static_cast<unsigned>(stored.size())), ZIP_OK);
  ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
  ASSERT_EQ(zipOpenNewFileInZip64(zf, "dir/deflated.bin", &zi, nullptr, 0, nullptr, 0, nullptr,
                                  Z_DEFLATED, Z_BEST_COMPRESSION, 0),
            ZIP_OK);
  ASSERT_EQ(zipWriteInFileInZip(zf, deflated.data(), static_cast<unsigned>(deflated.size())), ZIP_OK);
  ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
  // The text is written as the archive's global comment.
  ASSERT_EQ(zipClose(zf, "made by the dependency test"), ZIP_OK);

  unzFile uf = unzOpen2_64(path.c_str(), &ff);
  ASSERT_NE(uf, nullptr);
  unz_global_info64 gi;
  ASSERT_EQ(unzGetGlobalInfo64(uf, &gi), UNZ_OK);
  EXPECT_EQ(gi.number_entry, 2u);

  unz_file_info64 info;
  std::string name;
  ASSERT_EQ(unzGoToFirstFile(uf), UNZ_OK);
  EXPECT_EQ(readEntry(uf, info, name), stored);
  EXPECT_EQ(name, "stored.txt");
  // Method 0 means stored, so the compressed size equals the 25 plain bytes.
  EXPECT_EQ(info.compression_method, 0u);
  EXPECT_EQ(info.compressed_size, stored.size());
  // crc32 with 0 starts a fresh CRC-32. The header's value must match zlib's over the same bytes.
  EXPECT_EQ(info.crc, crc32(0, reinterpret_cast<const Bytef *>(stored.data()), static_cast<uInt>(stored.size())));

  ASSERT_EQ(unzGoToNextFile(uf), UNZ_OK);
  EXPECT_TRUE(readEntry(uf, info, name) == deflated);
  EXPECT_EQ(name, "dir/deflated.bin");
  EXPECT_EQ(info.compression_method, static_cast<uLong>(Z_DEFLATED));
  EXPECT_EQ(info.uncompressed_size, deflated.size());
  // At Z_BEST_COMPRESSION the 150 KiB of varied data must at least halve.
  EXPECT_LT(info.compressed_size, deflated.size() / 2);

  EXPECT_EQ(unzGoToNextFile(uf), UNZ_END_OF_LIST_OF_FILE);
  // The 1 asks for a case-sensitive name match. An absent name yields UNZ_END_OF_LIST_OF_FILE.
  EXPECT_EQ(unzLocateFile(uf, "dir/deflated.bin", 1), UNZ_OK);
  EXPECT_EQ(unzLocateFile(uf, "missing.txt", 1), UNZ_END_OF_LIST_OF_FILE);
  EXPECT_EQ(unzClose(uf), UNZ_OK);
  EXPECT_TRUE(DeleteFileW(path.c_str()));
}

// libjpeg reports fatal errors through error_exit, which must not return.
struct JpegError {
  // Must stay the first member: libjpeg sees only &mgr through cinfo->err, and jpegErrorExit casts
  // that pointer back to the whole struct.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default error_exit, which would end the process. It formats the message into
// the struct and longjmps to the setjmp in encodeJpeg or decodeJpeg, never returning to the
// library.
void jpegErrorExit(j_common_ptr cinfo) {
  auto *err = reinterpret_cast<JpegError *>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// `rgb` holds height top-down rows of width*3 bytes. On a libjpeg error the test is failed and an
// empty vector returned.
Bytes encodeJpeg(const Bytes &rgb, int width, int height, int quality) {
  jpeg_compress_struct c{};
  JpegError err{};
  c.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegErrorExit;
  unsigned char *mem = nullptr;
  unsigned long memSize = 0;
  // setjmp returns 0 when first called; a nonzero return means jpegErrorExit jumped back, and the
  // half-built compressor is torn down.
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&c);
    std::free(mem);
    ADD_FAILURE() << "libjpeg: " << err.message;
    return {};
  }
  jpeg_create_compress(&c);
  // libjpeg allocates and grows the output buffer itself, reporting it through mem/memSize; it is
  // released with free.
  jpeg_mem_dest(&c, &mem, &memSize);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // Must follow in_color_space, since jpeg_set_defaults chooses its settings from it.
  jpeg_set_defaults(&c);
  // TRUE limits the quantization tables to baseline-compatible values.
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    // One row per call: row next_scanline starts at next_scanline * width * 3 bytes.
    JSAMPROW row = const_cast<JSAMPROW>(&rgb[c.next_scanline * static_cast<size_t>(width) * 3]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  // Copied before the buffer is freed two lines below.
  Bytes out(mem, mem + memSize);
  jpeg_destroy_compress(&c);
  std::free(mem);
  return out;
}

// Returns false with the library's message when the data is not a JPEG.
bool decodeJpeg(const Bytes &jpeg, Bytes &rgb, int &width, int &height, std::string &error) {
  jpeg_decompress_struct d{};
  JpegError err{};
  d.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegErrorExit;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&d);
    error = err.message;
    return false;
  }
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  // TRUE requires an image. Data without a JPEG header reaches error_exit here and returns false
  // through the setjmp above.
  jpeg_read_header(&d, TRUE);
  // Asks for RGB output whatever colour space is stored; it must be set between reading the header
  // and starting decompression.
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  // The output size is known only after jpeg_start_decompress.
  width = static_cast<int>(d.output_width);
  height = static_cast<int>(d.output_height);
  rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = &rgb[d.output_scanline * static_cast<size_t>(width) * 3];
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return true;
}

TEST(Jpeg, GradientSurvivesEncodeAndDecode) {
  // Odd sizes exercise the partial MCU blocks at the right and bottom edges.
  const int width = 173, height = 91;
  Bytes rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char *p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      // Each channel spans 0..255: x = 0 gives 0, x = 172 gives 172*255/172 = 255. The blue sum
      // peaks at 262*255/262 = 255.
      p[0] = static_cast<unsigned char>(x * 255 / (width - 1));
      p[1] = static_cast<unsigned char>(y * 255 / (height - 1));
      p[2] = static_cast<unsigned char>((x + y) * 255 / (width + height - 2));
    }

  const Bytes jpeg = encodeJpeg(rgb, width, height, 95);
  ASSERT_GT(jpeg.size(), 4u);
  // Every JPEG stream begins with the SOI marker FF D8.
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  // The raw image is 173*91*3 = 47229 bytes, so the JPEG must stay under 11807.
  EXPECT_LT(jpeg.size(), rgb.size() / 4);

  Bytes back;
  int w = 0, h = 0;
  std::string error;
  ASSERT_TRUE(decodeJpeg(jpeg, back, w, h, error)) << error;
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  ASSERT_EQ(back.size(), rgb.size());
  int worst = 0;
  long long total = 0;
  for (size_t i = 0; i < rgb.size(); ++i) {
    int diff = std::abs(int(back[i]) - int(rgb[i]));
    worst = std::max(worst, diff);
    total += diff;
  }
  // Tolerates lossy error: no channel may differ by more than 16, and the mean absolute difference
  // must stay under 2.
  EXPECT_LE(worst, 16);
  EXPECT_LT(double(total) / double(rgb.size()), 2.0);
}

TEST(Jpeg, NonJpegDataIsReportedNotFatal) {
  const Bytes junk = variedData(2048);
  Bytes rgb;
  int w = 0, h = 0;
  std::string error;
  // The call must return with false rather than end the process, which libjpeg's default error
  // handler would do.
  EXPECT_FALSE(decodeJpeg(junk, rgb, w, h, error));
  EXPECT_NE(error.find("JPEG"), std::string::npos) << error;
}

}  // namespace
